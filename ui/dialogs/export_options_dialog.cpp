#include "dialogs/export_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/small_dialogs.h"
#include "ruby/ruby_page.h"
#include "settings/point_size.h"
#include "settings/settings_writers.h"
#include "widgets/color_picker_combo.h"
#include "widgets/int_field.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

namespace {

constexpr std::size_t kFontNameBytes = field_size::fontName - 1;

const QStringList& sizeEntries() {
    static const QStringList sizes = {u"4"_s,  u"5"_s,    u"6"_s,  u"7"_s,  u"8"_s,  u"9"_s,
                                      u"10"_s, u"10.5"_s, u"11"_s, u"12"_s, u"14"_s, u"16"_s,
                                      u"18"_s, u"20"_s,   u"22"_s, u"24"_s, u"26"_s, u"28"_s,
                                      u"36"_s, u"48"_s,   u"72"_s};
    return sizes;
}

// An editable drop-down list: any text may be typed, nothing typed is added
// to the list, and nothing is completed into the field while typing.
QComboBox* editableList(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

QString sizeText(float size) {
    return QString::fromStdString(pointSizeText(size));
}

// A typed size no document can hold, or no number, is the default's, as the
// settings file's is.
float sizeFrom(const QComboBox* box, float fallback) {
    return pointSizeOr(box->currentText().toStdString(), fallback);
}

std::string fontNameFrom(const QComboBox* box) {
    return fitField(toGbk(box->currentText()), field_size::fontName);
}

}  // namespace

QStringList ExportOptionsDialog::fontListEntries(const QStringList& families) {
    QStringList entries;
    for (QString name : families) {
        // A family that several foundries make is listed by the font system
        // once per foundry ("C059 [urw]"); documents know it by its name.
        if (name.endsWith(u']') && name.contains(u" ["_s))
            name = name.left(name.lastIndexOf(u" ["_s)).trimmed();
        if (name.isEmpty() || !fitsGbk(name) || toGbk(name).size() > kFontNameBytes) continue;
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const QString& e) {
            return e.startsWith(name, Qt::CaseInsensitive);
        });
        if (!listed) entries.push_back(name);
    }
    return entries;
}

