"""The Python code that Tovak's tests, tools and benchmarks share: the game
and screen models they check the program against, the readers of its
screenshots, text and files, the writers of the pictures they make, and the
sessions (an Xvfb, a window, a Wine prefix) they run it in.

Every Python script of the repository runs with the repository root on its
import path and imports this package from there, as `pysupport.<module>`:
CTest sets PYTHONPATH for its tests, the shell scripts for the scripts they
run, and the commands the README gives are typed from the root with
PYTHONPATH=. before them."""
