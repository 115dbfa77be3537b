#!/usr/bin/python3
"""Writes a copy of a font file under another family name: rename_font.py SOURCE TARGET FAMILY STYLE

The copy keeps its weight and takes STYLE ("Light", "Bold", ...) as its style; it is its family's only
face, so that asking for FAMILY finds exactly it.
"""
import sys

from fontTools.ttLib import TTFont

source, target, family, style = sys.argv[1:5]
font = TTFont(source)
names = font["name"]
postscript = family.replace(" ", "")
for record in list(names.names):
    if record.nameID in (16, 17, 21, 22):
        names.removeNames(nameID=record.nameID)
for name_id, text in ((1, family), (2, style), (3, postscript), (4, family), (6, postscript)):
    names.setName(text, name_id, 3, 1, 0x409)
    names.setName(text, name_id, 1, 0, 0)
font.save(target)
