#!/usr/bin/env python3
"""Makes the host's sample pictures in hostsim/data/pictures/ from nothing but code.

Each picture is drawn here (a head-and-shoulders figure on a gradient) and written as a BMP by
hand; the PNG and JPEG are converted from it by tools/pictureconvert.cpp through our own imaging
stand-in, built against the win32 library of a finished build (`make build` first).

    python3 tools/make_pictures.py [BUILD_DIR]
"""
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "hostsim", "data", "pictures")


def draw(width, height, background, figure, grain):
    """Rows top to bottom of (r, g, b); `grain` adds a fixed speckle (it makes a JPEG large)."""
    seed = 12345
    rows = []
    cx, cy, side = width / 2, height / 2, min(width, height)
    for y in range(height):
        row = []
        for x in range(width):
            t = y / max(height - 1, 1)
            colour = [int(a + (b - a) * t) for a, b in zip(background[0], background[1])]
            head = (x - cx) ** 2 + (y - (cy - side * 0.12)) ** 2 <= (side * 0.2) ** 2
            body = (x - cx) ** 2 / (side * 0.36) ** 2 + (y - (cy + side * 0.45)) ** 2 / (side * 0.3) ** 2 <= 1
            if head or body:
                colour = list(figure)
            if grain:
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                noise = (seed >> 16) % (2 * grain + 1) - grain
                colour = [min(255, max(0, c + noise)) for c in colour]
            row.append(tuple(colour))
        rows.append(row)
    return rows


def write_bmp(path, rows):
    """A 24-bit BMP, rows bottom-up, each padded to 4 bytes."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    lib = os.path.join(build, "lib")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        tool = os.path.join(scratch, "pictureconvert")
        subprocess.run(["g++", "-std=c++20", "-I", os.path.join(ROOT, "platform", "win32", "include"),
                        os.path.join(ROOT, "tools", "pictureconvert.cpp"), "-L", lib, "-lwin32",
                        "-Wl,-rpath," + lib, "-o", tool], check=True)
        # (file, width, height, background top and bottom, figure, speckle, format: None keeps the BMP)
        pictures = [
            ("wide-400x300.jpg", 400, 300, ((70, 130, 180), (20, 40, 90)), (240, 200, 160), 24, 1),
            ("square-100x100.png", 100, 100, ((250, 220, 120), (230, 120, 60)), (90, 60, 140), 0, 0),
            ("small-64x64.bmp", 64, 64, ((150, 210, 150), (40, 110, 70)), (250, 250, 250), 0, None),
        ]
        for name, width, height, background, figure, grain, fmt in pictures:
            rows = draw(width, height, background, figure, grain)
            target = os.path.join(OUT, name)
            if fmt is None:
                write_bmp(target, rows)
            else:
                source = os.path.join(scratch, name + ".bmp")
                write_bmp(source, rows)
                subprocess.run([tool, source, target, str(fmt)], check=True)
            print(f"{name}: {os.path.getsize(target)} bytes")


if __name__ == "__main__":
    main()
