#!/usr/bin/env python3
"""Builds the object pictures of the ship console (assets/*.ans) from the drawings below.

Every picture file is a series of sections: a line with the section number, the section's lines, and a
line holding the two bytes 171 172. For each position of an object ahead of the bow (code 1, 2, 3 two
cells ahead, 7, 8, 9 one cell ahead) section c draws the object and section c + 3 is the blank shape of
exactly the cells section c drew. Ships have one block of twelve sections per class, planets one for
small and one for large worlds.

Sections are shown from column 1 of the picture row, each line followed by a line break, so every line
starts with a cursor-forward over the viewscreen's left border and skips its transparent cells the same
way: the stars and the border around the picture stay as they are.

    scripts/make_pictures.py                 writes assets/*.ans
    scripts/make_pictures.py --preview DIR   also renders contact sheets to DIR with ansilove
"""
import os
import subprocess
import sys

ESC = "\x1b"
END_MARK = b"\xab\xac"
INSIDE_LEFT, INSIDE_RIGHT = 2, 34      # viewscreen interior columns
INSIDE_BOTTOM = 11                     # last interior row
ROW_OF = {"ship": 6, "planet": 4}      # picture rows; every other kind draws from row 6

# Colour letters used in the masks: PC colour numbers 0..15 as hex digits.
def sgr(colour):
    codes = [30, 34, 32, 36, 31, 35, 33, 37]
    return f"{ESC}[0;{'1;' if colour > 7 else ''}{codes[colour & 7]}m"


class Drawing:
    """Rows of characters (blank = transparent) and a colour mask of hex digits (blank = default)."""

    def __init__(self, art, mask, default=7):
        self.rows = [r.rstrip() for r in art.strip("\n").split("\n")]
        masks = mask.strip("\n").split("\n") if mask else []
        self.cols = []
        for i, row in enumerate(self.rows):
            m = masks[i] if i < len(masks) else ""
            self.cols.append([int(m[j], 16) if j < len(m) and m[j] != " " else default for j in range(len(row))])
        self.width = max(len(r) for r in self.rows)
        self.height = len(self.rows)


def D(art, mask="", default=7):
    return Drawing(art, mask, default)


def place(drawing, left, top_offset):
    """Cells (dx from column 1, dy from the picture row) -> (char, colour)."""
    cells = {}
    for y, row in enumerate(drawing.rows):
        for x, ch in enumerate(row):
            if ch != " ":
                cells[(left + x, top_offset + y)] = (ch, drawing.cols[y][x])
    return cells


def encode_section(cells, blank):
    """The lines of one section for cells given as {(column, dy): (char, colour)}."""
    if not cells:
        return []
    height = max(dy for _, dy in cells) + 1
    lines = []
    for dy in range(height):
        cols = sorted(c for c, y in cells if y == dy)
        line = ""
        cursor = 1
        colour = None
        for c in cols:
            if c > cursor:
                line += f"{ESC}[{c - cursor}C"
            ch, col = cells[(c, dy)]
            if blank:
                line += " "
            else:
                if col != colour:
                    line += sgr(col)
                    colour = col
                line += ch
            cursor = c + 1
        lines.append(line)
    return lines


def check_fits(cells, row, what):
    for (c, dy) in cells:
        if not (INSIDE_LEFT <= c <= INSIDE_RIGHT and row + dy <= INSIDE_BOTTOM):
            sys.exit(f"{what}: cell at column {c}, row {row + dy} lies outside the viewscreen")


