#include "dialogs/about_dialog.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {

const QColor textColour(0x00, 0xFF, 0x7D);
// The text keeps clear of the box's left and right edges.
constexpr int kSideMargin = 12;

}  // namespace

AboutScroller::AboutScroller(QWidget* parent) : QWidget(parent), lines_(aboutLines()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setInterval(stepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

QStringList AboutScroller::aboutLines() {
    QStringList lines;
    lines << QStringLiteral("澜星注式  Orvalis");
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        lines << QCoreApplication::translate("AboutDialog", "版本 %1").arg(version);
    lines << QString() << QCoreApplication::translate("AboutDialog", "为汉字注音：拼音、注音符号、")
          << QCoreApplication::translate("AboutDialog", "澜星注式、五笔86/98编码") << QString()
          << QCoreApplication::translate("AboutDialog", "数据来源：")
          << QStringLiteral("Unicode Unihan (Unicode, Inc.)")
          << QStringLiteral("pinyin-pro (zh-lx), MIT") << QStringLiteral("@pinyin-pro/data, ISC")
          << QStringLiteral("pinyin (hotoo), MIT") << QStringLiteral("OpenCC (BYVoid), Apache-2.0")
          << QStringLiteral("CPP / g2pM (Kakao Brain), Apache-2.0") << QString()
          << QCoreApplication::translate("AboutDialog", "左键单击：暂停/继续")
          << QCoreApplication::translate("AboutDialog", "右键单击：重新开始") << QString()
          << QCoreApplication::translate("AboutDialog", "墨河生");
    if (lines.size() > maxLines) lines.resize(maxLines);
    return lines;
}

void AboutScroller::advance() {
    --offset_;
    if (offset_ < -lineHeight * static_cast<int>(lines_.size())) offset_ = height() - 50;
    update();
}

void AboutScroller::togglePause() {
    paused_ = !paused_;
    if (paused_)
        timer_.stop();
    else if (isVisible())
        timer_.start();
}

void AboutScroller::rebuildLines() {
    lines_ = aboutLines();
    update();
}

void AboutScroller::showSingleLine(const QString& line) {
    lines_ = QStringList{line};
    update();
}

void AboutScroller::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(textColour);
    for (int i = 0; i < lines_.size(); ++i) {
        const int top = offset_ + lineHeight * i;
        if (top + lineHeight < 0 || top > height()) continue;
        painter.drawText(QRect(kSideMargin, top, width() - 2 * kSideMargin, lineHeight),
                         Qt::AlignLeft | Qt::AlignTop, lines_[i]);
    }
}

void AboutScroller::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        offset_ = height() - 100;
    }
    if (!paused_) timer_.start();
}

void AboutScroller::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void AboutScroller::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        togglePause();
    else if (event->button() == Qt::RightButton)
        rebuildLines();
    else
        QWidget::mousePressEvent(event);
}

void AboutScroller::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // Held while the text is swapped, then running again.
        timer_.stop();
        showSingleLine(QCoreApplication::translate("AboutDialog", "谢谢使用澜星注式!"));
        paused_ = false;
        if (isVisible()) timer_.start();
    } else if (event->button() == Qt::LeftButton) {
        // The second press of a double click toggles like a click.
        togglePause();
    }
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("AboutDialog", "关于澜星注式"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroller_ = new AboutScroller(this);
    layout->addWidget(scroller_);
    setFixedSize(360, 240);
}

void runAbout(SmallDialogHost& host) {
    AboutDialog dialog(host.window());
    dialog.exec();
}

}  // namespace orv
