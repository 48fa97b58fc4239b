#!/usr/bin/env python3
"""Writes the WubiCodeTable: one line per GBK hanzi,
"<char> <code86>,<code98>" + CR LF, GBK. The reader takes the code from the
third byte after the character, so exactly one separator byte follows it.

Wubi-86: the longest code of each character in ibus-table-wubi's
wubi-jidian86.db, cross-checked with fcitx-table-wubi's wbx.mb. Where they
differ ibus wins: fcitx gives many traditional characters the code of their
simplified form (買 nudu like 买), ibus codes the written components (買 lmu).
fcitx fills the characters ibus has no code for (the radicals 亻 匚 ...). Wubi-98: the
full codes of the shared TSV (character TAB code, UTF-8).

usage: wubi_table.py WUBI98.tsv OUT.txt"""

import sqlite3
import struct
import sys
from collections import defaultdict

from gbk_hanzi import gbk_hanzi

IBUS_DB = "/usr/share/ibus-table/tables/wubi-jidian86.db"
FCITX_MB = "/usr/share/fcitx/table/wbx.mb"


def ibus_codes():
    """char -> [(code, freq)] for single characters."""
    codes = defaultdict(list)
    with sqlite3.connect(f"file:{IBUS_DB}?mode=ro", uri=True) as db:
        for code, phrase, freq in db.execute("SELECT tabkeys, phrase, freq FROM phrases"):
            # Codes with z are the wildcard's placeholders (radicals get "zzpp").
            if len(phrase) == 1 and "z" not in code:
                codes[phrase].append((code, freq))
    return codes


def fcitx_records(data):
    """(code, phrase) pairs of a fcitx 4 table. The header's rule section has
    no fixed length, so the record count is found where the records that
    follow it end exactly at the end of the file."""
    for start in range(0x20, 0x400):
        records = read_records(data, start)
        if records is not None:
            return records
    sys.exit("wubi_table: cannot read the fcitx table")


def read_records(data, start, code_length=4):
    count = struct.unpack_from("<I", data, start)[0]
    pos, records = start + 4, []
    try:
        for _ in range(count):
            code = data[pos:pos + code_length + 1].split(b"\0")[0].decode("ascii")
            pos += code_length + 1
            length = struct.unpack_from("<I", data, pos)[0]
            phrase = data[pos + 4:pos + 4 + length].split(b"\0")[0].decode("utf-8")
            pos += 4 + length + 9  # hit count, index, flag byte
            records.append((code, phrase))
    except (struct.error, UnicodeDecodeError):
        return None
    return records if pos == len(data) else None


def fcitx_longest():
    longest = defaultdict(set)
    with open(FCITX_MB, "rb") as f:
        for code, phrase in fcitx_records(f.read()):
            if len(phrase) != 1 or "z" in code:
                continue
            best = longest[phrase]
            if not best or len(code) > len(next(iter(best))):
                longest[phrase] = {code}
            elif len(code) == len(next(iter(best))):
                best.add(code)
    return longest


def full_code86(candidates, fcitx):
    """The longest code; among several of that length, one fcitx agrees on,
    then the most frequent."""
    top = max(len(code) for code, _ in candidates)
    longest = [(code, freq) for code, freq in candidates if len(code) == top]
    longest.sort(key=lambda cf: (cf[0] not in fcitx, -cf[1], cf[0]))
    return longest[0][0]


def read_wubi98(path):
    codes = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            char, _, code = line.rstrip("\n").partition("\t")
            if code:
                codes[char] = code
    return codes


def main(wubi98_path, out_path):
    ibus, fcitx, wubi98 = ibus_codes(), fcitx_longest(), read_wubi98(wubi98_path)
    lines, agree, differ, fcitx_only, missing86, missing98 = [], 0, [], 0, [], []
    for char in gbk_hanzi():
        if char in ibus:
            code86 = full_code86(ibus[char], fcitx.get(char, set()))
            if char in fcitx:
                if code86 in fcitx[char]:
                    agree += 1
                else:
                    differ.append(f"{char} {code86} {'/'.join(sorted(fcitx[char]))}")
        elif char in fcitx:
            code86 = min(fcitx[char])
            fcitx_only += 1
        else:
            code86 = ""
            missing86.append(char)
        code98 = wubi98.get(char, "")
        if not code98:
            missing98.append(char)
        lines.append(f"{char} {code86},{code98}\r\n")
    with open(out_path, "wb") as out:
        out.write("".join(lines).encode("gbk"))
    print(f"wubi: {len(lines)} characters; 86 from ibus agreeing with fcitx {agree}, "
          f"differing {len(differ)}, from fcitx only {fcitx_only}, "
          f"without 86 code {len(missing86)}, without 98 code {len(missing98)}")
    for line in differ:
        print("  ibus/fcitx differ:", line)
    if missing86:
        print("  without 86 code:", "".join(missing86[:60]))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