def centred_left(width, centre):
    """Left column of a drawing centred on a lane, pushed inside the viewscreen when it is wide."""
    return max(INSIDE_LEFT, min(centre - width // 2, INSIDE_RIGHT - width + 1))


# Horizontal centres of the three lanes, near (codes 7, 8, 9) and far (codes 1, 2, 3).
NEAR_CENTRES = {7: 10, 8: 18, 9: 26}
FAR_CENTRES = {1: 11, 2: 18, 3: 25}


def block_sections(near, far, row):
    """Twelve sections for one variant: {number: cells}."""
    out = {}
    near_top = max(0, (INSIDE_BOTTOM - row + 1 - near.height) // 2)
    far_top = max(0, (INSIDE_BOTTOM - row + 1 - far.height) // 2)
    for code, centre in NEAR_CENTRES.items():
        out[code] = place(near, centred_left(near.width, centre), near_top)
    for code, centre in FAR_CENTRES.items():
        out[code] = place(far, centred_left(far.width, centre), far_top)
    return out


def build_file(variants, row):
    """variants: list of (near, far) drawings in block order -> (bytes, {section: cells})."""
    data = b""
    shown = {}
    for block, (near, far) in enumerate(variants):
        secs = block_sections(near, far, row)
        for code in (1, 2, 3, 7, 8, 9):
            number = 12 * block + code
            shown[number] = secs[code]
        for code in range(1, 13):
            draw_code = code if code in secs else code - 3
            number = 12 * block + code
            blank = code not in secs
            cells = secs[draw_code]
            check_fits(cells, row, f"section {number}")
            lines = encode_section(cells, blank)
            data += f"{number}\r\n".encode("cp437")
            for line in lines:
                data += line.encode("cp437") + b"\r\n"
            data += END_MARK + b"\r\n"
    return data, shown


# ---------------------------------------------------------------------------------------------------
# The drawings. Hulls in grey and white, each ship class trimmed in its own colour.

SHIPS = {
    # class: (near, far)
    1: (D("""
  ▄▄▄▄█████▄▄▄▄
 ████▓▓▓▓▓▓▓████
  ▀▀▀▀▀▀█▀▀▀▀▀▀
 ▄▄     █     ▄▄
▐██▄▄▄▄███▄▄▄▄██▌
 ▀▀    ▀▀▀    ▀▀
""", """
  7777FFFFF7777
 7777999999977777
  8888888888888
 99     7     99
99977777777777999
 88    888    88
"""),
        D("""
 ▄███▄
▄▄▄█▄▄▄
▀     ▀
""", """
 7FFF7
9777779
8     8
""")),
    2: (D("""
   ▄▄▄▄▄▄▄▄▄
 ▄██▓▓▓▓▓▓▓██▄
 ▀▀▀▀▀███▀▀▀▀▀
▐▌   ▄███▄   ▐▌
▐█▄▄▄█████▄▄▄█▌
      ▀▀▀
""", """
   777777777
 7FFAAAAAAAFF7
 8888877788888
AA   77777   AA
AA777FFFFF777AA
      888
"""),
        D("""
▄▄███▄▄
▀▀▄█▄▀▀
▐▌▀▀▀▐▌
""", """
77FFF77
88AAA88
AA888AA
""")),
    3: (D("""
     ▄▄▄▄▄
▄▄▄▄███████▄▄▄▄
▀▀▀▀▀▀███▀▀▀▀▀▀
   ▄▄▄▄█▄▄▄▄
  ▐█▓▓▓▓▓▓▓█▌
   ▀▀▀▀▀▀▀▀▀
""", """
     77777
BBB7FFFFFFF7BBB
888888BBB888888
   777777777
  77BBBBBBB77
   888888888
"""),
        D("""
 ▄▄█▄▄
▀▀▀█▀▀▀
 ▐▓▓▓▌
""", """
 77F77
BBB7BBB
 7BBB7
""")),
    4: (D("""
    ▄▄▄▄▄▄▄
  ▄██▓▓▓▓▓██▄
▄▄██▀▀▀█▀▀▀██▄▄
▀▀▀▀   █   ▀▀▀▀
     ▄███▄
     ▀▀▀▀▀
""", """
    7777777
  7FFCCCCCFF7
CC77888F88877CC
8888   7   8888
     77F77
     88888
"""),
        D("""
 ▄███▄
▀▀▀█▀▀▀
  ▀▀▀
""", """
 7CCC7
CC777CC
  888
""")),
    5: (D("""
   ▄▄▄▄▄▄▄▄▄▄▄
▄███▓▓▓▓▓▓▓▓▓███▄
▀▀▀▀▀▀▀███▀▀▀▀▀▀▀
 ▐█▌   ▐█▌   ▐█▌
 ▐█▄▄▄▄███▄▄▄▄█▌
        ▀
""", """
   77777777777
7FFFDDDDDDDDDFFF7
88888888FFF888888
 DD7   7F7   7DD
 DD77777FFF7777DD
        8
"""),
        D("""
▄▄▄▄▄▄▄
▀▀▀█▀▀▀
▐▄▄█▄▄▌
""", """
7FDDDF7
8887888
D77F77D
""")),
    6: (D("""
▄       ▄▄▄       ▄
██▄▄▄█████████▄▄▄██
▀██▓▓▓▓▓███▓▓▓▓▓██▀
  ▀▀▀██▀▀█▀▀██▀▀▀
      ▐█▄█▄█▌
       ▀▀ ▀▀
""", """
E       777       E
EE777FFFFFFFFF777EE
8EEEEEEE777EEEEEEE8
  88877887887788
      E7F7F7E
       88 88
"""),
        D("""
▄ ▄█▄ ▄
███████
 ▀▀█▀▀
""", """
E 7F7 E
EE777EE
 88E88
""")),
}

# Block order of ship classes in Ship.ans.
SHIP_BLOCK_ORDER = [1, 2, 5, 4, 6, 3]

PORT = (D("""
      ▄█▄
  ▄▄▄▄███▄▄▄▄
 ██░░▒▒▓▓▓▒▒░░██
  ▀▀▀▀███▀▀▀▀
   ■  ▐█▌  ■
      ▀▀▀
""", """
      7F7
  777777777777
 AA22AAAAAAAA22AA
  888877788888
   E  7F7  E
      888
"""),
        D("""
   ▄
▄▄███▄▄
▀▀▀█▀▀▀
""", """
   F
AA777AA
888A888
"""))

STARBASE = (D("""
        ▄▄▄▄▄
  ▄▄▄▄▄███████▄▄▄▄▄
 ███▒▒▓▓███████▓▓▒▒███
  ▀▀▀▀▀███████▀▀▀▀▀
 ▐▌     ▀▀█▀▀     ▐▌
 ▀▀       ▀       ▀▀
""", """
        77777
  7777777FFFFFFF777777
 BBB33BBFFFFFFFBB33BBB
  88888777777788888
 BB     888F8     BB
 88       8       88
"""),
            D("""
  ▄▄▄
▄█▓█▓█▄
▀▀▀█▀▀▀
""", """
  777
7BBFBB7
888B888
"""))

PLANET_SMALL = (D("""
   ▄▄███▄▄
 ▄██▓▓▓▓▓██▄
▐█▓▓▒▒▒▓▓▓██▌
▐█▓▒▒░░▒▒▓▓█▌
 ▀█▓▓▒▒▒▓▓█▀
   ▀▀███▀▀
""", """
   9999999
 99BB99BB999
999BB333BBB99
99B33113399B9
 99BB333BB99
   9999999
"""),
                D("""
 ▄██▄
▐█▓▒█▌
 ▀██▀
""", """
 9999
99B399
 9999
"""))

PLANET_LARGE = (D("""
      ▄▄▄█████▄▄▄
   ▄███▓▓▓▓▓▓▓▓▓███▄
  ██▓▓▓▒▒▒▒▒▒▒▓▓▓▓▓██
 ▐█▓▓▒▒▒░░░░▒▒▒▓▓▓▓██▌
 ▐█▓▓▒▒░░  ░░▒▒▒▓▓▓██▌
  ██▓▓▒▒▒░░▒▒▒▓▓▓▓▓██
   ▀███▓▓▓▓▓▓▓▓▓▓███▀
      ▀▀▀█████▀▀▀
""", """
      AAAAAAAAAAA
   AAA22AAAAAA2AAAA
  AAAA2222AA22AAA22AA
 AAA2222AAA2222AAA22AA
 AA2AA22AA  A22A22AAA2
  AA22AA2AA22AA2AAA2A
   AAA22AAAAA22AAAA2
      AAAAAAAAAAA
"""),
                D("""
  ▄▄▄▄▄
▄█▓▓▒▓▓█▄
█▓▒░░▒▓██
▀█▓▓▒▓▓█▀
""", """
  AAAAA
AA22A22AA
A2AAA2A2A
AA22A22AA
"""))

MINE = (D("""
    \\ │ /
   ▄█████▄
 ──█▓▓Θ▓▓█──
   ▀█████▀
    / │ \\
""", """
    E E E
   6666666
 EE66ECE66EE
   6666666
    E E E
"""),
        D("""
 \\│/
─■Θ■─
 /│\\
""", """
 EEE
E66C6E
 EEE
"""))

PROBE = (D("""
      ▄
 ▐██▌═█═▐██▌
 ▐██▌ █ ▐██▌
     ▀▀▀
""", """
      D
 5DD5DDD5DD5
 5DD5 D 5DD5
     555
"""),
         D("""
▐▌═█═▐▌
   ▀
""", """
55DDD55
   5
"""))

SEEKER = (D("""
       ▄
      ▐█▌
     ▄███▄
    ▐█▓█▓█▌
   ▄█▀ ▀ ▀█▄
   ▀  ░▒░  ▀
""", """
       F
      7F7
     77777
    77C7C77
   777 8 777
   8  6E6  8
"""),
          D("""
 ▄
▐█▌
▀▒▀
""", """
 F
777
8E8
"""))

BLOWUP = D("""
        .  *  .
   *  ▄ ░▒▓▒░ ▄  *
    ▄░▒▓█████▓▒░▄
 .  ▒▓██▓▀▀▀▓██▓▒  .
    ▀░▒▓█████▓▒░▀
   *  ▀ ░▒▓▒░ ▀  *
        .  *  .
""", """
        E  F  E
   F  C 46E64 C  F
    C46EEFFFEE64C
 E  4EFFEFFFEFFE4  E
    C46EEFFFEE64C
   F  C 46E64 C  F
        E  F  E
""")
BLOWUP_START = (9, 4)   # shown from column 9, row 4 as a whole text file


def build_blowup():
    """Blowup.Ans is shown as one text: the first line starts at column 9, the others at column 1."""
    cells = place(BLOWUP, 9, 0)
    for (c, dy) in cells:
        if not (INSIDE_LEFT <= c <= INSIDE_RIGHT and 4 + dy <= INSIDE_BOTTOM):
            sys.exit(f"Blowup.Ans: cell at column {c}, row {4 + dy} lies outside the viewscreen")
    lines = encode_section(cells, False)
    # The first line is written from column 9: take the leading skip of the first line relative to it.
    first = sorted(c for c, y in cells if y == 0)
    lines[0] = encode_section({(c - 8, 0): cells[(c, 0)] for c in first}, False)[0]
    data = b"\r\n".join(line.encode("cp437") for line in lines) + ESC.encode() + b"[0m\r\n"
    return data, cells


FILES = [
    ("Ship.ans", "ship", [SHIPS[c] for c in SHIP_BLOCK_ORDER]),
    ("Port.ans", "other", [PORT]),
    ("StarBase.ans", "other", [STARBASE]),
    ("Planet.ans", "planet", [PLANET_SMALL, PLANET_LARGE]),
    ("Mine.ans", "other", [MINE]),
    ("Probe.ans", "other", [PROBE]),
    ("Seeker.ans", "other", [SEEKER]),
]


# ---------------------------------------------------------------------------------------------------
# Contact sheets: every draw section inside a copy of the viewscreen box, two boxes a row.

def sheet(sections, row, title):
    boxes = sorted(sections)
    rows_needed = ((len(boxes) + 1) // 2) * 11 + 1
    grid = [[(" ", 7) for _ in range(80)] for _ in range(rows_needed)]

    def put(c, r, ch, col):
        if 1 <= c <= 80 and 1 <= r <= rows_needed:
            grid[r - 1][c - 1] = (ch, col)

    for i, number in enumerate(boxes):
        ox = 0 if i % 2 == 0 else 40
        oy = (i // 2) * 11          # the box's row 3 is sheet row oy + 2
        top = oy + 2
        put(ox + 1, top, "┌", 9)
        put(ox + 35, top, "┐", 9)
        put(ox + 1, top + 9, "└", 9)
        put(ox + 35, top + 9, "┘", 9)
        for c in range(2, 35):
            put(ox + c, top, "─", 9)
            put(ox + c, top + 9, "─", 9)
        for r in range(1, 9):
            put(ox + 1, top + r, "│", 9)
            put(ox + 35, top + r, "│", 9)
        for k, ch in enumerate(f"{title} {number}"):
            put(ox + 3 + k, top - 1, ch, 15)
        for (c, dy), (ch, col) in sections[number].items():
            put(ox + c, top + (row - 3) + dy, ch, col)
    out = ""
    for line in grid:
        colour = None
        for ch, col in line[:76]:
            if col != colour:
                out += sgr(col)
                colour = col
            out += ch
        out += "\r\n"
    return out.encode("cp437")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.join(here, "..", "assets")
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    for name, kind, variants in FILES:
        row = ROW_OF.get(kind, 6)
        data, shown = build_file(variants, row)
        with open(os.path.join(assets, name), "wb") as f:
            f.write(data)
        if preview:
            for block in range(len(variants)):
                part = {n: cells for n, cells in shown.items() if (n - 1) // 12 == block}
                path = os.path.join(preview, name.replace(".ans", f"-{block}.ans"))
                with open(path, "wb") as f:
                    f.write(sheet(part, row, name))
                subprocess.run(["ansilove", "-q", "-o", path + ".png", path], check=True)
    if preview:
        # One sheet of the centre sections (codes 8 and 2) of every variant of every file.
        overview = {}
        index = 0
        for name, kind, variants in FILES:
            row = ROW_OF.get(kind, 6)
            _, shown = build_file(variants, row)
            for block in range(len(variants)):
                for code in (8, 2):
                    cells = shown[12 * block + code]
                    shift = (row - 6)
                    overview[index] = {(c, dy + shift): v for (c, dy), v in cells.items()}
                    index += 1
        for part in range(0, index, 10):
            path = os.path.join(preview, f"overview-{part // 10}.ans")
            with open(path, "wb") as f:
                f.write(sheet({k: overview[k] for k in range(part, min(part + 10, index))}, 6, "centre"))
            subprocess.run(["ansilove", "-q", "-o", path + ".png", path], check=True)
    data, cells = build_blowup()
    with open(os.path.join(assets, "Blowup.Ans"), "wb") as f:
        f.write(data)
    if preview:
        path = os.path.join(preview, "Blowup-sheet.ans")
        with open(path, "wb") as f:
            f.write(sheet({1: {(c, dy): v for (c, dy), v in cells.items()}}, 4, "Blowup.Ans"))
        subprocess.run(["ansilove", "-q", "-o", path + ".png", path], check=True)


if __name__ == "__main__":
    main()
