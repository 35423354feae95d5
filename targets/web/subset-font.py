#!/usr/bin/env python3
"""Cuts a TrueType font down to printable ASCII and the characters of the given UTF-8 text files,
for the browser build, which carries its own Korean font.

usage: subset-font.py SOURCE.ttf OUTPUT.ttf FAMILY TEXT_FILE...

The cut is a modified version of the font, and the SIL Open Font License keeps the font's own
(reserved) name for the unmodified font, so the cut gets the family name FAMILY. The copyright and
licence records stay as they are.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Name table records: 1 family, 3 unique identifier, 4 full name, 6 PostScript name, 16 and 17
# the typographic family and style.
RENAMED_RECORDS = (1, 3, 4, 6, 16)
KEPT_RECORDS = [0, 1, 2, 3, 4, 5, 6, 13, 14]


def main():
    source, output, family = sys.argv[1:4]
    text = "".join(chr(code) for code in range(0x20, 0x7F))
    for path in sys.argv[4:]:
        with open(path, encoding="utf-8") as file:
            text += file.read()

    options = subset.Options()
    options.name_IDs = KEPT_RECORDS
    options.name_languages = ["*"]
    # The cut keeps the font's own date, so that the same font gives the same bytes on every build.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)

    postscript = family.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in RENAMED_RECORDS:
            record.string = postscript if record.nameID == 6 else family
    font.save(output)


if __name__ == "__main__":
    main()
