#!/usr/bin/env python3
"""Draws the framework's icon (resource 116) and eyedropper cursor (resource
102) and writes them as .ico and .cur files into framework/dialog/resources.
The files are committed; run this again only to change the drawings.

The icon: a lit sphere on a tiled ground, 32 x 32 and 16 x 16, 32-bit colour
with transparency. The cursor: a monochrome eyedropper, 32 x 32, its tip at
the hot spot (1, 14).
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "framework", "dialog", "resources")


def icon_pixels(size):
    """Rows top first of (r, g, b, a)."""
    rows = []
    c = (size - 1) / 2.0
    radius = size * 0.40
    for y in range(size):
        row = []
        for x in range(size):
            # Ground: two-tone tiles in the lower third, transparent above.
            a = 0
            r = g = b = 0
            if y >= size * 2 // 3:
                tile = ((x * 4 // size) + (y * 4 // size)) % 2
                r, g, b, a = (70, 90, 140, 255) if tile else (110, 130, 190, 255)
            dx = (x - c) / radius
            dy = (y - c * 0.85) / radius
            d2 = dx * dx + dy * dy
            if d2 <= 1.0:
                dz = math.sqrt(1.0 - d2)
                # Light from the upper left; a warm body with a white highlight.
                lx, ly, lz = -0.5, -0.6, 0.62
                diffuse = max(0.0, dx * lx + dy * ly + dz * lz)
                shine = max(0.0, dz * 0.9 - 0.2 + diffuse * 0.3) ** 12
                r = min(255, int(40 + 200 * diffuse + 255 * shine))
                g = min(255, int(20 + 120 * diffuse + 255 * shine))
                b = min(255, int(60 + 60 * diffuse + 255 * shine))
                a = 255
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def dib_32(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        out = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                out[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(out)
    return header + colour + mask


def write_icon(path):
    images = [dib_32(icon_pixels(32)), dib_32(icon_pixels(16))]
    sizes = [32, 16]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b"".join(images)
    with open(path, "wb") as f:
        f.write(data)


# The eyedropper: '#' black outline, 'o' white body, '.' transparent. Its tip
# is at column 1, row 14.
DROPPER = [
    "..........................######",
    ".........................#oooooo#",
    "........................#oooooooo#",
    "........................#oooooooo#",
    "...................####.#oooooooo#",
    "...................#oo##oooooooo#.",
    "...................#ooo#ooooooo#..",
    "..................#ooooo#ooooo#...",
    "................##oooooooo###.....",
    "...............#oooooooooo#.......",
    "..............#oooooo#ooo#........",
    "............##oooooo#.###.........",
    "..........##oooooo##..............",
    "........##oooooo##................",
    ".#....##oooooo##..................",
    ".###oooooooo##....................",
    ".#oooooooo##......................",
    ".#oooooo##........................",
    ".##ooo##..........................",
    ".#####............................",
]


def write_cursor(path):
    size = 32
    art = [row[:size].ljust(size, ".") for row in DROPPER] + ["." * size] * (size - len(DROPPER))
    # Monochrome: XOR bits (1 = white) then AND bits (1 = transparent), rows
    # bottom first, each row padded to 4 bytes.
    row_bytes = 4
    xor = b""
    andm = b""
    for row in reversed(art):
        x_bits = bytearray(row_bytes)
        a_bits = bytearray(row_bytes)
        for x, ch in enumerate(row):
            if ch == ".":
                a_bits[x // 8] |= 0x80 >> (x % 8)
            elif ch == "o":
                x_bits[x // 8] |= 0x80 >> (x % 8)
        xor += bytes(x_bits)
        andm += bytes(a_bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + xor + andm
    hot_x, hot_y = 1, 14
    data = struct.pack("<HHH", 0, 2, 1)
    data += struct.pack("<BBBBHHII", size, size, 2, 0, hot_x, hot_y, len(image), 22)
    data += image
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_icon(os.path.join(OUT, "pfPlugin.ico"))
    write_cursor(os.path.join(OUT, "pfEyedropper.cur"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
