#!/usr/bin/env bash
# A PDF of samples/ as a reader navigates it: one bookmark per file with its
# topics under it, each on the page whose header carries the topic; one link
# per index line of a table of contents, to the page of that index line; the
# title names the print; qpdf finds nothing wrong (no warning either).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
command -v qpdf >/dev/null && command -v python3 >/dev/null || {
    echo "skipped: qpdf or python3 missing"
    exit 77
}

dir="$work/samples"
cp -r "$src/samples" "$dir"
run --print "$dir" --all --yes --output "$work/s.pdf"
check "print succeeds ($err)" test "$rc" -eq 0
qpdf --check "$work/s.pdf" >"$work/check.txt" 2>&1
check "qpdf --check passes without a warning: $(cat "$work/check.txt")" test $? -eq 0
check "the title names the print" sh -c "pdfinfo '$work/s.pdf' | grep -qx 'Title: *Marlinde: $dir — 7 files, $(pdf_pages "$work/s.pdf") pages'"

qpdf --json "$work/s.pdf" >"$work/s.json"
pages=$(pdf_pages "$work/s.pdf")
for ((p = 1; p <= pages; p++)); do
    pdftotext -layout -f "$p" -l "$p" "$work/s.pdf" "$work/page.$p"
done
python3 - "$work" "$pages" <<'PY' >"$work/outline.txt" 2>&1 || fail "outline and links: $(cat "$work/outline.txt")"
import json, re, sys
work, pages = sys.argv[1], int(sys.argv[2])
doc = json.load(open(f"{work}/s.json"))
objects = doc["qpdf"][1]
def value(ref):
    return objects["obj:" + ref]["value"]
page_refs = [p["object"] for p in doc["pages"]]
text = [open(f"{work}/page.{i + 1}", encoding="utf-8").read().split("\n") for i in range(pages)]
def header(page):  # the first printed line of a page
    return next(l for l in text[page - 1] if l.strip()).rstrip()
def footer(page):
    return [l for l in text[page - 1] if l.strip()][-1].rstrip()
problems = []
# Bookmarks: one per file, in print order, at the page whose footer names
# it and the one before does not; its topics under it, each at the page
# whose header ends with the topic's title.
files = doc["outlines"]
names = [f["title"].split()[0] for f in files]
if names != ["GUESS.BAS", "HELLO.ASM", "LINES.C", "README.TXT", "SORT.PAS", "STACK.CPP", "TABLE.FOR"]:
    problems.append(f"file bookmarks {names}")
def all_topics(items):
    for t in items:
        yield t
        yield from all_topics(t["kids"])
for f in files:
    name, page = f["title"].split()[0], f["destpageposfrom1"]
    if not footer(page).endswith(name) or (page > 1 and footer(page - 1).endswith(name)):
        problems.append(f"{name}: bookmark at page {page}")
    topics = list(all_topics(f["kids"]))
    if not topics:
        problems.append(f"{name}: no topics")
    for t in topics:
        if not header(t["destpageposfrom1"]).endswith(t["title"]) or not footer(t["destpageposfrom1"]).endswith(name):
            problems.append(f"{name} {t['title']}: page {t['destpageposfrom1']} is {header(t['destpageposfrom1'])!r}")
# Links: one per index line ("Title. . . . 3"), top to bottom, each to the
# page whose header ends with that title.
links = 0
for i, ref in enumerate(page_refs):
    annots = [value(a) for a in value(ref).get("/Annots", [])]
    index_lines = [l for l in text[i] if re.search(r"(\. ){3,}.*\d+\s*$", l)]
    if len(annots) != len(index_lines):
        problems.append(f"page {i + 1}: {len(index_lines)} index lines, {len(annots)} links")
        continue
    annots.sort(key=lambda a: -a["/Rect"][3])
    for line, a in zip(index_lines, annots):
        if a.get("/Subtype") != "/Link":
            problems.append(f"page {i + 1}: annotation {a}")
            continue
        target = page_refs.index(a["/Dest"][0]) + 1
        title = re.sub(r"(\. )+.*$", "", line.strip()).rstrip(". ")
        if not header(target).endswith(title):
            problems.append(f"page {i + 1}: the link of {title!r} goes to page {target}, {header(target)!r}")
        links += 1
if links == 0:
    problems.append("no links")
print("\n".join(problems) or f"{links} links")
sys.exit(1 if problems else 0)
PY
finish
