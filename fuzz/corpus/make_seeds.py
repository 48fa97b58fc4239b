#!/usr/bin/env python3
"""Writes the small seed inputs of every fuzz target into fuzz/corpus/<target>/.

The seeds are the tests' fixtures in each target's input form; run again
after changing a target's input form, and commit what it writes.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\x01\x02"


def g(text):
    return text.encode("gbk")


def scrambled_key():
    acc = 0x5D3A84C2
    for c in b"tamrivel":
        widened = (c - 256 if c >= 128 else c) & 0xFFFFFFFF
        acc ^= widened | 0x80
    return acc & 0xFF


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


RESULT_ABOVE = g("ni3 hao3 \r\n你  好   \r\nzhong1 guo2 ren2 \r\n中    国   人   \r\n")
RESULT_BELOW = g("你  好   \r\nni3 hao3 \r\n")
TEXTS = [
    g("中文行走，银行行长说：“一个不好看。”\r\nabc Def 123\n"),
    g("我们是中国人\r\n北京欢迎你！"),
    g("美好的一天 看一看 好不好\n七八个 大行大"),
    b"plain ASCII, no Chinese.\r\n\xD6\n\x80\xFF",
]

# convert_fuzz: option word, switches byte, text.
flags_list = [0x0001, 0x0020 | 0x0200 | 0x0080, 0x0400 | 0x0020 | 0x4000, 0x0800 | 0x0002,
              0x1000 | 0x0008, 0x8000 | 0x0020, 0x0010 | 0x2000, 0x0040 | 0x0100]
for k, flags in enumerate(flags_list):
    write("convert_fuzz", f"seed{k}", struct.pack("<I", flags) + bytes([k * 37 & 0x7F]) + TEXTS[k % 4])

# text_codec_fuzz: any bytes.
codec = [
    "中文 text, ünïcödé and 😀 emoji\r\n".encode("utf-8"),
    "𠀀𠀁𠀂 CJK Ext-B outside GBK\n".encode("utf-8"),
    g("GBK 中文\r\n全角　空格"),
    "\ufeffUTF-16 with BOM 中文".encode("utf-16-le"),
    b"\xfe\xff" + "big endian 中".encode("utf-16-be"),
    b"\xef\xbb\xbfBOM UTF-8 \xe4\xb8\xad\n",
    b"broken \xe4\xb8 \xc0\x80 \xed\xa0\x80",
]
for k, data in enumerate(codec):
    write("text_codec_fuzz", f"seed{k}", data)

# data_files_fuzz: raw-mask byte, options byte, then the files.
e3 = g("中zhong1\r\n文wen2\r\n行xing2\r\n行hang2\r\n")
e2 = g(".行\r\nhang2 银行 行长\r\nxing2 行走\r\n.长\r\nzhang3 行长\r\n")
e8 = g("中zung1\r\n行hong4\r\n")
e7 = g(".行\r\nhong4 银行\r\n")
e1 = g("あa\nかka\nきゃkya\n")
e9 = g("中 khk,khk\r\n文 yygy,yygy\r\n")
e4 = g("zhong\tㄓㄨㄥ\nwen\tㄨㄣ\n")
user = [g("张zhang1\r\n中　zhong4\r\n"), g(".行\r\nheng2 道行\r\n"), g("张zoeng1\r\n"),
        g(".中\r\nzung3 中意\r\n"), g("美好\r\n你好\r\n")]
files = [e3, e2, e8, e7, e1, e9, e4] + user
write("data_files_fuzz", "all", bytes([0, 0x0F]) + SEP.join(files))
write("data_files_fuzz", "damaged", bytes([0x05, 0x01]) + SEP.join(files))
write("data_files_fuzz", "shipped_only", bytes([0, 0x06]) + SEP.join(files[:7]))
write("data_files_fuzz", "nul", bytes([0, 0x01]) + SEP.join([e3 + b"\0" + e3, e2[:5]] + files[2:]))

# settings_fuzz: file, NUL, section, NUL, key, NUL, value.
ini = [
    (b"[Dialog]\r\nType=1\r\nMARKLEFT=(\r\n[Replace]\r\nCount=2\r\n", b"Dialog", b"MARKLEFT", b"["),
    (b"\xef\xbb\xbf[Dialog]\nFontSize=30\n[MSWORD]\n[Replace]\n", b"MSWORD", b"FontNameHz", b"x"),
    ("[Dialog]\nMARKLEFT=【\nMARKRIGHT=】\n; comment\n".encode("utf-8"), b"Dialog", b"markleft", b"<"),
    (g("[Dialog]\r\nIMEInputName=日本语\r\n"), b"Dialog", b"IMEInputName", b"IME"),
    ("[Dialog]\r\nType=1".encode("utf-16-le"), b"Dialog", b"Type", b"2"),
]
for k, (text, section, key, value) in enumerate(ini):
    write("settings_fuzz", f"seed{k}", b"\0".join([text, section, key, value]))

# docx_export_fuzz: a switches byte, the two font names and sizes, then the
# rest as a result.
fonts = bytes([4]) + g("宋体") + bytes([5]) + b"Arial" + bytes([36, 24])
write("docx_export_fuzz", "above", bytes([0]) + fonts + RESULT_ABOVE)
write("docx_export_fuzz", "below_spaced", bytes([0x0D]) + fonts + RESULT_BELOW)
write("docx_export_fuzz", "odd_font", bytes([2, 3]) + b'a"\\' + bytes([3]) + b"/*}" + bytes([0, 0xFF]) + RESULT_ABOVE)

# segmentation_fuzz: mode byte, then the text or the lists and the text.
for k, text in enumerate(TEXTS):
    write("segmentation_fuzz", f"shipped{k}", bytes([k * 2]) + text)
lists = [g("中国\r\n银行\r\n北京\r\n"), g("中国人\r\n"), g("北京大学\r\n"), g("中华人民共\r\n")]
write("segmentation_fuzz", "own_lists", bytes([1]) + SEP.join(lists + [g("我是中国人，在北京大学。\r\n中华人民共和国")]))

# kana_fuzz: option bits (two bytes), text, candidate lists.
kana_text = g("漢字は、送る\n今日は晴れ。\nカタカナ ABC\n")
answers = [g("かんじ|かんじは"), g("おくる|そうる"), g("きょう|こんにち"), b"\x03", b""]
write("kana_fuzz", "kana", bytes([0, 0]) + SEP.join([kana_text] + answers))
write("kana_fuzz", "romaji_above", bytes([0x10 | 0x20, 0x02]) + SEP.join([kana_text] + answers))
write("kana_fuzz", "marks", bytes([0x80, 0x08]) + SEP.join([kana_text] + answers))
write("kana_fuzz", "own_table", bytes([0x10, 0x80]) + SEP.join([kana_text] + answers + [g("かka\nきゃkya\nんn\n")]))

# export_fuzz: mode, alignment, two colours, then result, fonts, head, fragment.
write("export_fuzz", "above", bytes([0x0A, 0, 0xFF, 0x10]) + SEP.join([RESULT_ABOVE, g("宋体"), b"Arial", b"<style>p{}</style>", b"<p>x</p>"]))
write("export_fuzz", "below", bytes([0x0D, 3, 0x20, 0x00]) + SEP.join([RESULT_BELOW, b"A<b>{c};", g("黑体")]))
write("export_fuzz", "punctuation", bytes([0x1A, 4, 1, 2]) + SEP.join([g("ni3 , hao3 . & < \r\n你，好。& < \r\n\r\n"), b"", b"", g("头"), g("片段") + b"\xD6"]))

# core_fuzz: mode byte; replacement (odd): pick, reading, result text;
# addition (even): character, reading, phrases, phrase text.
def sized(b):
    return bytes([len(b)]) + b

write("core_fuzz", "replace_above", bytes([0x01, 1]) + sized(b"zhong") + RESULT_ABOVE)
write("core_fuzz", "replace_below", bytes([0x03, 0]) + sized(b"a") + RESULT_BELOW)
write("core_fuzz", "replace_left", bytes([0x05, 0]) + sized(b"hang") + g("银(yin)行(xing) 中(zhong)"))
write("core_fuzz", "replace_right", bytes([0x0F, 1]) + sized(b"hang") + g("yin【银】 xing【行】"))
write("core_fuzz", "add_new", bytes([0]) + sized(g("会")) + sized(b"kua\xa8\xa4i") + sized(g("会计、财会")) + e2)
write("core_fuzz", "add_existing", bytes([0]) + sized(g("行")) + sized(b"hang2") + sized(g("银行 行长 行长长长长 a行")) + e2)
