#!/usr/bin/python3
"""Turns the calculator's Markdown manual into its PDF help document, with Python-Markdown and
WeasyPrint (the Debian packages python3-markdown and weasyprint).

    make_manual_pdf.py <manual.md> <manual.css> <output.pdf>

The PDF gets a bookmark per heading, a table of contents whose entries link to their sections
and show their page numbers, links from "section N" in the text to that section, the title of
the first heading and the language English in its properties.

Pictures are read from the paths the Markdown gives, relative to the manual's folder. A skin
bitmap's transparent colour (the colour of its top-left pixel) is made transparent, so the window
shows with its outline; where a "name@2x" form lies beside a picture, that one is printed at the
first one's size, so the print is as sharp as a high-density screen. A title such as "width=112"
sets the printed width in CSS pixels.
"""

import base64
import io
import os
import re
import sys
import xml.etree.ElementTree as etree

import markdown
from markdown.extensions import Extension
from markdown.treeprocessors import Treeprocessor
from PIL import Image
import weasyprint

CONTENTS_HEADING = "Contents"
SECTION_NUMBER = re.compile(r"^(\d+)\.\s")
SECTION_REFERENCE = re.compile(r"\b(sections?) (\d+)((?:(?:, | and | or )\d+)*)")


def picture_data(path):
    """The picture as a PNG data URL and its width in CSS pixels (that of the 1x form)."""
    stem, ext = os.path.splitext(path)
    sharper = f"{stem}@2x{ext}"
    with Image.open(path) as plain:
        width = plain.width
    source = sharper if os.path.isfile(sharper) else path
    with Image.open(source) as image:
        image = image.convert("RGBA")
        if ext.lower() == ".bmp":
            key = image.getpixel((0, 0))
            pixels = image.load()
            for y in range(image.height):
                for x in range(image.width):
                    if pixels[x, y] == key:
                        pixels[x, y] = (0, 0, 0, 0)
        out = io.BytesIO()
        image.save(out, "PNG", optimize=True)
    return "data:image/png;base64," + base64.b64encode(out.getvalue()).decode("ascii"), width


def split_references(text, sections):
    """The text with each "section N" turned into a link to that section: the text before the
    first link and the links, each carrying the text after it. None when nothing is linked."""
    pieces = []
    last = 0
    for match in SECTION_REFERENCE.finditer(text):
        if not all(n in sections for n in re.findall(r"\d+", match.group(0))):
            continue
        pieces.append(text[last:match.start()])
        # Each number links to its own section: "sections 12 and 13".
        for word in re.split(r"(\d+)", match.group(0)):
            if word.isdigit():
                link = etree.Element("a", {"href": "#" + sections[word]})
                link.text = word
                pieces.append(link)
            elif word:
                pieces.append(word)
        last = match.end()
    if not pieces:
        return None
    pieces.append(text[last:])
    head, links = "", []
    for piece in pieces:
        if isinstance(piece, str):
            if links:
                links[-1].tail = (links[-1].tail or "") + piece
            else:
                head += piece
        else:
            links.append(piece)
    return head, links


def link_references(element, sections):
    if element.tag in ("code", "pre", "a"):
        return
    children = list(element)
    found = split_references(element.text, sections) if element.text else None
    if found:
        element.text, links = found
        for offset, link in enumerate(links):
            element.insert(offset, link)
    for child in children:
        link_references(child, sections)
        found = split_references(child.tail, sections) if child.tail else None
        if found:
            child.tail, links = found
            position = list(element).index(child) + 1
            for offset, link in enumerate(links):
                element.insert(position + offset, link)


class ManualTree(Treeprocessor):
    """Numbers the sections, builds the linked contents, links section references and inlines
    the pictures."""

    def __init__(self, md, folder):
        super().__init__(md)
        self.folder = folder

    def run(self, root):
        sections = {}
        headings = []
        for element in root.iter():
            if element.tag in ("h1", "h2", "h3"):
                text = "".join(element.itertext())
                match = SECTION_NUMBER.match(text)
                if element.tag == "h2" and match:
                    sections[match.group(1)] = element.get("id")
                if element.tag != "h1" and text != CONTENTS_HEADING:
                    headings.append((element.tag, text, element.get("id")))
        self.build_contents(root, headings)
        link_references(root, sections)
        self.inline_pictures(root)

    def build_contents(self, root, headings):
        # The list under "Contents" in the source is for people reading the Markdown itself;
        # the print gets one made from the headings, so it always matches them.
        children = list(root)
        for index, element in enumerate(children):
            if element.tag == "h2" and "".join(element.itertext()) == CONTENTS_HEADING:
                break
        else:
            return
        element.set("class", "contents-title")
        nav = etree.Element("nav", {"class": "contents"})
        outer = etree.SubElement(nav, "ul")
        inner = None
        for tag, text, anchor in headings:
            parent = outer
            if tag == "h3":
                if inner is None:
                    inner = etree.SubElement(outer[-1], "ul")
                parent = inner
            else:
                inner = None
            item = etree.SubElement(parent, "li", {"class": tag})
            link = etree.SubElement(item, "a", {"href": "#" + anchor})
            link.text = text
        following = children[index + 1] if index + 1 < len(children) else None
        if following is not None and following.tag in ("ol", "ul"):
            root.remove(following)
        root.insert(index + 1, nav)

    def inline_pictures(self, root):
        for image in root.iter("img"):
            path = os.path.normpath(os.path.join(self.folder, image.get("src")))
            data, width = picture_data(path)
            image.set("src", data)
            title = image.attrib.pop("title", "")
            match = re.fullmatch(r"width=(\d+)", title)
            image.set("style", f"width: {match.group(1) if match else width}px")


class ManualExtension(Extension):
    def __init__(self, folder):
        super().__init__()
        self.folder = folder

    def extendMarkdown(self, md):
        # After the heading ids are set (the toc extension runs at priority 5).
        md.treeprocessors.register(ManualTree(md, self.folder), "ostrel_manual", 4)


def manual_html(source, folder):
    md = markdown.Markdown(extensions=["tables", "fenced_code", "toc", ManualExtension(folder)],
                           extension_configs={"toc": {"permalink": False}})
    body = md.convert(source)
    title = re.search(r"^# (.+)$", source, re.M).group(1).strip()
    return title, (f'<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">'
                   f"<title>{title}</title></head><body>\n{body}\n</body></html>\n")


def main(argv):
    if len(argv) != 4:
        print("usage: make_manual_pdf.py <manual.md> <manual.css> <output.pdf>", file=sys.stderr)
        return 2
    source_path, css_path, output = argv[1:]
    with open(source_path, encoding="utf-8") as source:
        text = source.read()
    title, html = manual_html(text, os.path.dirname(os.path.abspath(source_path)))
    document = weasyprint.HTML(string=html, base_url=os.path.dirname(source_path))
    partial = output + ".part"
    document.write_pdf(partial, stylesheets=[weasyprint.CSS(filename=css_path)])
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
