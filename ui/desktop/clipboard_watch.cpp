#include "desktop/clipboard_watch.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>
#include <algorithm>
#include <thread>

#include "core/converter_core.h"
#include "main/main_dialog.h"
#include "main/result_stream.h"
#include "reading/conversion_flags.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/settings_colour.h"
#include "widgets/text_boxes.h"

namespace orv {

using namespace Qt::StringLiterals;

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

// Terminals where Ctrl+Shift+C and Ctrl+Shift+V copy and paste.
constexpr const char* kTerminalClasses[] = {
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

// Terminals without a copy key that is safe to send: in the xterm family
// Ctrl+Shift+C reaches the running command as an interrupt. They paste the
// selection (PRIMARY) with Shift+Insert.
constexpr const char* kSelectionTerminalClasses[] = {
    "xterm", "uxterm", "urxvt", "rxvt", "urxvt-unicode", "rxvt-unicode", "aterm", "eterm",
};

// The line end a text ends with ("\r\n", "\n" or none).
QString trailingLineEnd(const QString& text) {
    if (text.endsWith(u"\r\n"_s)) return u"\r\n"_s;
    if (text.endsWith(u'\n')) return u"\n"_s;
    return {};
}

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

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

}  // namespace

PasteKeys pasteKeysFor(const std::vector<std::string>& classNames) {
    if (listed(kSelectionTerminalClasses, classNames)) return PasteKeys::primary;
    if (listed(kTerminalClasses, classNames)) return PasteKeys::controlShift;
    if (listed(kTextWindowClasses, classNames)) return PasteKeys::control;
    return PasteKeys::none;
}

ClipboardWatch::ClipboardWatch(MainDialog& dialog, ConverterCore& core,
                               ReplacementServices services)
    : dialog_(dialog), core_(core), services_(services) {
    offerTimer_.setInterval(50);
    connect(&offerTimer_, &QTimer::timeout, this, &ClipboardWatch::checkOffer);
    copyWait_.setSingleShot(true);
    copyWait_.setInterval(kCopyWaitMs);
    connect(&copyWait_, &QTimer::timeout, this, [this] {
        // Nothing was copied (no selection): a text the user copies later
        // is not pasted into that window, and the user's clipboard was
        // never changed.
        forgetTarget();
        captureOnly_ = false;
    });
}

ClipboardWatch::~ClipboardWatch() {
    if (watching_ || watchingOnce_) services_.clipboard->watch({});
}

void ClipboardWatch::start() {
    if (watching_) return;
    watching_ = true;
    watchingOnce_ = false;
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
    if (watchingOnce_ && !watching_) services_.clipboard->watch({});
    watchingOnce_ = false;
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
        if (const std::optional<std::string> text = services_.clipboard->text())
            takeIn(*text, target_.has_value() || captureOnly_);
    } while (changedAgain_ && (watching_ || watchingOnce_));
    handling_ = false;
}

void ClipboardWatch::takeIn(const std::string& text, bool asked) {
    // An empty clipboard (a compositor announcing ours gone) or the same
    // text announced again is no new input; a text the hotkey asked for
    // always is.
    if (text.empty()) return;
    if (!asked && lastText_ == text) return;
    lastText_ = text;
    copyWait_.stop();
    // A conversion of the text the box held before would go on filling
    // the result box under this text's result.
    dialog_.stopConversion();
    const QString loaded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    selectionLineEnd_ = trailingLineEnd(loaded);
    dialog_.setInputText(loaded);
    if (captureOnly_) {
        captureOnly_ = false;
        if (watchingOnce_ && !watching_) services_.clipboard->watch({});
        watchingOnce_ = false;
        // The copy only served to read the selection.
        if (offer_.restoreClipboard) services_.clipboard->restoreContent();
        offer_ = Offer{};
        Q_EMIT clipboardTextHandled();
        return;
    }
    convertAndPasteBack();
}

