"""Writes the shipped pictures and texts of assets/ from their sources: python3 assets/src/make_art.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import title_art  # noqa: E402
import ufp_art  # noqa: E402
import instructions_text  # noqa: E402
import surface_art  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), '..')


def main():
    with open(os.path.join(ASSETS, 'Vt4471.SCR'), 'wb') as f:
        f.write(title_art.build().encode())
    with open(os.path.join(ASSETS, 'UFP.Ans'), 'wb') as f:
        f.write(ufp_art.build().encode(end_on_fresh_line=True))
    with open(os.path.join(ASSETS, 'vt4471.INS'), 'wb') as f:
        f.write(instructions_text.build(os.path.join(os.path.dirname(__file__), 'instructions.txt')))
    for name, canvas in surface_art.build_all().items():
        with open(os.path.join(ASSETS, name), 'wb') as f:
            f.write(canvas.encode(end_on_fresh_line=True))


if __name__ == '__main__':
    main()
