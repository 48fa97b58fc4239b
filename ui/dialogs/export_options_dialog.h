// "导出选项": the fonts, sizes, ruby alignment, colours and switches of the
// exports, shown before each of them. "确定" stores the choices in the
// settings' ExportOptions and writes section "MSWORD" at once; "退出"
// changes nothing and cancels the export.
#pragma once

#include <QDialog>
#include <QStringList>

#include "settings/app_settings.h"
#include "settings/settings_file.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace orv {

class ColorPickerCombo;

class ExportOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // The controls start from settings.exportOptions; `settings` and `file`
    // must outlive the dialog. The colour lists are hidden, "加入空格" is
    // shown, "快速导出" hidden until the caller says otherwise.
    ExportOptionsDialog(AppSettings& settings, SettingsFile& file, QWidget* parent = nullptr);

    // Which controls an export shows.
    void setColoursShown(bool shown);
    void setAddSpaceShown(bool shown);
    void setFastExportShown(bool shown);
    enum class Purpose { html, word, wps };
    // The switches of one export: HTML shows the colours only, Word all
    // three, WPS "加入空格" only.
    void showFor(Purpose purpose);

    // The values "确定" stores: the texts of the font fields (GBK, at most
    // 127 bytes), the size fields read as numbers (0 when they are none),
    // the alignment entry (0 when the field holds a typed text), the
    // colours (the stored ones while the lists are hidden) and the check
    // marks.
    ExportOptions chosenOptions() const;

    // The font lists' entries from the installed families, in their order,
    // each by the name a document can use (a family the font system lists
    // once per foundry, "C059 [urw]", is "C059"): a name is left out when an entry already listed
    // begins with it (letters compared without case), and so is a name GBK cannot hold, which the
    // settings file could not store.
    static QStringList fontListEntries(const QStringList& families);

    QComboBox* hanziFont() const { return hanziFont_; }
    QComboBox* readingFont() const { return readingFont_; }
    QComboBox* hanziSize() const { return hanziSize_; }
    QComboBox* readingSize() const { return readingSize_; }
    QComboBox* alignment() const { return alignment_; }
    ColorPickerCombo* hanziColour() const { return hanziColour_; }
    ColorPickerCombo* readingColour() const { return readingColour_; }
    QCheckBox* addSpace() const { return addSpace_; }
    QCheckBox* fastExport() const { return fastExport_; }

  public Q_SLOTS:
    void accept() override;

  private:
    AppSettings& settings_;
    SettingsFile& file_;
    bool coloursShown_ = false;
    QComboBox* hanziFont_;
    QComboBox* readingFont_;
    QComboBox* hanziSize_;
    QComboBox* readingSize_;
    QComboBox* alignment_;
    ColorPickerCombo* hanziColour_;
    ColorPickerCombo* readingColour_;
    QLabel* hanziColourLabel_;
    QLabel* readingColourLabel_;
    QCheckBox* addSpace_;
    QCheckBox* fastExport_;
};

// Runs the dialog modally for `purpose` over `parent`; true when the user
// pressed "确定" (the choices are then stored and written).
bool runExportOptions(QWidget* parent, AppSettings& settings, SettingsFile& file,
                      ExportOptionsDialog::Purpose purpose);

}  // namespace orv
