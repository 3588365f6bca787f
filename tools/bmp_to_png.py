#!/usr/bin/env python3
"""Converts a 24-bit BMP (such as a tovak-headless capture) to PNG, with
nothing but the standard library. Usage, from the repository root:

    PYTHONPATH=. python3 tools/bmp_to_png.py IN.bmp OUT.png
"""

import sys

from pysupport.bmp import read_bmp
from pysupport.png import write_png

if __name__ == "__main__":
    write_png(sys.argv[2], read_bmp(sys.argv[1]))
