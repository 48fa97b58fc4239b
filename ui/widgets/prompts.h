// How the dialog tells the user something or asks a yes/no question.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "text/reporter.h"

namespace orv {

class Prompts : public Reporter {
  public:
    // True for yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
};

// Modal message boxes over `parent`: an OK box for messages (no icon, as
// the texts carry their own signature line) and a question box with Yes
// and No.
class MessageBoxPrompts final : public Prompts {
  public:
    explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}

    void showMessage(std::string_view text, std::string_view caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace orv
