// Edit fields whose text must meet a rule before a dialog takes it: an
// integer in a range, checked when the dialog's OK is pressed, and texts
// that must fit a GBK field of the settings file, refused while typed.
#pragma once

#include <QLineEdit>
#include <QValidator>
#include <cstddef>
#include <optional>

#include "dialogs/small_dialogs.h"

namespace orv {

class IntField : public QLineEdit {
  public:
    IntField(int minimum, int maximum, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void setValue(int value);

    enum class Check { valid, notANumber, outOfRange };
    // Blanks around the number are allowed, nothing else besides one sign.
    static Check check(const QString& text, int minimum, int maximum, int* value = nullptr);
    // The message for a failed check.
    QString message(Check failure) const;

    // The value when the text is an integer within the range. Otherwise the
    // user is told why, and the field takes the focus with its text selected.
    std::optional<int> checkedValue(Reporter& messages);

  private:
    int minimum_;
    int maximum_;
};

// Accepts texts whose every character has a GBK code and whose GBK form
// holds at most `maxBytes` bytes; a key stroke or paste that breaks either
// rule is not taken.
class GbkTextValidator : public QValidator {
  public:
    GbkTextValidator(std::size_t maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& position) const override;

  private:
    std::size_t maxBytes_;
};

}  // namespace orv
