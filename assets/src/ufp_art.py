"""UFP.Ans: the emblem a new player sees before asking for a starship."""
import math
import random

from ansi_canvas import Canvas

ROWS = 18
CX, CY = 39.0, 14.5   # centre of the emblem in pixels
RX, RY = 17.0, 12.5   # the star field


def inside(x, y, rx, ry):
    return ((x - CX) / rx) ** 2 + ((y - CY) / ry) ** 2 <= 1.0


def field(cv):
    for y in range(cv.rows * 2):
        for x in range(cv.width):
            if inside(x, y, RX, RY):
                cv.plot(x, y, 1)
            elif inside(x, y, RX + 1.3, RY + 1.1):
                cv.plot(x, y, 15)


def leaf(cv, x, y, angle, length, colour):
    """A leaf: a thin ellipse along the given direction."""
    ca, sa = math.cos(angle), math.sin(angle)
    for py in range(int(y) - 4, int(y) + 5):
        for px in range(int(x) - 4, int(x) + 5):
            u = (px - x) * ca + (py - y) * sa
            v = -(px - x) * sa + (py - y) * ca
            if (u / length) ** 2 + (v / 1.0) ** 2 <= 1.0:
                cv.plot(px, py, colour)


def laurels(cv):
    """Two branches of leaves curving up around the field from a knot below it."""
    for side in (-1, 1):
        for i, t in enumerate(range(38, 176, 11)):
            a = math.radians(t)
            # the branch runs outside the rim, from the bottom round to the upper side
            x = CX + side * (RX + 5.0) * math.sin(a)
            y = CY - (RY + 3.0) * math.cos(a)
            # leaves point along the branch, tilted outward
            tangent = math.atan2((RY + 3.0) * math.sin(a), side * (RX + 5.0) * math.cos(a))
            colour = 10 if i % 2 == 0 else 2
            leaf(cv, x, y, tangent + side * 0.5, 2.6, colour)
    # the knot that ties the branches
    for x in range(int(CX) - 2, int(CX) + 3):
        cv.plot(x, int(CY + RY + 3), 6)


def stars(cv):
    random.seed(1701)
    placed = 0
    while placed < 16:
        col = random.randrange(cv.width)
        row = random.randrange(cv.rows)
        if not (inside(col, row * 2, RX - 2, RY - 1.5) and inside(col, row * 2 + 1, RX - 2, RY - 1.5)):
            continue
        if (col, row) in cv.text:
            continue
        ch, fg = random.choice([('\xfa', 7), ('\xf9', 15), ('\xfa', 11), ('*', 15), ('\xf9', 7)])
        cv.put(col, row, ch, fg, 1)
        placed += 1
    # the three bright stars of the founding worlds
    for col, row in ((32, 5), (39, 8), (46, 5)):
        cv.put(col, row, '*', 14, 1)


def build():
    cv = Canvas(ROWS)
    field(cv)
    laurels(cv)
    stars(cv)
    cv.centre(16, "U N I T E D   F E D E R A T I O N   O F   P L A N E T S", 15, 0)
    cv.centre(17, "\xc4\xc4\xc4\xc4 Starfleet Command \xfa Office of Commissions \xc4\xc4\xc4\xc4", 3, 0)
    return cv
