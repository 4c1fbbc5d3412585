#!/usr/bin/env python3
"""Draws a layout export and a group export as the tool writes them, for the
README: no console is at hand to show them imported. Each layout element is
a unit square at its centre (tilt up), in its background colour where it has
one, with its fixture's id; the group's fixtures are listed above it.

Usage: scripts/layout-picture.py LAYOUT.xml GROUP.xml OUT.svg
(then rsvg-convert OUT.svg -o OUT.png)
"""
import sys
import xml.etree.ElementTree as ET

NS = {"ma": "http://schemas.malighting.de/grandma2/xml/MA"}
UNIT = 28  # pixels per grid unit


def fixture_name(sub):
    if "cha_id" in sub.attrib:
        name = "Channel " + sub.get("cha_id")
    else:
        name = "Fixture " + sub.get("fix_id")
    if "sub_index" in sub.attrib:
        name += "." + sub.get("sub_index")
    return name


def main(layout_file, group_file, out_file):
    layout = ET.parse(layout_file).getroot()
    elements = []
    for element in layout.iterfind(".//ma:LayoutSubFix", NS):
        sub = element.find("ma:Subfixture", NS)
        name = fixture_name(sub)
        elements.append((float(element.get("center_x")), float(element.get("center_y")),
                         element.get("background_color"), name.split(" ", 1)[1]))
    # No group file: the run had nothing to check.
    try:
        group = ET.parse(group_file).getroot()
        checked = [fixture_name(sub) for sub in group.iterfind(".//ma:Subfixture", NS)]
    except FileNotFoundError:
        checked = []
    xs = [x for x, _, _, _ in elements] + [0]
    ys = [y for _, y, _, _ in elements] + [0]
    left, right = min(xs) - 1, max(xs) + 1
    top, bottom = max(ys) + 1, min(ys) - 1
    caption = 44
    width = int((right - left) * UNIT)
    height = int((top - bottom) * UNIT) + caption
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="DejaVu Sans" font-size="10">',
           f'<rect width="{width}" height="{height}" fill="#000000"/>',
           f'<text x="6" y="16" fill="#e0e0e0" font-size="12">Layout "Brantel offsets" '
           f'({len(elements)} fixtures)</text>',
           f'<text x="6" y="34" fill="#d64800" font-size="12">Group "Brantel check": '
           f'{", ".join(checked) or "none"}</text>']
    # The axes through the layout's middle.
    ox, oy = (0 - left) * UNIT, caption + (top - 0) * UNIT
    out.append(f'<line x1="0" y1="{oy}" x2="{width}" y2="{oy}" stroke="#444"/>')
    out.append(f'<line x1="{ox}" y1="{caption}" x2="{ox}" y2="{height}" stroke="#444"/>')
    for x, y, colour, label in elements:
        cx, cy = (x - left) * UNIT, caption + (top - y) * UNIT
        fill = "#" + colour[:6] if colour[6:] == "ff" else "#3c3c3c"
        out.append(f'<rect x="{cx - UNIT / 2 + 1}" y="{cy - UNIT / 2 + 1}" width="{UNIT - 2}" '
                   f'height="{UNIT - 2}" fill="{fill}" stroke="#8a8a8a"/>')
        out.append(f'<text x="{cx}" y="{cy + 4}" fill="#ffffff" text-anchor="middle">{label}</text>')
    out.append("</svg>")
    with open(out_file, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main(*sys.argv[1:4])
