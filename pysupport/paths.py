"""Where the repository's files are, wherever a script runs from."""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The game's bitmaps, which every start of the program needs beside it.
BITMAPS = os.path.join(ROOT, "bmp")
# The key scripts tovak-trace and the browser build are checked on.
KEY_SCRIPTS = os.path.join(ROOT, "tests", "data", "keys")
