// "结果保存为文本文件(&G)...": the text the result box shows, as it is, into a
// file the user names.
#pragma once

#include <QByteArray>
#include <QString>

#include "dialogs/small_dialogs.h"

namespace orv {

// "Orvalis." followed by the extension of the dropped file's name, or
// "Orvalis.txt" when no file was dropped or its name has no extension.
QString proposedExportName(const QString& droppedPath);

// The file's bytes: UTF-8 without a byte-order mark, every line ending in
// CR LF as in the result box; characters outside GBK as they are.
QByteArray textExportBytes(const QString& resultText);

// Replaces the file at `path` with the export of `resultText` in one step;
// false when it cannot be written (the old file then stays).
bool writeTextExport(const QString& path, const QString& resultText);

// The command: "没有转换结果!\n墨河生" when the result is empty, otherwise the
// save-as chooser and the file.
void runTextExport(SmallDialogHost& host, const DialogServices& services);

}  // namespace orv
