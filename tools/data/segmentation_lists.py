#!/usr/bin/env python3
"""Writes the four word lists of the segmenter, 分词2.txt to 分词5.txt: the
words of N characters from jieba's dictionary, one a line, GBK, CR LF, so
every record is exactly 2*N + 2 bytes.

Only words whose characters all have a GBK lead byte of 0xB0 or more are
kept: the segmenter treats the others as symbols, so such a word could never
match. Each length has its own frequency floor, set where samples of the
dictionary stop looking like words: below it jieba's list holds fragments
its statistics produced (三字词 such as 进移到, 四字词 such as 令狐冲正). The
four-character words of frequency 3 are the idiom list and are kept.

usage: segmentation_lists.py OUT_FOLDER"""

import os
import sys

JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"


def keep(length, freq):
    if length == 2:
        return freq >= 5
    if length == 3:
        return freq >= 20
    if length == 4:
        return freq == 3 or freq >= 10
    return freq >= 5


def segmenter_bytes(word):
    """The word's GBK bytes, or None when the segmenter could not match it."""
    try:
        data = word.encode("gbk")
    except UnicodeEncodeError:
        return None
    if len(data) != 2 * len(word) or any(data[i] < 0xB0 for i in range(0, len(data), 2)):
        return None
    return data


def main(folder):
    lists = {n: set() for n in (2, 3, 4, 5)}
    with open(JIEBA_DICT, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            word, freq = fields[0], int(fields[1])
            if len(word) in lists and keep(len(word), freq):
                data = segmenter_bytes(word)
                if data is not None:
                    lists[len(word)].add(data)
    for n, words in lists.items():
        with open(os.path.join(folder, f"分词{n}.txt"), "wb") as out:
            out.write(b"".join(w + b"\r\n" for w in sorted(words)))
    print("segmentation: " + ", ".join(f"{n}: {len(w)} words" for n, w in lists.items()))


if __name__ == "__main__":
    main(sys.argv[1])
