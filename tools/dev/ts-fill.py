#!/usr/bin/env python3
"""Fills translations into both translation files.

    tools/dev/ts-fill.py TEXTS.tsv

Each line of TEXTS.tsv: context<TAB>source<TAB>english<TAB>chinese
(escape a tab or newline inside a text as \\t or \\n). A message missing from a
file is added; an existing one gets the new text and is marked finished. The
files are locked while they change, so several people may run it at once.
"""
import fcntl
import os
import sys
import xml.etree.ElementTree as ET

TS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "translations")
FILES = {"english": "Scanner_zh_EN.ts", "chinese": "Scanner_zh_CN.ts"}


def unescape(text):
    return text.replace("\\n", "\n").replace("\\t", "\t")


def load_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 4:
                sys.exit(f"{path}:{n}: expected 4 tab-separated fields, got {len(parts)}")
            rows.append([unescape(p) for p in parts])
    return rows


def fill(ts_path, rows, column):
    tree = ET.parse(ts_path)
    root = tree.getroot()
    contexts = {c.findtext("name"): c for c in root.findall("context")}
    for row in rows:
        context, source, text = row[0], row[1], row[column]
        ctx = contexts.get(context)
        if ctx is None:
            ctx = ET.SubElement(root, "context")
            ET.SubElement(ctx, "name").text = context
            contexts[context] = ctx
        msg = next((m for m in ctx.findall("message") if m.findtext("source") == source), None)
        if msg is None:
            msg = ET.SubElement(ctx, "message")
            ET.SubElement(msg, "source").text = source
        tr = msg.find("translation")
        if tr is None:
            tr = ET.SubElement(msg, "translation")
        tr.text = text
        tr.attrib.pop("type", None)
    ET.indent(tree, space="    ")
    tmp = ts_path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
        f.write(b"\n")
    os.replace(tmp, ts_path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = load_rows(sys.argv[1])
    with open(os.path.join(TS_DIR, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        fill(os.path.join(TS_DIR, FILES["english"]), rows, 2)
        fill(os.path.join(TS_DIR, FILES["chinese"]), rows, 3)
    print(f"filled {len(rows)} texts")


if __name__ == "__main__":
    main()
