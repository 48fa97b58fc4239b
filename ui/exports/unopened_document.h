// A document handed to the desktop to open where no program of the desktop
// opens its kind of file: the user learns where it is and may keep a copy
// where they choose, instead of seeing nothing happen.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace orv {

class Prompts;

// Whether the desktop names a program for files of `path`'s type (by the
// file's name and contents, as the desktop's own "open" would). False when
// the desktop cannot be asked.
bool desktopCanOpen(const QString& path);

// Tells the user that no program opens `path`, where it is, and asks
// whether to save it elsewhere; on yes `chooseFile` names the copy (empty:
// cancelled), which replaces any file there whole or not at all. A copy
// that cannot be written is reported.
void offerUnopenedDocument(QWidget* parent, Prompts& prompts, const QString& path,
                           const std::function<QString(QWidget* parent)>& chooseFile);

}  // namespace orv
