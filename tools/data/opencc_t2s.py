"""Traditional -> simplified conversion of many short texts through the
OpenCC command-line tool (one text a line, so phrases convert as words)."""

import os
import subprocess
import tempfile


def t2s_lines(texts):
    texts = list(texts)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "in.txt")
        target = os.path.join(folder, "out.txt")
        with open(source, "w", encoding="utf-8") as out:
            out.write("".join(t + "\n" for t in texts))
        subprocess.run(["opencc", "-c", "t2s.json", "-i", source, "-o", target], check=True)
        with open(target, encoding="utf-8") as result:
            converted = result.read().split("\n")
    if len(converted) < len(texts):
        raise SystemExit("opencc returned fewer lines than it was given")
    return dict(zip(texts, converted))
