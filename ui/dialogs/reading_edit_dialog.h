// The dialog "编辑当前汉字拼音": the user composes another reading for one
// character of the result from an initial, a final and a tone. Resting the
// mouse on (or clicking, or tabbing to) one of the three boxes opens the list
// of what may go in it under the boxes; choosing an entry puts it in the box.
#pragma once

#include <QDialog>
#include <QString>
#include <map>

#include "main/control_map.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace orv {

// A reading split as the dialog shows it: the initial (b p m f d t n l g k h
// j q x z c s r y w, with an h after z, c or s), the tone (a digit 1 to 6,
// which ends the reading) and every other letter in the final.
struct ReadingParts {
    QString initial;
    QString finalPart;
    QString tone;
};
ReadingParts splitReading(const QString& reading);

class ReadingEditDialog final : public QDialog {
    Q_OBJECT
  public:
    // `character` is shown in red at `fontSize` pixels; `startReading` (tone
    // number form) fills the three boxes.
    ReadingEditDialog(const QString& character, const QString& startReading, int fontSize,
                      QWidget* parent = nullptr);

    // After OK: initial, final and tone joined as the boxes hold them.
    const QString& reading() const { return reading_; }

    // The controls by their numbers: 1056 the character, 1057 / 1060 / 1061
    // the initial, final and tone boxes, 1066 / 1064 / 1063 their lists,
    // 1065 the group, 1 and 2 the buttons.
    QWidget* control(int id) const;

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showListFor(int boxId);
    void choose(int boxId, const QString& text);

    ControlMap controls_;
    QLabel* initialBox_ = nullptr;
    QLabel* finalBox_ = nullptr;
    QLabel* toneBox_ = nullptr;
    QListWidget* initials_ = nullptr;
    QListWidget* finals_ = nullptr;
    QListWidget* tones_ = nullptr;
    QString reading_;
};

}  // namespace orv
