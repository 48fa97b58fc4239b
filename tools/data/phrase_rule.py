"""The converter's choice of a reading, as a model for choosing table content.

A character's phrase set maps phrases (2-4 characters) to the reading the
character has in them. Around the character the converter tries windows of
four characters (starting 3, 2, 1, 0 characters before it), then of three
(2, 1, 0 before), then of two (1, 0 before); the first window that is one of
the phrases decides. A window that would hold a character outside the text,
or a single-byte character, cannot match (phrases are double-byte text
bounded by ASCII in the records).
"""

WINDOWS = [(4, 3), (4, 2), (4, 1), (4, 0), (3, 2), (3, 1), (3, 0), (2, 1), (2, 0)]


def windows(chars, k):
    """(window text, length) around chars[k] in the order the converter
    tries them; windows with single-byte characters are left out."""
    n = len(chars)
    for length, before in WINDOWS:
        start = k - before
        end = start + length
        if start < 0 or end > n:
            continue
        piece = chars[start:end]
        if all(ord(ch) >= 0x80 for ch in piece):
            yield "".join(piece), length


def phrase_reading(phrases, chars, k):
    """The reading the phrase set decides for chars[k], or None."""
    for w, _ in windows(chars, k):
        r = phrases.get(w)
        if r is not None:
            return r
    return None


def deciding_window(phrases, chars, k):
    for w, _ in windows(chars, k):
        if w in phrases:
            return w
    return None


def yi_qi_ba_bu(chars, k, default_of):
    """The 一七八不 rule with the sandhi switch on; None when it does not
    apply (no double-byte character follows, or it has no reading)."""
    ch = chars[k]
    if ch not in "一七八不" or k + 1 >= len(chars):
        return None
    nxt = default_of(chars[k + 1])
    if not nxt or nxt[-1] not in "012345":
        return None
    d = nxt[-1]
    same_around = k >= 1 and chars[k - 1] == chars[k + 1]
    if ch == "一":
        if same_around:
            return "yi5"
        return "yi2" if d == "4" else "yi1" if d in "05" else "yi4"
    if ch == "七":
        return "qi2" if d == "4" else "qi1"
    if ch == "八":
        return "ba2" if d == "4" else "ba1"
    if same_around:
        return "bu5"
    return "bu2" if d == "4" else "bu4"


def reading_of(chars, k, phrases_of, default_of):
    """The whole choice for chars[k]: phrases, then the 一七八不 rule, then
    the character's default."""
    ch = chars[k]
    r = phrase_reading(phrases_of(ch), chars, k)
    if r is None:
        r = yi_qi_ba_bu(chars, k, default_of)
    if r is None:
        r = default_of(ch)
    return r