void ClipboardWatch::convertAndPasteBack() {
    const std::uint32_t flags = core_.lastFlags();
    GbkText input = engineTextFromBox(dialog_.inputText());
    // The line end a selection ends with goes back after the result as it
    // was, not inside the sentence marks.
    resultLineEnd_.clear();
    if (target_ && !selectionLineEnd_.isEmpty()) {
        while (!input.bytes.empty() && (input.bytes.back() == '\n' || input.bytes.back() == '\r'))
            input.bytes.pop_back();
        resultLineEnd_ = selectionLineEnd_;
    }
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
    result += resultLineEnd_;
    if (showInBoxes) {
        // The input box shows the words the text was cut into.
        if (flags & flag::segmentation)
            dialog_.setInputText(boxTextFromEngine(converted.bytes, converted.placeholders));
        PolyphoneHighlighter& highlighter = dialog_.resultBox()->highlighter();
        highlighter.setColour(toQColor(settings.duoYinZiColor));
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
    if (!services_.windows->activate(target.id)) {  // closed meanwhile
        endOffer();
        return;
    }
    const QByteArray utf8 = result.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    KeySimulator& keys = *services_.keys;
    if (target.keys == PasteKeys::primary) {
        if (!services_.clipboard->offerSelection(text)) return;
        // Shift+Insert with the hotkey's Ctrl still held is another
        // command.
        for (SimulatedKey held : {SimulatedKey::control, SimulatedKey::alt})
            if (keys.isHeld(held)) keys.release(held);
        simulateChord(keys, {SimulatedKey::shift}, SimulatedKey::insert);
        offer_ = Offer{target.id, false, 0, nowMs(), nowMs()};
        offerTimer_.start();
        return;
    }
    acceptClipboardChange_ = false;
    lastText_ = std::string(text);
    if (!services_.clipboard->setText(text)) {
        // Another program kept the clipboard: pasting would put its text
        // in place of the selection.
        acceptClipboardChange_ = true;
        endOffer();
        return;
    }
    std::vector<SimulatedKey> modifiers = {SimulatedKey::control};
    if (target.keys == PasteKeys::controlShift) modifiers.push_back(SimulatedKey::shift);
    acceptClipboardChange_ = true;  // its notification has come, or nobody listens now
    simulateChord(keys, modifiers, SimulatedKey::v);
    offer_ = Offer{target.id, true, 0, nowMs(), nowMs()};
    offerTimer_.start();
}

void ClipboardWatch::checkOffer() {
    const qint64 now = nowMs();
    const int requests = services_.clipboard->ownTextRequests();
    if (requests != offer_.requests) {
        offer_.requests = requests;
        offer_.quietSince = now;
    }
    const bool taken = requests > 0 && now - offer_.quietSince >= kTakenQuietMs &&
                       services_.windows->hasFocus(offer_.window);
    if (taken || now - offer_.started >= kOfferLimitMs) endOffer();
}

void ClipboardWatch::endOffer() {
    const bool wasPending = offerTimer_.isActive();
    offerTimer_.stop();
    if (!wasPending && !offer_.restoreClipboard) return;
    // Put back only while it still holds the program's text: what the user
    // copied meanwhile is theirs.
    if (offer_.restoreClipboard && services_.clipboard->holdsOwnText())
        services_.clipboard->restoreContent();
    offer_ = Offer{};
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
    endOffer();
    const std::optional<ForeignWindow> window = services_.windows->windowUnderPointer();
    if (!window || isOwnWindow(*window)) return;
    const PasteKeys keys = pasteKeysFor(window->classNames);
    if (keys == PasteKeys::none || keys == PasteKeys::primary) {
        // Nothing is sent to copy: the selection is read where it is.
        if (!services_.selection) return;
        const std::optional<std::string> selected = services_.selection->selectedText();
        if (!selected) return;
        if (keys == PasteKeys::primary) {
            if (!services_.windows->activate(window->id)) return;
            target_ = Target{window->id, keys};
        }
        captureOnly_ = captureOnly;
        takeIn(*selected, true);
        return;
    }
    if (!services_.windows->activate(window->id)) return;
    target_ = Target{window->id, keys};
    // The copy replaces what the user has on the clipboard: it comes back
    // once the result has been pasted.
    offer_ = Offer{};
    services_.clipboard->keepContent();
    offer_.restoreClipboard = true;
    KeySimulator& simulator = *services_.keys;
    // The hotkey's own modifiers would turn Ctrl+C into another command
    // (Ctrl+Alt+C, Ctrl+Shift+C opens a browser's inspector).
    for (SimulatedKey held : {SimulatedKey::alt, SimulatedKey::shift})
        if (simulator.isHeld(held)) simulator.release(held);
    std::vector<SimulatedKey> modifiers = {SimulatedKey::control};
    if (keys == PasteKeys::controlShift) modifiers.push_back(SimulatedKey::shift);
    if (!watching_ && !watchingOnce_) {
        // A command asked for it with the check box off: the copied text is
        // watched for once.
        watchingOnce_ = true;
        services_.clipboard->watch([this] { clipboardChanged(); });
    }
    simulateChord(simulator, modifiers, SimulatedKey::c);
    captureOnly_ = captureOnly;
    copyWait_.start();
}

}  // namespace orv