ExportOptionsDialog::ExportOptionsDialog(AppSettings& settings, SettingsFile& file, QWidget* parent)
    : QDialog(parent), settings_(settings), file_(file) {
    setWindowTitle(QCoreApplication::translate("ExportOptionsDialog", "导出选项"));
    const ExportOptions& options = settings.exportOptions;

    hanziFont_ = editableList(this);
    readingFont_ = editableList(this);
    const QStringList fonts = fontListEntries(QFontDatabase::families());
    for (QComboBox* box : {hanziFont_, readingFont_}) {
        box->addItems(fonts);
        // Suggestions in a list under the field, taken only when picked.
        auto* completer = new QCompleter(box->model(), box);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        box->setCompleter(completer);
        box->lineEdit()->setValidator(new GbkTextValidator(kFontNameBytes, box));
        box->setMinimumContentsLength(16);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // Shown even when no installed font has the name.
    hanziFont_->setEditText(fromGbk(options.fontNameHz));
    readingFont_->setEditText(fromGbk(options.fontNamePy));

    hanziSize_ = editableList(this);
    readingSize_ = editableList(this);
    for (QComboBox* box : {hanziSize_, readingSize_})
        box->addItems(sizeEntries());
    hanziSize_->setEditText(sizeText(options.fontSizeHz));
    readingSize_->setEditText(sizeText(options.fontSizePy));

    alignment_ = editableList(this);
    alignment_->addItems({QCoreApplication::translate("ExportOptionsDialog", "居中"), u"0-1-0"_s,
                          u"1-2-1"_s, QCoreApplication::translate("ExportOptionsDialog", "左对齐"),
                          QCoreApplication::translate("ExportOptionsDialog", "右对齐")});
    alignment_->setCurrentIndex(
        options.alignMode >= 0 && options.alignMode < alignment_->count() ? options.alignMode : -1);

    // The lists open on the stored colours, so that confirming the dialog
    // keeps them.
    hanziColour_ = new ColorPickerCombo(this);
    readingColour_ = new ColorPickerCombo(this);
    hanziColour_->selectColour(options.colorHz);
    readingColour_->selectColour(options.colorPy);

    addSpace_ = new QCheckBox(QCoreApplication::translate("ExportOptionsDialog", "加入空格"), this);
    fastExport_ =
        new QCheckBox(QCoreApplication::translate("ExportOptionsDialog", "快速导出"), this);
    addSpace_->setChecked(options.addSpace != 0);
    fastExport_->setChecked(options.fastExport != 0);

    auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    hanziColourLabel_ =
        label(QCoreApplication::translate("ExportOptionsDialog", "汉字颜色(&H)"), hanziColour_);
    readingColourLabel_ =
        label(QCoreApplication::translate("ExportOptionsDialog", "拼音颜色(&P)"), readingColour_);

    auto* grid = new QGridLayout;
    grid->addWidget(
        label(QCoreApplication::translate("ExportOptionsDialog", "汉字字体(&F)"), hanziFont_), 0,
        0);
    grid->addWidget(hanziFont_, 0, 1);
    grid->addWidget(
        label(QCoreApplication::translate("ExportOptionsDialog", "汉字字号(&A)"), hanziSize_), 0,
        2);
    grid->addWidget(hanziSize_, 0, 3);
    grid->addWidget(
        label(QCoreApplication::translate("ExportOptionsDialog", "拼音字体(&G)"), readingFont_), 1,
        0);
    grid->addWidget(readingFont_, 1, 1);
    grid->addWidget(
        label(QCoreApplication::translate("ExportOptionsDialog", "拼音字号(&B)"), readingSize_), 1,
        2);
    grid->addWidget(readingSize_, 1, 3);
    grid->addWidget(
        label(QCoreApplication::translate("ExportOptionsDialog", "对齐方式(&L)"), alignment_), 2,
        0);
    grid->addWidget(alignment_, 2, 1);
    grid->addWidget(hanziColourLabel_, 3, 0);
    grid->addWidget(hanziColour_, 3, 1);
    grid->addWidget(readingColourLabel_, 3, 2);
    grid->addWidget(readingColour_, 3, 3);
    grid->addWidget(addSpace_, 4, 0, 1, 2);
    grid->addWidget(fastExport_, 4, 2, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(
        dialogButtonRow(*this, QCoreApplication::translate("ExportOptionsDialog", "退出")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setColoursShown(false);
    setAddSpaceShown(true);
    setFastExportShown(false);
}

void ExportOptionsDialog::setColoursShown(bool shown) {
    coloursShown_ = shown;
    for (QWidget* w : std::initializer_list<QWidget*>{hanziColour_, readingColour_,
                                                      hanziColourLabel_, readingColourLabel_})
        w->setVisible(shown);
}

void ExportOptionsDialog::setAddSpaceShown(bool shown) {
    addSpace_->setVisible(shown);
}

void ExportOptionsDialog::setFastExportShown(bool shown) {
    fastExport_->setVisible(shown);
}

void ExportOptionsDialog::showFor(Purpose purpose) {
    setColoursShown(purpose != Purpose::wps);
    setAddSpaceShown(purpose != Purpose::html);
    setFastExportShown(purpose == Purpose::word);
}

ExportOptions ExportOptionsDialog::chosenOptions() const {
    ExportOptions o = settings_.exportOptions;
    o.fontNameHz = fontNameFrom(hanziFont_);
    o.fontNamePy = fontNameFrom(readingFont_);
    o.fontSizeHz = sizeFrom(hanziSize_, ExportOptions{}.fontSizeHz);
    o.fontSizePy = sizeFrom(readingSize_, ExportOptions{}.fontSizePy);
    const int index = alignment_->currentIndex();
    o.alignMode =
        index >= 0 && alignment_->currentText() == alignment_->itemText(index) ? index : 0;
    if (coloursShown_) {
        o.colorHz = hanziColour_->currentColour();
        o.colorPy = readingColour_->currentColour();
    }
    o.addSpace = addSpace_->isChecked() ? 1 : 0;
    o.fastExport = fastExport_->isChecked() ? 1 : 0;
    return o;
}

void ExportOptionsDialog::accept() {
    writeExportOptions(file_, settings_, chosenOptions());
    QDialog::accept();
}

bool runExportOptions(QWidget* parent, AppSettings& settings, SettingsFile& file,
                      ExportOptionsDialog::Purpose purpose) {
    ExportOptionsDialog dialog(settings, file, parent);
    dialog.showFor(purpose);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace orv
