// The dialog's side of the text boundary: the only way text passes between
// the boxes (QString, "\n" line ends) and the engine (GBK, CR LF line ends).
// Characters that GBK cannot hold travel as the placeholders of
// codec/text_codec.h, so they come back out unchanged as long as the
// engine text is turned back with the placeholders of the text it came from.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "codec/text_codec.h"

namespace orv {

// A box's text as the engine reads it: GBK with CR LF line ends, and the
// placeholders that stand for the characters outside GBK.
GbkText engineTextFromBox(const QString& text);

// An engine text as box text: placeholders restored, CR LF turned into "\n".
QString boxTextFromEngine(std::string_view gbk, const Placeholders& placeholders = {});

// An engine text as UTF-8 with "\n" line ends, appended to `out`. Safe on any
// thread (the step a conversion worker does before a piece reaches Qt).
void appendEngineTextAsUtf8(std::string_view gbk, const Placeholders& placeholders,
                            std::string& out);

}  // namespace orv
