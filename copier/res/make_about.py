#!/usr/bin/python3
"""Draws the copier's About picture: a computer on a desk sending folders along an arc to an
FTP server under an evening sky. A baseline JPEG of 719 x 480 pixels in three colour components.

Run by hand when the picture changes, then commit the file it writes:
    /usr/bin/python3 copier/res/make_about.py
Needs ImageMagick's convert. The About window shows the picture's top 449 rows only, so nothing
that matters lies below them.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 719, 480
SHOWN_ROWS = 449


def rect(x0, y0, x1, y1, fill, stroke=None):
    return [("fill", fill), ("stroke", stroke or "none"), ("draw", "rectangle %d,%d %d,%d" % (x0, y0, x1, y1))]


def rounded(x0, y0, x1, y1, r, fill, stroke=None):
    return [("fill", fill), ("stroke", stroke or "none"),
            ("draw", "roundrectangle %d,%d %d,%d %d,%d" % (x0, y0, x1, y1, r, r))]


def circle(cx, cy, r, fill):
    return [("fill", fill), ("stroke", "none"), ("draw", "circle %d,%d %d,%d" % (cx, cy, cx + r, cy))]


def polygon(points, fill, stroke=None):
    text = " ".join("%d,%d" % p for p in points)
    return [("fill", fill), ("stroke", stroke or "none"), ("draw", "polygon " + text)]


def stars():
    out = []
    # A fixed scatter, the same on every run.
    for n in range(60):
        x = (n * 173 + 41) % WIDTH
        y = (n * 97 + 13) % 170
        out += circle(x, y, 1 + n % 2, "#fff6d8")
    return out


def hills():
    out = polygon([(0, 330), (120, 300), (260, 318), (400, 290), (560, 312), (718, 286), (718, 479), (0, 479)],
                  "#2e5a3c")
    out += polygon([(0, 372), (180, 350), (360, 366), (540, 344), (718, 360), (718, 479), (0, 479)], "#3c7448")
    return out


def desk_and_computer():
    out = rect(40, 372, 300, 384, "#7a4a24")            # desk top
    out += rect(56, 384, 68, 440, "#5e3818")            # legs
    out += rect(272, 384, 284, 440, "#5e3818")
    out += rounded(90, 236, 250, 344, 8, "#2b2b2b")     # monitor
    out += rect(102, 248, 238, 332, "#2f8fd8")          # screen
    out += rect(112, 260, 200, 268, "#bfe3ff")          # lines on the screen
    out += rect(112, 278, 228, 286, "#bfe3ff")
    out += rect(112, 296, 180, 304, "#bfe3ff")
    out += rect(158, 344, 182, 360, "#3a3a3a")          # stand
    out += rect(132, 360, 208, 372, "#3a3a3a")
    out += rounded(228, 300, 292, 372, 5, "#d6d6d6", "#8a8a8a")   # case
    out += rect(238, 312, 282, 318, "#8a8a8a")
    out += circle(260, 352, 5, "#38c040")
    return out


def server():
    out = polygon([(470, 300), (700, 300), (700, 330), (470, 330)], "#26323e")      # plinth
    out += rounded(520, 110, 650, 300, 10, "#39434f", "#1c232b")
    for n in range(5):                                   # drive bays, each with a light
        y = 128 + n * 32
        out += rounded(536, y, 634, y + 22, 4, "#56616e")
        out += rect(548, y + 8, 600, y + 13, "#2a323b")
        out += circle(618, y + 11, 4, "#38c040" if n % 2 == 0 else "#f0b020")
    return out


def folder(cx, cy, scale, colour):
    w, h = int(34 * scale), int(24 * scale)
    x0, y0 = cx - w // 2, cy - h // 2
    tab = polygon([(x0, y0), (x0 + w // 3, y0), (x0 + w // 3 + int(5 * scale), y0 + int(5 * scale)),
                   (x0, y0 + int(5 * scale))], colour, "#8a5a00")
    return tab + rect(x0, y0 + int(4 * scale), x0 + w, y0 + h, colour, "#8a5a00")


def arc_of_folders():
    """Folders rising from the computer's screen to the server along a curve."""
    out = []
    (ax, ay), (bx, by), (cx, cy) = (170, 232), (350, -10), (522, 150)
    points = []
    for n in range(41):                               # a quadratic Bezier curve
        t = n / 40
        points.append(((1 - t) ** 2 * ax + 2 * (1 - t) * t * bx + t * t * cx,
                       (1 - t) ** 2 * ay + 2 * (1 - t) * t * by + t * t * cy))
    for n in range(0, 40, 2):                         # a dashed trail
        (x0, y0), (x1, y1) = points[n], points[n + 1]
        out += [("fill", "none"), ("stroke", "#ffe9a8"), ("draw", "line %d,%d %d,%d" % (x0, y0, x1, y1))]
    for n, k in enumerate((7, 15, 23, 31)):
        px, py = points[k]
        out += folder(int(px), int(py), 0.9 + 0.15 * n, "#f6c445")
    return out


def main():
    primitives = stars() + circle(640, 56, 26, "#fff1b0") + hills() + server() + desk_and_computer()
    primitives += arc_of_folders()
    args = ["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "gradient:#0d1b3d-#e27a4f", "-strokewidth", "2"]
    for option, value in primitives:
        args += ["-" + option, value]
    out = os.path.join(HERE, "about.jpg")
    # Baseline (not progressive), colour even where the picture looks grey, no metadata.
    args += ["-strip", "-type", "TrueColor", "-interlace", "none", "-sampling-factor", "2x2,1x1,1x1",
             "-quality", "88", "jpeg:" + out]
    subprocess.run(args, check=True)
    data = open(out, "rb").read()
    assert data[:2] == b"\xff\xd8" and b"\xff\xc0" in data and b"\xff\xc2" not in data, "not a baseline JPEG"
    return 0


if __name__ == "__main__":
    sys.exit(main())
