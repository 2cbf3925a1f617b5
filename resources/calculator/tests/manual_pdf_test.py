#!/usr/bin/python3
"""Reads the built manual as a reader's tools do (poppler's pdfinfo and pdftotext, and pypdf) and
checks it against its Markdown source: the title and language, a bookmark for every section on
the section's page, contents entries that link to their sections and print the right page
numbers, links in the text that lead somewhere, and a text layer with every line once, in
reading order.

    manual_pdf_test.py <Ostrel.pdf> <Ostrel.md>
"""

import html
import re
import subprocess
import sys

import pypdf

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def headings(markdown):
    """(level, text) of every heading outside code blocks, in order."""
    found, fenced = [], False
    for line in markdown.splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            match = re.match(r"^(#{1,6}) (.+?)\s*$", line)
            if match:
                found.append((len(match.group(1)), match.group(2)))
    return found


def page_text(pdf, page):
    return subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), pdf, "-"],
                          check=True, capture_output=True, text=True).stdout


def page_words(pdf, page):
    """(x0, y0, x1, y1, word) of a page, in points from the top-left corner."""
    out = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    return [(float(a), float(b), float(c), float(d), html.unescape(w)) for a, b, c, d, w in
            re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                       r'yMax="([\d.]+)">([^<]*)</word>', out)]


def outline_entries(reader, items, level=1):
    for item in items:
        if isinstance(item, list):
            yield from outline_entries(reader, item, level + 1)
        else:
            yield level, item.title, reader.get_destination_page_number(item) + 1


def destination_page(reader, annotation):
    """The page (from 1) an internal link leads to, or None."""
    target = annotation.get("/Dest")
    action = annotation.get("/A")
    if target is None and action is not None and action.get("/S") == "/GoTo":
        target = action.get("/D")
    if target is None:
        return None
    if isinstance(target, str):
        named = reader.named_destinations.get(target)
        return None if named is None else reader.get_destination_page_number(named) + 1
    return reader.get_page_number(target[0].get_object()) + 1


def normalise(text):
    return re.sub(r"\s+", " ", text).strip()


def main(pdf, markdown_path):
    markdown = open(markdown_path, encoding="utf-8").read()
    title = next(text for level, text in headings(markdown) if level == 1)
    sections = [(level, text) for level, text in headings(markdown)
                if level in (2, 3) and text != "Contents"]

    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    check(re.search(rf"^Title:\s+{re.escape(title)}$", info, re.M) is not None,
          f'the document title is "{title}"')
    reader = pypdf.PdfReader(pdf)
    check(reader.trailer["/Root"].get("/Lang") == "en", "the document language is English")
    pages = len(reader.pages)
    texts = [normalise(page_text(pdf, page)) for page in range(1, pages + 1)]

    # Bookmarks: one per section, sections at the top, their subsections under them, each on
    # the page where the heading stands.
    bookmarks = [(level, text, page) for level, text, page in
                 outline_entries(reader, reader.outline) if text != "Contents"]
    check([(level, text) for level, text, _ in bookmarks] ==
          [(level - 1, text) for level, text in sections],
          f"{len(sections)} bookmarks, one per section and subsection, nested as the headings")
    bookmark_pages = {text: page for _, text, page in bookmarks}
    misplaced = [text for text, page in bookmark_pages.items()
                 if normalise(text) not in texts[page - 1]]
    check(not misplaced, f"every bookmark leads to its heading's page {misplaced}")

    # The contents: an entry links to its section and prints that section's page. An entry is
    # a link whose words hold a dot leader (each dot a word of its own to pdftotext); the words
    # under its link are its title, the leader and the page number.
    entries = {}
    other_links = []
    for number, page in enumerate(reader.pages, start=1):
        words = page_words(pdf, number)
        height = float(page.mediabox.height)
        annotations = page.get("/Annots")
        for annotation in annotations.get_object() if annotations is not None else []:
            annotation = annotation.get_object()
            if annotation.get("/Subtype") != "/Link":
                continue
            x0, y0, x1, y1 = (float(v) for v in annotation["/Rect"])
            top, bottom = height - max(y0, y1), height - min(y0, y1)
            under = [w for w in words if min(x0, x1) - 1 <= (w[0] + w[2]) / 2 <= max(x0, x1) + 1
                     and top - 1 <= (w[1] + w[3]) / 2 <= bottom + 1]
            target = destination_page(reader, annotation)
            key = (number, round(top))
            if sum(1 for w in under if re.fullmatch(r"\.+", w[4])) >= 3:
                entry = entries.setdefault(key, {"words": [], "targets": set()})
                entry["words"] = sorted(set(entry["words"]) | set(under))
                entry["targets"].add(target)
            else:
                other_links.append((number, target, " ".join(w[4] for w in under)))
    contents = []
    for (page, _), entry in sorted(entries.items()):
        words = [w[4] for w in sorted(entry["words"], key=lambda w: w[0])]
        text = " ".join(w for w in words if not re.fullmatch(r"\.+", w))
        match = re.fullmatch(r"(.+) (\d+)", text)
        contents.append((match.group(1) if match else text, int(match.group(2)) if match else None,
                         entry["targets"]))
    check([text for text, _, _ in contents] == [text for _, text in sections],
          f"the contents list the {len(sections)} sections and subsections in order")
    wrong = [(text, printed, targets) for text, printed, targets in contents
             if printed != bookmark_pages.get(text) or targets != {printed}]
    check(contents and not wrong, f"every contents entry links to the page it prints, its section's {wrong}")

    # Links in the text: "section 17" leads to section 17's page.
    broken = [link for link in other_links if link[1] is None]
    check(not broken, f"every link in the text leads to a page of the manual {broken}")
    sections_by_number = {re.match(r"(\d+)\.", text).group(1): bookmark_pages.get(text)
                          for level, text in sections if level == 2 and re.match(r"\d+\.", text)}
    # pdftotext keeps punctuation with the word: "11)," under the link of "11".
    references = [(target, re.match(r"\d+", words).group(0)) for _, target, words in other_links
                  if re.match(r"\d+", words)]
    check(len(references) >= 5 and all(target == sections_by_number.get(number)
                                       for target, number in references),
          f"{len(references)} section references link to their sections")

    # The text layer: every line once, in reading order. Lines of a page's foot are compared
    # with the head of the next page, where a layout that repeats lines shows it.
    def lines(page):
        return [line.strip() for line in page_text(pdf, page).splitlines()
                if len(line.strip()) >= 12]

    repeated = []
    for page in range(1, pages):
        tail, head = lines(page)[-6:], lines(page + 1)[:6]
        repeated += [(page, line) for line in tail if line in head]
    check(not repeated, f"no line repeated across a page break {repeated}")
    doubled = []
    for page in range(1, pages + 1):
        page_lines = lines(page)
        doubled += [(page, a) for a, b in zip(page_lines, page_lines[1:]) if a == b]
    check(not doubled, f"no line repeated right after itself {doubled}")
    # Past the contents (where the last section's title first stands), each heading follows
    # the one before it.
    whole = " ".join(texts)
    position = whole.find(normalise(sections[-1][1])) + 1
    in_order = position > 0
    for _, text in sections:
        found = whole.find(normalise(text), position)
        in_order = in_order and found >= 0
        position = found + 1
    check(in_order, "the section headings come in the text in the order of the source")

    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: manual_pdf_test.py <Ostrel.pdf> <Ostrel.md>", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
