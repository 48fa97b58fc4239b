#include "exports/text_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "codec/line_ends.h"
#include "platform/system/atomic_file.h"

namespace orv {

QString proposedExportName(const QString& droppedPath) {
    // Only the file's own name counts: a full stop in a folder name would
    // otherwise propose a path into another folder.
    const QString name = QFileInfo(droppedPath).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot + 1 == name.size()) return QStringLiteral("Orvalis.txt");
    return QStringLiteral("Orvalis.") + name.mid(dot + 1);
}

QByteArray textExportBytes(const QString& resultText) {
    QString text = resultText;
    // A rich text box separates its paragraphs with U+2029.
    text.replace(QChar::ParagraphSeparator, u'\n');
    const QByteArray utf8 = text.toUtf8();
    const std::string crLf = toCrLf(std::string_view(utf8.constData(), utf8.size()));
    return QByteArray(crLf.data(), static_cast<qsizetype>(crLf.size()));
}

bool writeTextExport(const QString& path, const QString& resultText) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray bytes = textExportBytes(resultText);
    return static_cast<bool>(
        replaceFileAtomically(std::string(name.constData(), std::size_t(name.size())),
                              std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

void runTextExport(SmallDialogHost& host, const DialogServices& services) {
    const QString text = host.resultText();
    if (text.isEmpty()) {
        tell(*services.messages,
             QCoreApplication::translate("TextExport", "没有转换结果!\n墨河生"));
        return;
    }
    const QString path =
        services.chooseSaveFile(host.window(), proposedExportName(host.droppedFilePath()));
    if (path.isEmpty()) return;
    if (!writeTextExport(path, text))
        tell(*services.messages,
             QCoreApplication::translate("TextExport", "无法写入文件:\n%1").arg(path));
}

}  // namespace orv
