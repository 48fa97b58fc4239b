"""The Chinese characters that GBK encodes (20,924), in GBK code order."""

import unicodedata


def gbk_hanzi():
    chars = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            name = unicodedata.name(ch, "")
            if name.startswith("CJK UNIFIED") or name.startswith("CJK COMPATIBILITY IDEOGRAPH") \
                    or ch == "〇":
                chars.append(ch)
    return chars
