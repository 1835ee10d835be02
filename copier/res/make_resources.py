#!/usr/bin/python3
"""Draws the copier's seven tray pictures and makes its end-of-run sound.

Run by hand when a picture or the sound changes, then commit the files it writes:
    /usr/bin/python3 copier/res/make_resources.py
The sound needs sox. The output is the same on every run.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32
# Rows of the red area, counted from the bottom edge, in ICON0..ICON6.
RED_ROWS = [0, 5, 10, 15, 21, 26, 32]

# Palette indices; the other entries of the 256-colour palette stay black.
BACK, BLACK, GREY, DARK_GREY, GREEN, LIGHT_GREEN, RED, CABLE = range(8)
COLOURS = {
    BACK: (0, 0, 0),
    BLACK: (0, 0, 0),
    GREY: (192, 192, 192),
    DARK_GREY: (112, 112, 112),
    GREEN: (0, 168, 0),
    LIGHT_GREEN: (144, 255, 144),
    RED: (224, 0, 0),
    CABLE: (32, 32, 96),
}


def rect(pic, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pic[y][x] = colour


def computer(pic, x, y):
    """A monitor with a green screen standing on a grey desktop case; (x, y) its top left."""
    rect(pic, x, y, x + 13, y + 10, BLACK)
    rect(pic, x + 1, y + 1, x + 12, y + 9, GREY)
    rect(pic, x + 2, y + 2, x + 11, y + 8, GREEN)
    rect(pic, x + 3, y + 3, x + 5, y + 3, LIGHT_GREEN)
    rect(pic, x + 3, y + 4, x + 3, y + 5, LIGHT_GREEN)
    rect(pic, x + 5, y + 11, x + 8, y + 11, DARK_GREY)
    rect(pic, x, y + 12, x + 13, y + 15, BLACK)
    rect(pic, x + 1, y + 13, x + 12, y + 14, GREY)
    rect(pic, x + 2, y + 14, x + 6, y + 14, DARK_GREY)
    pic[y + 14][x + 11] = GREEN


def picture(red_rows):
    """32 rows of 32 palette indices, top row first. Column 0 is always background, so the
    red area can be read off it."""
    pic = [[BACK] * SIZE for _ in range(SIZE)]
    for y in range(SIZE - red_rows, SIZE):
        pic[y] = [RED] * SIZE
    computer(pic, 1, 1)
    computer(pic, 17, 13)
    # The cable: down from the left case, then across into the right one.
    rect(pic, 8, 17, 8, 27, CABLE)
    rect(pic, 8, 27, 16, 27, CABLE)
    for y in range(SIZE):
        pic[y][0] = RED if y >= SIZE - red_rows else BACK
    return pic


def ico(pic):
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for r, g, b in (COLOURS.get(i, (0, 0, 0)) for i in range(256)))
    rows = list(reversed(pic))  # bitmaps are stored bottom row first
    pixels = b"".join(bytes(row) for row in rows)
    mask = b""
    for row in rows:
        bits = 0
        for x, index in enumerate(row):
            if index == BACK:
                bits |= 1 << (31 - x)  # 1: transparent
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 8, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + palette + pixels + mask
    assert len(image) == 2216
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    data = directory + image
    assert len(data) == 2238
    return data


def wave(path):
    """About 1.6 s of a plucked A5 as 4-bit Microsoft ADPCM, 11,025 samples a second, 256-byte
    blocks; sox writes the layout, its random source is made repeatable with -R."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "sound.wav")
        subprocess.run(["sox", "-R", "-D", "-n", "-r", "11025", "-c", "1", "-e", "ms-adpcm", out,
                        "synth", "1.597", "pluck", "A5", "fade", "q", "0.005", "1.597", "0.3", "vol", "0.8"],
                       check=True)
        data = bytearray(open(out, "rb").read())
    assert len(data) == 9306 and data[70:74] == b"fact" and data[82:86] == b"data", "unexpected sox layout"
    # sox rounds the average byte rate to 5,645; 11,025 samples / 500 per block * 256 bytes is 5,644.8,
    # which the format's own files truncate.
    struct.pack_into("<I", data, 28, 5644)
    with open(path, "wb") as f:
        f.write(data)


def main():
    for n, red in enumerate(RED_ROWS):
        with open(os.path.join(HERE, "icon%d.ico" % n), "wb") as f:
            f.write(ico(picture(red)))
    wave(os.path.join(HERE, "mywave1.wav"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
