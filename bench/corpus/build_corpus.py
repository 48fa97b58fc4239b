#!/usr/bin/env python3
"""Builds the benchmark corpus: mixed Chinese/ASCII text from Debian's Chinese
manual pages, fortunes and the Debian reference, every character encodable in
GBK, about 10 MB of UTF-8.

The sources are cut into documents (one manual page, one fortune, one chapter)
and merged so that every prefix of the corpus holds the same mix: a 1 MB head
and the whole file then differ only in length, which the linearity run needs.
The output depends only on the installed package versions.

usage: build_corpus.py OUT_FILE [SIZE_BYTES]
"""
import codecs
import glob
import gzip
import re
import sys

MAN_ESCAPE = re.compile(r"\\f(\[[^\]]*\]|\(..|.)|\\[&/,|^]|\\\*\(..|\\\*.")
ANSI_COLOUR = re.compile(r"\x1b\[[0-9;]*m")
MAN_REQUEST = re.compile(r"^[.'][A-Za-z]+\s*(.*)$")


def is_hanzi(c):
    return "\u4e00" <= c <= "\u9fff" or "\u3400" <= c <= "\u4dbf" or "\uf900" <= c <= "\ufaff"


def gbk_clean(text):
    # Characters outside GBK cannot reach the converters under test alike;
    # drop them, and drop control characters except TAB and LF.
    out = []
    for c in text:
        if c < " " and c not in "\t\n":
            continue
        try:
            c.encode("gbk")
        except UnicodeEncodeError:
            continue
        out.append(c)
    return "".join(out)


def plain_man(source):
    # A light de-roff: the text a reader sees, without rendering (rendering
    # pads lines with spaces and depends on the terminal width).
    lines = []
    for line in source.split("\n"):
        if line.startswith(('.\\"', "'\\\"")):
            continue
        line = MAN_ESCAPE.sub("", line)
        line = line.replace("\\-", "-").replace("\\e", "\\").replace("\\ ", " ")
        if line.startswith((".", "'")):
            request = MAN_REQUEST.match(line)
            line = request.group(1).strip('"') if request else ""
        if line.strip():
            lines.append(line)
    return "\n".join(lines) + "\n"


def man_pages(lang):
    for path in sorted(glob.glob(f"/usr/share/man/{lang}/**/*.gz", recursive=True)):
        with gzip.open(path) as f:
            yield plain_man(f.read().decode("utf-8", "replace"))


def fortunes():
    for name in ("chinese", "tang300", "song100"):
        with open(f"/usr/share/games/fortunes/{name}.u8", encoding="utf-8", errors="replace") as f:
            text = ANSI_COLOUR.sub("", f.read())
        for entry in text.split("\n%\n"):
            if entry.strip():
                yield entry.strip("\n") + "\n\n"


def reference_chapters():
    with gzip.open("/usr/share/debian-reference/debian-reference.zh-cn.txt.gz") as f:
        text = f.read().decode("utf-8", "replace")
    for chapter in re.split(r"\n(?=\d+\. )", text):
        yield chapter.rstrip("\n") + "\n\n"


def merge(streams, limit):
    # Always take the next document from the stream that is furthest behind
    # its share, so every prefix has the same proportions.
    docs = [[gbk_clean(d) for d in s] for s in streams]
    totals = [sum(len(d.encode()) for d in ds) or 1 for ds in docs]
    taken = [0] * len(docs)
    pos = [0] * len(docs)
    out = []
    size = 0
    while size < limit:
        live = [i for i in range(len(docs)) if pos[i] < len(docs[i])]
        if not live:
            break
        i = min(live, key=lambda k: (taken[k] / totals[k], k))
        doc = docs[i][pos[i]]
        pos[i] += 1
        taken[i] += len(doc.encode())
        out.append(doc)
        size += len(doc.encode())
    return "".join(out)


def cut(text, limit):
    data = text.encode()
    if len(data) <= limit:
        return text
    end = data.rfind(b"\n", 0, limit) + 1
    return data[:end].decode()


def main():
    out_path = sys.argv[1]
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 10 * 1000 * 1000
    streams = [man_pages("zh_CN"), fortunes(), reference_chapters(), man_pages("zh_TW")]
    text = cut(merge(streams, limit + 65536), limit)
    with codecs.open(out_path, "w", encoding="utf-8") as f:
        f.write(text)
    hanzi = sum(1 for c in text if is_hanzi(c))
    ascii_ = sum(1 for c in text if c < "\x80")
    print(f"{out_path}: {len(text.encode())} bytes, {len(text)} characters, "
          f"hanzi {100.0 * hanzi / len(text):.1f} %, ASCII {100.0 * ascii_ / len(text):.1f} %")


if __name__ == "__main__":
    main()
