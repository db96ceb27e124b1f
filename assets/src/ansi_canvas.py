"""A small canvas for drawing the game's ANSI pictures.

Pictures are drawn on a grid of square "pixels" two to a character cell (upper and lower half blocks),
then text is laid over single cells. The result is written as code page 437 text with ANSI colour
sequences, lines of at most 79 columns ended by CR LF, using only the sequences every BBS terminal
and the door's own local renderer understand (SGR 0, 1, 30-37, 40-47).
"""

WIDTH = 79

# PC colour number -> ANSI colour digit
_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

UPPER = 0xDF  # upper half block
LOWER = 0xDC  # lower half block
FULL = 0xDB


class Canvas:
    def __init__(self, rows, width=WIDTH):
        self.rows = rows
        self.width = width
        self.px = [[0] * width for _ in range(rows * 2)]  # pixel colours, 0 = black
        self.text = {}  # (col, row) -> (byte, fg, bg or None)

    # ---- pixels ----
    def plot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.rows * 2:
            self.px[y][x] = colour

    def get(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.rows * 2:
            return self.px[y][x]
        return 0

    def fill_rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.plot(x, y, colour)

    def bitmap(self, x0, y0, lines, colour_of_row, shadow=None):
        """Draws a bitmap given as strings of '#'; colour_of_row(y) picks each pixel row's colour."""
        if shadow is not None:
            for dy, line in enumerate(lines):
                for dx, ch in enumerate(line):
                    if ch == '#':
                        for sx, sy in ((1, 1),):
                            if self.get(x0 + dx + sx, y0 + dy + sy) == 0:
                                self.plot(x0 + dx + sx, y0 + dy + sy, shadow)
        for dy, line in enumerate(lines):
            for dx, ch in enumerate(line):
                if ch == '#':
                    self.plot(x0 + dx, y0 + dy, colour_of_row(y0 + dy))

    # ---- text ----
    def put(self, col, row, s, fg, bg=None):
        """Lays text over cells; bg None keeps the background the pixels give."""
        if isinstance(s, str):
            s = s.encode('latin-1')  # characters are given as code page 437 byte values
        for i, b in enumerate(s):
            c = col + i
            if 0 <= c < self.width and 0 <= row < self.rows:
                self.text[(c, row)] = (b, fg, bg)

    def centre(self, row, s, fg, bg=None):
        n = len(s)
        self.put((self.width - n) // 2, row, s, fg, bg)

    # ---- output ----
    def _cell(self, col, row):
        top = self.px[row * 2][col]
        bottom = self.px[row * 2 + 1][col]
        if (col, row) in self.text:
            b, fg, bg = self.text[(col, row)]
            if bg is None:
                # Text over a picture takes the darker pixel as its background.
                cands = [c for c in (top, bottom) if c < 8]
                bg = cands[0] if cands else 0
            return b, fg, bg
        if top == bottom:
            if top == 0:
                return 0x20, 7, 0
            if top < 8:
                return 0x20, 7, top
            return FULL, top, 0
        if bottom < 8:
            return UPPER, top, bottom
        if top < 8:
            return LOWER, bottom, top
        # Two bright colours cannot share a cell; the lower one gives way to its dark form.
        return UPPER, top, bottom - 8

    def encode(self, end_on_fresh_line=False):
        """end_on_fresh_line: the file ends with an empty line, so whatever the door writes next (a
        prompt that starts with a carriage return) lands below the picture."""
        out = bytearray()
        cur = None  # (fg, bg)
        for row in range(self.rows):
            cells = [self._cell(c, row) for c in range(self.width)]
            # Trailing blanks on black are not sent.
            end = len(cells)
            while end > 0 and cells[end - 1][0] == 0x20 and cells[end - 1][2] == 0:
                end -= 1
            for b, fg, bg in cells[:end]:
                if b == 0x20:
                    fg = cur[0] if cur else 7  # a blank needs no foreground change
                if cur != (fg, bg):
                    out += _sgr(cur, fg, bg)
                    cur = (fg, bg)
                out.append(b)
            if cur is not None and cur[1] != 0:
                out += b'\x1b[0m'
                cur = (7, 0)
            if row != self.rows - 1:
                out += b'\r\n'
        out += b'\x1b[0m\r\n'
        if end_on_fresh_line:
            out += b'\r\n'
        return bytes(out)


def _sgr(cur, fg, bg):
    bold = fg >= 8
    if cur is None or (cur[0] >= 8 and not bold):
        parts = ['0']
        if bold:
            parts.append('1')
        parts.append('3%d' % _ANSI[fg & 7])
        if bg:
            parts.append('4%d' % _ANSI[bg])
        return ('\x1b[' + ';'.join(parts) + 'm').encode()
    parts = []
    if bold and cur[0] < 8:
        parts.append('1')
    if fg != cur[0]:
        parts.append('3%d' % _ANSI[fg & 7])
    if bg != cur[1]:
        parts.append('4%d' % _ANSI[bg])
    if not parts:
        return b''
    return ('\x1b[' + ';'.join(parts) + 'm').encode()
