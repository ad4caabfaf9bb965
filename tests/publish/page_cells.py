#!/usr/bin/python3
"""Reads a published page with Python's HTML parser and prints what a reader
sees, one item a line, tab-separated:
  TITLE <text>           the title element
  ROW <cell> <cell> ...  each table row, every cell's text (blanks trimmed)
  LINK <href>            each link target
  TAG <name>             each start tag, in order
The page is read in the ANSI code page (cp1252) it is written in.
usage: page_cells.py FILE
"""
import sys
from html.parser import HTMLParser


class Cells(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = []
        self.rows = []
        self.title = None
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        self.out.append(("TAG", tag))
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th") and self.rows:
            self.rows[-1].append("")
        elif tag == "a":
            self.out.append(("LINK", dict(attrs).get("href", "")))
        elif tag == "title":
            self.in_title, self.title = True, ""

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.rows and self.rows[-1]:
            self.rows[-1][-1] += data


def main():
    with open(sys.argv[1], "rb") as f:
        text = f.read().decode("cp1252")
    p = Cells()
    p.feed(text)
    p.close()
    lines = ["TITLE\t" + (p.title or "")]
    lines += ["ROW\t" + "\t".join(c.replace("\xa0", " ").strip() for c in row) for row in p.rows]
    lines += [kind + "\t" + value for kind, value in p.out]
    sys.stdout.write("\n".join(lines) + "\n")


main()
