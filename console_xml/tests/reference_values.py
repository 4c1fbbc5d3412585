#!/usr/bin/env python3
"""Prints doubles with their text and their 10-place rounding, as computed by
Python, whose repr() is the shortest round-trip text with the same fixed and
exponent layout, and whose round() rounds the exact binary value half to even.

Each line: <16 hex digits of the bit pattern> <repr(x)> <repr(round(x, 10))>

Usage: reference_values.py COUNT SEED OUTPUT_FILE
"""
import random
import struct
import sys


def from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def position(rng):
    # A console position value: -1000 to 1000 with up to 12 decimals.
    return float(f"{rng.uniform(-1000, 1000):.{rng.randint(0, 12)}f}")


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]))
    out = []
    for i in range(count):
        kind = i % 3
        if kind == 0:
            x = from_bits(rng.getrandbits(64))
        elif kind == 1:
            x = position(rng)
        else:
            x = position(rng) - position(rng)  # an offset as the run computes it
        bits = struct.unpack("<Q", struct.pack("<d", x))[0]
        out.append(f"{bits:016x} {x!r} {round(x, 10)!r}")
    with open(sys.argv[3], "w", encoding="ascii", newline="\n") as output:
        output.write("\n".join(out))
        output.write("\n")


if __name__ == "__main__":
    main()
