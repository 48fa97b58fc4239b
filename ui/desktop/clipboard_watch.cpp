#include "desktop/clipboard_watch.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <thread>

#include "core/converter_core.h"
#include "main/main_dialog.h"
#include "main/result_stream.h"
#include "reading/conversion_flags.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/text_boxes.h"

namespace orv {

namespace {

// Window classes (WM_CLASS names) of the programs the replacement works in.
constexpr const char* kTextWindowClasses[] = {
    // Editors.
    "gedit",
    "org.gnome.TextEditor",
    "gnome-text-editor",
    "kate",
    "kwrite",
    "mousepad",
    "pluma",
    "xed",
    "leafpad",
    "featherpad",
    "geany",
    "code",
    "code-oss",
    "vscodium",
    "sublime_text",
    "emacs",
    "gvim",
    "notepadqq",
    "texstudio",
    "kile",
    "gummi",
    // Office programs and mail.
    "libreoffice",
    "soffice",
    "libreoffice-writer",
    "libreoffice-calc",
    "libreoffice-impress",
    "abiword",
    "gnumeric",
    "wps",
    "et",
    "wpp",
    "calligrawords",
    "thunderbird",
    "evolution",
    "Mail",
    "Navigator",
    // Browsers.
    "firefox",
    "firefox-esr",
    "chromium",
    "chromium-browser",
    "google-chrome",
    "brave-browser",
    "microsoft-edge",
    "vivaldi-stable",
    "opera",
    "epiphany",
    "org.gnome.Epiphany",
    "falkon",
    "konqueror",
    "qutebrowser",
    // Chat.
    "telegram-desktop",
    "TelegramDesktop",
    "discord",
    "slack",
    "element",
    "pidgin",
};

// Terminals copy and paste with Ctrl+Shift+C and Ctrl+Shift+V: Ctrl+C
// would stop the program running in them.
constexpr const char* kTerminalClasses[] = {
    "xterm",
    "uxterm",
    "gnome-terminal",
    "gnome-terminal-server",
    "konsole",
    "xfce4-terminal",
    "mate-terminal",
    "lxterminal",
    "qterminal",
    "terminator",
    "tilix",
    "alacritty",
    "kitty",
    "urxvt",
    "rxvt",
    "st",
    "st-256color",
    "sakura",
    "terminology",
    "guake",
    "yakuake",
    "tilda",
    "wezterm",
    "foot",
    "org.gnome.Console",
    "kgx",
    "deepin-terminal",
    "cool-retro-term",
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <std::size_t N>
bool listed(const char* const (&list)[N], const std::vector<std::string>& names) {
    for (const std::string& name : names)
        for (const char* entry : list)
            if (sameName(name, entry)) return true;
    return false;
}

QColor qColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

PasteKeys pasteKeysFor(const std::vector<std::string>& classNames) {
    if (listed(kTerminalClasses, classNames)) return PasteKeys::controlShift;
    if (listed(kTextWindowClasses, classNames)) return PasteKeys::control;
    return PasteKeys::none;
}

ClipboardWatch::ClipboardWatch(MainDialog& dialog, ConverterCore& core,
                               ReplacementServices services)
    : dialog_(dialog), core_(core), services_(services) {
    clearTimer_.setSingleShot(true);
    clearTimer_.setInterval(kClearDelayMs);
    connect(&clearTimer_, &QTimer::timeout, this, [this] {
        // Emptied only while it still holds the program's text: what the
        // user copied meanwhile is theirs.
        if (services_.clipboard->holdsOwnText()) services_.clipboard->clear();
    });
    copyWait_.setSingleShot(true);
    copyWait_.setInterval(kCopyWaitMs);
    connect(&copyWait_, &QTimer::timeout, this, [this] {
        // Nothing was copied (no selection): a text the user copies later
        // is not pasted into that window.
        forgetTarget();
        captureOnly_ = false;
    });
}

ClipboardWatch::~ClipboardWatch() {
    if (watching_) services_.clipboard->watch({});
}

void ClipboardWatch::start() {
    if (watching_) return;
    watching_ = true;
    services_.clipboard->watch([this] { clipboardChanged(); });
    clipboardChanged();  // what is on the clipboard already
}

void ClipboardWatch::stop() {
    if (!watching_) return;
    watching_ = false;
    services_.clipboard->watch({});
    copyWait_.stop();
}

std::optional<ForeignWindowId> ClipboardWatch::targetWindow() const {
    if (!target_) return std::nullopt;
    return target_->id;
}

void ClipboardWatch::forgetTarget() {
    target_.reset();
    copyWait_.stop();
}

void ClipboardWatch::clipboardChanged() {
    // The program's own text: nothing to do but take the next change.
    if (!acceptClipboardChange_) {
        acceptClipboardChange_ = true;
        return;
    }
    // Reading the clipboard lets events through; a change meanwhile is
    // looked at once this one is done.
    if (handling_) {
        changedAgain_ = true;
        return;
    }
    handling_ = true;
    do {
        changedAgain_ = false;
        const std::optional<std::string> text = services_.clipboard->text();
        if (!text) continue;
        copyWait_.stop();
        // A conversion of the text the box held before would go on filling
        // the result box under this text's result.
        dialog_.stopConversion();
        dialog_.setInputText(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
        if (captureOnly_) {
            captureOnly_ = false;
            Q_EMIT clipboardTextHandled();
            continue;
        }
        convertAndPasteBack();
    } while (changedAgain_ && watching_);
    handling_ = false;
}

void ClipboardWatch::convertAndPasteBack() {
    const std::uint32_t flags = core_.lastFlags();
    GbkText input = engineTextFromBox(dialog_.inputText());
    runner_.reset();  // an older text's conversion is of no use now
    if (input.bytes.size() >= dialog_.backgroundThreshold()) {
        startBackground(std::move(input), flags);
        return;
    }
    const bool keep = (flags & flag::markPolyphones) != 0;
    WholeResult result(input.placeholders, keep);
    ConvertOptions options;
    options.threads = 1;
    options.keepPolyphoneChars = keep;
    core_.convertStream(input.bytes, flags, options, result);
    PolyphoneHighlighter& highlighter = dialog_.resultBox()->highlighter();
    highlighter.clearCharacters();
    highlighter.setCharacters(result.polyphones());
    finishConversion(input, result.text(), flags);
}

void ClipboardWatch::startBackground(GbkText input, std::uint32_t flags) {
    BackgroundConversion::Request request;
    request.job = core_.job();
    request.input = std::move(input);
    request.flags = flags;
    request.threads = defaultConversionThreads();
    request.keepPolyphones = (flags & flag::markPolyphones) != 0;
    backgroundText_.clear();
    dialog_.resultBox()->highlighter().clearCharacters();
    dialogConversionsAtStart_ = dialog_.conversionsAsked();
    runner_.start(std::move(request));
}

void ClipboardWatch::pumpBackground(BackgroundConversion&, BackgroundConversion::Ready ready) {
    for (const QString& piece : ready.pieces)
        backgroundText_ += piece;
    if (!ready.finished) return;
    std::unique_ptr<BackgroundConversion> conversion = runner_.release();
    conversion->join();
    if (!conversion->complete()) return;
    const std::uint32_t flags = conversion->flags();
    if (dialog_.conversionsAsked() != dialogConversionsAtStart_) {
        finishConversion(conversion->input(), std::move(backgroundText_), flags, false);
        return;
    }
    core_.setLastFlags(flags);
    if (flags & flag::segmentation)
        core_.setPreSegmentationText(conversion->session().preSegmentationText);
    dialog_.resultBox()->highlighter().setCharacters(conversion->polyphones());
    finishConversion(conversion->input(), std::move(backgroundText_), flags);
}

void ClipboardWatch::finishConversion(const GbkText& converted, QString result, std::uint32_t flags,
                                      bool showInBoxes) {
    const AppSettings& settings = core_.settings();
    if ((flags & (flag::hanziLeft | flag::readingLeft)) && !settings.kanaMode)
        result =
            boxTextFromEngine(settings.markFront) + result + boxTextFromEngine(settings.markEnd);
    if (showInBoxes) {
        // The input box shows the words the text was cut into.
        if (flags & flag::segmentation)
            dialog_.setInputText(boxTextFromEngine(converted.bytes, converted.placeholders));
        PolyphoneHighlighter& highlighter = dialog_.resultBox()->highlighter();
        highlighter.setColour(qColour(settings.duoYinZiColor));
        highlighter.setEnabled((flags & flag::markPolyphones) != 0);
        dialog_.setResultText(result);
    }
    pasteBack(result);
    Q_EMIT clipboardTextHandled();
}

void ClipboardWatch::pasteBack(const QString& result) {
    if (!target_) return;
    const Target target = *target_;
    forgetTarget();
    if (!services_.windows->activate(target.id)) return;  // closed meanwhile
    acceptClipboardChange_ = false;
    const QByteArray utf8 = result.toUtf8();
    if (!services_.clipboard->setText(
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) {
        // Another program kept the clipboard: pasting would put its text
        // in place of the selection.
        acceptClipboardChange_ = true;
        return;
    }
    std::vector<SimulatedKey> modifiers = {SimulatedKey::control};
    if (target.keys == PasteKeys::controlShift) modifiers.push_back(SimulatedKey::shift);
    simulateChord(*services_.keys, modifiers, SimulatedKey::v);
    clearTimer_.start();
}

bool ClipboardWatch::isOwnWindow(const ForeignWindow& window) const {
    if (window.ownProcess) return true;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->testAttribute(Qt::WA_WState_Created) &&
            static_cast<ForeignWindowId>(widget->winId()) == window.id)
            return true;
    return false;
}

void ClipboardWatch::hotkeyPressed(bool captureOnly) {
    // Pressed while a clipboard text is being read: its paste-back keeps
    // its window, this press follows.
    if (handling_) {
        QTimer::singleShot(0, this, [this, captureOnly] { hotkeyPressed(captureOnly); });
        return;
    }
    forgetTarget();
    const std::optional<ForeignWindow> window = services_.windows->windowUnderPointer();
    if (!window || isOwnWindow(*window)) return;
    const PasteKeys keys = pasteKeysFor(window->classNames);
    if (keys == PasteKeys::none) return;
    if (!services_.windows->activate(window->id)) return;
    target_ = Target{window->id, keys};
    KeySimulator& simulator = *services_.keys;
    // The hotkey's own modifiers would turn Ctrl+C into another command
    // (Ctrl+Alt+C, Ctrl+Shift+C opens a browser's inspector).
    for (SimulatedKey held : {SimulatedKey::alt, SimulatedKey::shift})
        if (simulator.isHeld(held)) simulator.release(held);
    std::vector<SimulatedKey> modifiers = {SimulatedKey::control};
    if (keys == PasteKeys::controlShift) modifiers.push_back(SimulatedKey::shift);
    simulateChord(simulator, modifiers, SimulatedKey::c);
    captureOnly_ = captureOnly;
    copyWait_.start();
}

}  // namespace orv
