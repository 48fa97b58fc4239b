// What the page and document exports say and ask alike: their messages
// carry the dialog's title, they refuse a result that cannot be read back
// into rubies in the same words, they choose a file to save to the same
// way, and they offer to open what they wrote.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace orv {

class Prompts;

// Shows `text` with the title of `parent`'s window (the program's name
// when there is no parent).
void tellExport(Prompts& prompts, QWidget* parent, const QString& text);

// True when `flags` are no stacked layout with spaces, or ask for kana
// mode's three romaji lines; the reason has then been shown.
bool refusedAsNoRuby(std::uint32_t flags, bool kanaMode, Prompts& prompts, QWidget* parent);

// The save-as chooser proposing `proposedName`, adding `suffix` when none
// is typed and asking before an existing file is replaced; an empty text
// when cancelled.
QString chooseSaveFile(QWidget* parent, const QString& suffix, const QString& proposedName);

// "产生成功,要打开此文件吗?": true when the user wants the file opened.
bool wantsToOpen(Prompts& prompts, QWidget* parent);

}  // namespace orv
