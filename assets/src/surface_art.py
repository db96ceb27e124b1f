"""prtSurf.ans, StrbSurf.ans and PlnSurf.ans: what a captain sees when he beams down to a holding.

Each is one whole-screen picture of 15 rows (the message lines below stay free), shown from the top
left after a clear."""
import math
import random

from ansi_canvas import Canvas

ROWS = 15


def sky(cv, seed):
    rnd = random.Random(seed)
    for _ in range(70):
        cv.plot(rnd.randrange(cv.width), rnd.randrange(14), rnd.choice((7, 8, 15)))


def ground(cv, top, colours, seed):
    """Rolling ground from pixel row `top` down, in bands of the given colours."""
    rnd = random.Random(seed)
    for x in range(cv.width):
        h = top + int(2 * math.sin(x / 7.0) + math.sin(x / 3.1 + 1))
        for y in range(h, cv.rows * 2):
            cv.plot(x, y, colours[min((y - h) // 3, len(colours) - 1)])
        if rnd.random() < 0.08:
            cv.plot(x, h - 1, colours[0])


def dome(cv, cx, base, r, colour, window):
    for y in range(base - r, base + 1):
        for x in range(cx - 2 * r, cx + 2 * r + 1):
            if ((x - cx) / (2.0 * r)) ** 2 + ((y - base) / float(r)) ** 2 <= 1.0:
                cv.plot(x, y, colour)
    for x in range(cx - r, cx + r + 1, 3):
        cv.plot(x, base - r // 2, window)


def tower(cv, x, base, height, colour, light):
    for y in range(base - height, base + 1):
        cv.plot(x, y, colour)
        cv.plot(x + 1, y, colour)
    cv.plot(x, base - height - 1, light)


def planet():
    cv = Canvas(ROWS)
    sky(cv, 11)
    # a ringed moon low in the sky
    for y in range(2, 12):
        for x in range(55, 72):
            if ((x - 63) / 5.0) ** 2 + ((y - 7) / 5.0) ** 2 <= 1.0:
                cv.plot(x, y, 3 if y < 7 else 11)
    for x in range(50, 77):
        cv.plot(x, 7 + (x - 63) // 9, 14)
    ground(cv, 20, (2, 10, 2, 6), 12)
    dome(cv, 18, 21, 4, 7, 14)
    dome(cv, 34, 22, 3, 7, 14)
    tower(cv, 26, 21, 7, 8, 12)
    cv.centre(14, "Colony Landing Field", 15, 0)
    return cv


def port():
    cv = Canvas(ROWS)
    sky(cv, 21)
    ground(cv, 22, (8, 7, 8), 22)
    for i, x in enumerate(range(6, 74, 12)):
        h = 6 + (i * 5) % 9
        for y in range(22 - h, 22):
            for dx in range(6):
                cv.plot(x + dx, y, 1 if (y + dx) % 4 else 9)
    for x in range(0, cv.width, 4):
        cv.plot(x, 21, 14)
    cv.centre(14, "Trading Port Cargo Deck", 15, 0)
    return cv


def starbase():
    cv = Canvas(ROWS)
    sky(cv, 31)
    # the deck seen through a wide viewport, the hull arching over it
    for x in range(cv.width):
        arch = int(6 - 5 * math.cos((x - 39) / 39.0 * math.pi / 2))
        for y in range(0, max(arch, 0)):
            cv.plot(x, y, 8)
    for y in range(20, ROWS * 2):
        for x in range(cv.width):
            cv.plot(x, y, 7 if (x // 4 + y) % 2 else 8)
    for x in (12, 39, 66):
        tower(cv, x, 20, 9, 7, 12)
    cv.centre(14, "Starbase Main Concourse", 15, 0)
    return cv


def build_all():
    return {"prtSurf.ans": port(), "StrbSurf.ans": starbase(), "PlnSurf.ans": planet()}
