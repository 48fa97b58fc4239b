#include "exports/unopened_document.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QWidget>
#include <optional>
#include <string>

#include "exports/export_prompts.h"
#include "platform/system/atomic_file.h"
#include "text/file_bytes.h"
#include "widgets/prompts.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// The desktop answers at once; a hung helper is taken for no answer.
constexpr int kQueryMilliseconds = 5000;

std::filesystem::path localPath(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return std::filesystem::path(
        std::string(name.constData(), static_cast<std::size_t>(name.size())));
}

}  // namespace

bool desktopCanOpen(const QString& path) {
    // The desktop's opener starts in the background and reports nothing when
    // it finds no program: the desktop is asked for one first.
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, type});
    if (!query.waitForFinished(kQueryMilliseconds)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

void offerUnopenedDocument(QWidget* parent, Prompts& prompts, const QString& path,
                           const std::function<QString(QWidget* parent)>& chooseFile) {
    const QString type = QFileInfo(path).suffix();
    const QString question =
        u"没有可以打开 .%1 文件的程序, 文档已保存在:\n%2\n\n要把它另存到别的地方吗?"_s.arg(type,
                                                                                           path);
    const QString caption = parent ? parent->window()->windowTitle() : u"澜星注式"_s;
    if (!prompts.askYesNo(question, caption)) return;
    const QString target = chooseFile(parent);
    if (target.isEmpty() || QFileInfo(target) == QFileInfo(path)) return;
    const std::optional<std::string> bytes = readFileBytes(localPath(path));
    if (!bytes || !replaceFileAtomically(localPath(target), *bytes))
        tellExport(prompts, parent, u"无法写入 %1, 文档仍在:\n%2"_s.arg(target, path));
}

}  // namespace orv
