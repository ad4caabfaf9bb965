#!/usr/bin/python3
"""Reads a published page with html5lib, which builds the document tree the
way browsers do, and prints what a reader sees, one item a line,
tab-separated:
  TITLE <text>           the title element
  ROW <cell> <cell> ...  each table row, every cell's own text (blanks trimmed;
                         a table nested in a cell gives rows of its own)
  LINK <href>            each link target
  TAG <name>             each element the page's markup opens, in order
  ENCODING <name>        the character set html5lib finds declared in the
                         page's bytes, as a browser looks for it; utf-8 (the
                         fallback given here, never the pages' own) when the
                         page declares none
The page's bytes go to html5lib as they are, so it reads them in the
character set the page declares, as a browser does (character references
included); what it prints is UTF-8.
usage: page_cells.py FILE
"""
import sys

import html5lib

# Elements the parser supplies where the markup leaves them out.
IMPLIED = {"html", "head", "body", "tbody"}


def own_text(element):
    """The text of an element without that of tables nested in it."""
    parts = [element.text or ""]
    for child in element:
        if child.tag != "table":
            parts.append(own_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def declared_encoding(raw):
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    parser.parse(raw, default_encoding="utf-8", useChardet=False)
    return parser.documentEncoding


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    root = html5lib.parse(raw, treebuilder="etree", namespaceHTMLElements=False, useChardet=False)
    title = root.find(".//title")
    lines = ["TITLE\t" + ("".join(title.itertext()) if title is not None else ""),
             "ENCODING\t" + declared_encoding(raw)]
    others = []
    for element in root.iter():
        if not isinstance(element.tag, str):
            continue  # comments
        if element.tag not in IMPLIED:
            others.append("TAG\t" + element.tag)
        if element.tag == "a":
            others.append("LINK\t" + element.get("href", ""))
        if element.tag == "tr":
            cells = [c for c in element if c.tag in ("td", "th")]
            lines.append("ROW\t" + "\t".join(own_text(c).replace("\xa0", " ").strip() for c in cells))
    sys.stdout.buffer.write(("\n".join(lines + others) + "\n").encode("utf-8"))


main()
