#include "widgets/box_text.h"

#include <QByteArray>

namespace orv {

GbkText engineTextFromBox(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    GbkText gbk;
    gbk.bytes.reserve(static_cast<std::size_t>(utf8.size()) + utf8.size() / 16);
    appendUtf8AsGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), gbk,
                    {}, true);
    return gbk;
}

void appendEngineTextAsUtf8(std::string_view gbk, const Placeholders& placeholders,
                            std::string& out) {
    appendGbkAsUtf8(gbk, placeholders, true, out);
}

QString boxTextFromEngine(std::string_view gbk, const Placeholders& placeholders) {
    std::string utf8;
    utf8.reserve(gbk.size() + gbk.size() / 2);
    appendEngineTextAsUtf8(gbk, placeholders, utf8);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace orv
