"""The title screen Vt4471.SCR: 13 rows, so the version lines and the menu fit below it on 24."""
import math
import random

from ansi_canvas import Canvas

FONT = {
    'V': ["##..##", "##..##", "##..##", "##..##", "##..##", ".####.", ".####.", "..##.."],
    'A': [".####.", "##..##", "##..##", "######", "######", "##..##", "##..##", "##..##"],
    'N': ["##..##", "###.##", "######", "######", "##.###", "##..##", "##..##", "##..##"],
    'T': ["######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."],
    'R': ["#####.", "##..##", "##..##", "#####.", "####..", "##.##.", "##..##", "##..##"],
    '4': ["##..##", "##..##", "##..##", "######", "######", "....##", "....##", "....##"],
    '7': ["######", "######", "....##", "...##.", "..##..", "..##..", "..##..", "..##.."],
    '1': ["..##..", ".###..", "####..", "..##..", "..##..", "..##..", "######", "######"],
    ' ': ["...", "...", "...", "...", "...", "...", "...", "..."],
}

ROWS = 13


def logo(cv, text, y0, colours):
    width = sum(len(FONT[ch][0]) + 1 for ch in text) - 1
    x = (cv.width - width) // 2
    for ch in text:
        glyph = FONT[ch]
        cv.bitmap(x, y0, glyph, lambda y: colours[(y - y0) // 2], shadow=1)
        x += len(glyph[0]) + 1


def planet(cv, cx, cy, r):
    """A ringed world rising over the bottom edge, lit from the upper left."""
    for y in range(cv.rows * 2):
        for x in range(cv.width):
            dx, dy = x - cx, (y - cy)
            d = math.hypot(dx, dy)
            if d <= r:
                # light: dot product with a light from the upper left
                nz = math.sqrt(max(r * r - dx * dx - dy * dy, 0)) / r
                lit = (-dx / r) * 0.55 + (-dy / r) * 0.35 + nz * 0.6
                stripe = (y // 2) % 2 == 0 and abs(dx) < r - 2
                if lit > 0.78:
                    c = 14
                elif lit > 0.5:
                    c = 6 if not stripe else 14
                elif lit > 0.25:
                    c = 4 if not stripe else 6
                elif lit > 0.05:
                    c = 5
                else:
                    c = 1
                cv.plot(x, y, c)
            elif d <= r + 1.0:
                cv.plot(x, y, 3)  # thin atmosphere


def ring(cv, cx, cy, rx, ry, tilt):
    for t in range(0, 3600):
        a = t / 3600 * 2 * math.pi
        x = cx + rx * math.cos(a)
        y = cy + ry * math.sin(a) + tilt * math.cos(a)
        xi, yi = int(round(x)), int(round(y))
        # the back half of the ring hides behind the world
        behind = math.sin(a) < 0
        if behind and cv.get(xi, yi) not in (0, 3):
            continue
        cv.plot(xi, yi, 7 if abs(math.cos(a)) > 0.6 else 8)


def ship(cv, x0, y0):
    """A small cruiser heading for the world, drawn in pixels."""
    hull = [
        "#######.......#####..",
        "...#...#####.#######.",
        "...#####.....#######.",
        "#######.......#####..",
    ]
    cv.bitmap(x0, y0, hull, lambda y: 7)
    cv.plot(x0 - 1, y0, 12)
    cv.plot(x0 - 1, y0 + 3, 12)


def build():
    random.seed(4471)
    cv = Canvas(ROWS)
    planet(cv, 66, 26, 10)
    logo(cv, "VANTRA 4471", 2, [15, 11, 11, 3])
    ship(cv, 40, 22)
    # a star field behind everything
    for _ in range(60):
        col, row = random.randrange(cv.width), random.randrange(ROWS)
        cells = (cv.get(col, row * 2), cv.get(col, row * 2 + 1))
        if cells != (0, 0) or (col, row) in cv.text or row in (7, 9, 10):
            continue
        ch, fg = random.choice([('.', 8), ('.', 8), ('.', 7), ('\xf9', 7), ('\xfa', 8), ('*', 15), ('+', 11)])
        cv.put(col, row, ch, fg, 0)
    tag = " G A L A C T I C   T R A D E   &   C O N Q U E S T "
    x = (cv.width - len(tag) - 8) // 2
    cv.put(x, 7, "\xc4\xc4\xc4\xb4", 9, 0)
    cv.put(x + 4, 7, tag, 14, 0)
    cv.put(x + 4 + len(tag), 7, "\xc3\xc4\xc4\xc4", 9, 0)
    cv.put(3, 9, "100 galaxies \xfa 50 sectors apiece \xfa one universe", 3, 0)
    cv.put(3, 10, "Trade \xfa Fight \xfa Conquer \xfa Hold the Prime Objectives", 3, 0)
    return cv
