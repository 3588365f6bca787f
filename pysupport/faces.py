"""The faces the game's text is drawn in, found as the programs being
checked find them, for the checks that read that text."""

import subprocess

from pysupport.screen_text import Face


def font_file(family):
    """The file of the face fontconfig picks for a family, as the programs
    being checked pick it."""
    return subprocess.run(["fc-match", "--format=%{file}", family], capture_output=True,
                          text=True, check=True).stdout


def linux_face():
    """The face the stand-in draws the game's "System" text with:
    fontconfig's sans-serif, at the raster face's 16-pixel cell measured by
    the face's horizontal header, as FreeType measures it."""
    return Face.for_cell(font_file("sans-serif"), 16, "hhea")


def wine_face():
    """The face Wine draws the game's text with: the face GDI picks for it
    has no Latin glyphs where fonts-droid-fallback is installed, and the
    default GUI font, DejaVu Sans under Wine, draws them, at the 10-pixel
    cell the program asks for, measured by the face's OS/2 table as Windows
    measures it, in whole pixels to the em. Wine's GDI hints its heights
    only and draws grey levels brighter than FreeType's coverage: the power
    2.5 was measured on its screens."""
    return Face.for_cell(font_file("DejaVu Sans"), 10, "win", whole_em=True, light=True,
                         gamma=2.5)
