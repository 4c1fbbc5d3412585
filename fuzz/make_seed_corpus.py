#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into the folder given.

fuzz_preset_reader/: small exports shaped like the console's, and the odd
shapes the reader must survive. fuzz_value_text/: the bit patterns of doubles
at the edges of the text layout and of rounding. fuzz_console_stream/: a
console's telnet remote as it speaks (the first byte gives the size of the
pieces the rest is read in). fuzz_offset_listing/: a fixture's listing in the
layouts of two console versions, and the answers for a fixture it lacks.
"""
import os
import struct
import sys

NS = "http://schemas.malighting.de/grandma2/xml/MA"


def export(values, prolog="", bom=True):
    lines = ["\ufeff" if bom else "", '<?xml version="1.0" encoding="utf-8"?>\n', prolog,
             f'<MA xmlns="{NS}" major_vers="3" minor_vers="9" stream_vers="60">\n',
             '\t<Info datetime="2026-11-02T18:04:11" showfile="tour" />\n',
             '\t<Preset index="4" name="Stage">\n\t\t<Values>\n\t\t\t<Channels>\n']
    for fixture, attribute, value in values:
        lines.append(f'\t\t\t\t<PresetValue Value="{value}">\n'
                     f'\t\t\t\t\t<Channel fixture_id="{fixture}" channel_id="1" attribute_name="{attribute}" />\n'
                     '\t\t\t\t</PresetValue>\n')
    lines.append("\t\t\t</Channels>\n\t\t</Values>\n\t</Preset>\n</MA>")
    return "".join(lines).encode("utf-8")


def preset_seeds():
    yield "console", export([("1", "PAN", "12.964128"), ("1", "TILT", "46.847065"), ("1", "FOCUS", "50"),
                             ("2", "PAN", "0.00085999462"), ("2", "TILT", "-3")])
    yield "odd_values", export([("1", "PAN", ""), ("2", "TILT", " +1e-3 "), ("3", "PAN", "1e400"), ("4", "PAN", "nan")])
    yield "entities", export([("&a;", "PAN", "1")], '<!DOCTYPE MA [<!ENTITY a "A&amp;B">]>\n', bom=False)
    yield "nested", (f'<MA xmlns="{NS}"><Preset><Preset><Values><Channels><Values><Channels>'
                     '<PresetValue Value="1"><Channel fixture_id="1" attribute_name="PAN"/><x/></PresetValue>'
                     '<PresetValue Value="2" fixture_id="2" attribute_name="TILT"/>'
                     '</Channels></Values></Channels></Values></Preset></Preset></MA>').encode()
    yield "utf16", b"\xff\xfe" + export([("1", "PAN", "1")], bom=False).decode().replace("utf-8", "UTF-16").encode("utf-16-le")
    yield "heads_and_channels", (
        f'<MA xmlns="{NS}"><Preset><Values><Channels>'
        '<PresetValue Value="1"><Channel fixture_id="111" channel_id="4" attribute_name="PAN"/></PresetValue>'
        '<PresetValue Value="2"><Channel fixture_id="111" subfixture_id="2" attribute_name="PAN"/></PresetValue>'
        '<PresetValue Value="3"><Channel channel_id="31" attribute_name="TILT"/></PresetValue>'
        '<PresetValue Value="4"><Channel channel_id="31" subfixture_id="2" attribute_name="TILT"/></PresetValue>'
        '</Channels></Values><Fades><Channels><PresetValue Value="DefaultLink"><Channel channel_id="31" '
        'attribute_name="PAN"/></PresetValue></Channels></Fades></Preset></MA>').encode()
    yield "pool", (f'<MA xmlns="{NS}">' + '<Preset><Values><Channels><PresetValue Value="1"><Channel fixture_id="1" '
                   'attribute_name="PAN"/></PresetValue></Channels></Values></Preset>' * 2 + '</MA>').encode()
    yield "global_and_universal", (
        f'<MA xmlns="{NS}"><Preset><Values><Channels><PresetValue Value="1"><Channel fixture_id="1" '
        'attribute_name="DIM"/></PresetValue></Channels><ChannelTypes><PresetValue Value="12.5"><ChannelType '
        'fixture_type="Mac Viper Profile Mode 1" module="1" attribute="PAN"/></PresetValue></ChannelTypes>'
        '<Attributes><PresetValue Value="3"><Attribute name="TILT"/></PresetValue></Attributes></Values></Preset>'
        '</MA>').encode()
    yield "prefixed", (f'<m:MA xmlns:m="{NS}"><m:Preset><m:Values><m:Channels><m:PresetValue m:Value="1" Value="2">'
                       '<c fixture_id="5" attribute_name="PAN"/></m:PresetValue></m:Channels></m:Values>'
                       '</m:Preset></m:MA>').encode()


def value_seeds():
    for name, x in [("zero", 0.0), ("negative_zero", -0.0), ("tenth", 0.1), ("offset", 0.3 - 0.1),
                    ("half_2048", 1 / 2048), ("three_2048", 3 / 2048), ("fixed_edge", 0.0001),
                    ("exponent_edge", 1e16), ("big_fixed", 9999999999999998.0), ("subnormal", 5e-324),
                    ("largest", 1.7976931348623157e308), ("half_up", 1.00000000005), ("half_down", 0.10000000005),
                    ("tie_digit", 1125899906842624.25), ("inf", float("inf")), ("nan", float("nan"))]:
        yield name, struct.pack("<d", x)


def console_seeds():
    prompt = b"\x1b[32m[Fixture]>\x1b[K"
    yield "greeting", (b"\x05\xff\xfb\x01\xff\xfd\x1f\r\n   /\\    /\\   grandMA2\n\r"
                       b"\x1b[33mLogged in as User 'guest'\x1b[37m\n\r\r" + prompt + b"Please login !\r\n" + prompt)
    yield "error", (b"\x03\x1b[37mExecuting : \x1b[32mAssign Fixture 12 /panoffset=1.5\x1b[37m\n\r"
                    b"\x1b[31mError : Assign Fixture 12\r\nError #14: OBJECT DOES NOT EXIST\n\r\r" + prompt)
    yield "telnet", b"\x01\xff\xff\xff\xfa\x18\x01\xff\xf0\xff\xfc\x03\xff\xfe\x01\x00\x07x\r\n"


def listing_seeds():
    yield "version_3_9", (b"\x1b[33m            FixID  ChaID  Name     FixtureType               PanOffset  TiltOffset  Swap\x1b[37m\r\n"
                          b"SubFixture  101    -      Spot 1   Mac 700 Profile Extended  -12.50     3.00        Off\r\n")
    yield "spaced_names", (b"Type        Fix ID  Tilt Offset  Pan. Offset  Fixture Type\r\n"
                           b"SubFixture  111.2   +0.25        .5           LED Wash\r\n")
    yield "missing", b"WARNING, NO OBJECTS FOUND FOR LIST\r\n"
    yield "error", b"\x1b[31mError : List Fixture 9.1\r\nError #14: OBJECT DOES NOT EXIST\x1b[37m\r\n"


def main():
    out = sys.argv[1]
    for target, seeds in (("fuzz_preset_reader", preset_seeds()), ("fuzz_value_text", value_seeds()),
                          ("fuzz_console_stream", console_seeds()), ("fuzz_offset_listing", listing_seeds())):
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
