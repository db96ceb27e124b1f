"""vt4471.INS from instructions.txt: "= " lines are headings, "[K]" marks a key, the rest is body text."""
import re

ESC = '\x1b'
HEADING = ESC + '[0;1;33m'
BODY = ESC + '[0;37m'
KEY_OPEN = ESC + '[0;1;31m[' + ESC + '[1;37m'
KEY_CLOSE = ESC + '[1;31m]' + ESC + '[0;37m'


def line_out(line):
    if line.startswith('= '):
        title = line[2:]
        return HEADING + title + ESC + '[0;34m ' + '\xc4' * (77 - len(title)) + BODY
    return BODY + re.sub(r'\[([^\]]+)\]', lambda m: KEY_OPEN + m.group(1) + KEY_CLOSE, line)


def build(source):
    out = []
    with open(source, encoding='ascii') as f:
        lines = f.read().split('\n')
    while lines and lines[-1] == '':
        lines.pop()
    for i, line in enumerate(lines):
        if len(line) > 79:
            raise SystemExit('instructions line %d is longer than 79 columns' % (i + 1))
        out.append(line_out(line))
    out[-1] += ESC + '[0m'
    return ('\r\n'.join(out) + '\r\n').encode('latin-1')
