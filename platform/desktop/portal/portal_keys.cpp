#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/desktop/portal/portal_desktop.h"
#include "portal_request.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t kKeyboardDevice = 1;
// Kept until the user takes the permission back.
constexpr std::uint32_t kPersistUntilRevoked = 2;
// From this version SelectDevices takes persist_mode and restore_token.
constexpr std::uint32_t kRestoreVersion = 2;

int keysymOf(SimulatedKey key) {
    switch (key) {
        case SimulatedKey::control:
            return 0xffe3;  // Control_L
        case SimulatedKey::shift:
            return 0xffe1;  // Shift_L
        case SimulatedKey::alt:
            return 0xffe9;  // Alt_L
        case SimulatedKey::c:
            return 0x63;
        case SimulatedKey::v:
            return 0x76;
        case SimulatedKey::insert:
            return 0xff63;
    }
    return 0;
}

std::string readToken(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string token((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r'))
        token.pop_back();
    return token;
}

// The token lets any program of this user with the file skip the portal's
// question: the folder and file are the user's alone, and the file is
// replaced whole, never left half written.
bool writeToken(const std::filesystem::path& file, const std::string& token) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    ::chmod(file.parent_path().c_str(), 0700);
    const std::filesystem::path temporary = file.string() + ".new";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = token + '\n';
    const bool written =
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

class RemoteDesktopKeys final : public QObject, public PortalKeys {
  public:
    RemoteDesktopKeys(QDBusConnection bus, std::uint32_t version, std::filesystem::path tokenFile)
        : bus_(std::move(bus)), version_(version), tokenFile_(std::move(tokenFile)) {}
    ~RemoteDesktopKeys() override {
        if (session_.isEmpty()) return;
        bus_.send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), session_,
                                                 u"org.freedesktop.portal.Session"_s, u"Close"_s));
    }

    void start() override {
        if (state_ != PortalKeysState::idle) return;
        setState(PortalKeysState::asking);
        call(u"CreateSession"_s, {}, {{u"session_handle_token"_s, portalToken()}},
             [this](const QVariantMap& results) {
                 session_ = sessionHandleOf(results);
                 if (session_.isEmpty()) return setState(PortalKeysState::failed);
                 selectDevices();
             });
    }

    PortalKeysState state() const override { return state_; }
    void onStateChanged(std::function<void(PortalKeysState)> changed) override {
        changed_ = std::move(changed);
    }

    void press(SimulatedKey key) override { pending_.emplace_back(keysymOf(key), 1u); }
    void release(SimulatedKey key) override { pending_.emplace_back(keysymOf(key), 0u); }
    bool isHeld(SimulatedKey) override { return false; }

    // The portal handles the calls of one connection in the order sent.
    void flush() override {
        std::vector<std::pair<int, std::uint32_t>> keys = std::exchange(pending_, {});
        if (state_ != PortalKeysState::started) return;
        for (const auto& [keysym, keyState] : keys) {
            QDBusMessage notify = QDBusMessage::createMethodCall(
                QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                QString::fromLatin1(kRemoteDesktopInterface), u"NotifyKeyboardKeysym"_s);
            notify.setArguments(
                {QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap(), keysym, keyState});
            bus_.send(notify);
        }
    }

  private:
    void selectDevices() {
        QVariantMap options{{u"types"_s, kKeyboardDevice}};
        if (version_ >= kRestoreVersion) {
            options.insert(u"persist_mode"_s, kPersistUntilRevoked);
            const std::string token = readToken(tokenFile_);
            if (!token.empty()) options.insert(u"restore_token"_s, QString::fromStdString(token));
        }
        call(u"SelectDevices"_s, {QVariant::fromValue(QDBusObjectPath(session_))}, options,
             [this](const QVariantMap&) {
                 call(u"Start"_s, {QVariant::fromValue(QDBusObjectPath(session_)), QString()}, {},
                      [this](const QVariantMap& results) { started(results); });
             });
    }

    void started(const QVariantMap& results) {
        // A token is good for one restore: the new one replaces it, and
        // without one the old is of no more use.
        const QString token = results.value(u"restore_token"_s).toString();
        if (!token.isEmpty())
            writeToken(tokenFile_, token.toStdString());
        else
            ::unlink(tokenFile_.c_str());
        const bool keyboard = (results.value(u"devices"_s).toUInt() & kKeyboardDevice) != 0;
        setState(keyboard ? PortalKeysState::started : PortalKeysState::failed);
    }

    // Calls a step of the set-up; a refusal or failure ends it for good.
    void call(const QString& method, const QVariantList& arguments, const QVariantMap& options,
              std::function<void(const QVariantMap&)> next) {
        callPortal(
            bus_, QString::fromLatin1(kRemoteDesktopInterface), method, arguments, options,
            [this, next = std::move(next)](unsigned response, const QVariantMap& results) {
                if (response == kPortalSuccess) return next(results);
                setState(response == kPortalCancelled ? PortalKeysState::refused
                                                      : PortalKeysState::failed);
            },
            this);
    }

    void setState(PortalKeysState state) {
        state_ = state;
        if (changed_) changed_(state_);
    }

    QDBusConnection bus_;
    std::uint32_t version_;
    std::filesystem::path tokenFile_;
    PortalKeysState state_ = PortalKeysState::idle;
    QString session_;
    std::function<void(PortalKeysState)> changed_;
    std::vector<std::pair<int, std::uint32_t>> pending_;
};

class KnownOnlyWithKeys final : public WindowFinder {
  public:
    KnownOnlyWithKeys(std::unique_ptr<WindowFinder> finder, const PortalKeys& keys)
        : finder_(std::move(finder)), keys_(keys) {}

    std::optional<ForeignWindow> windowUnderPointer() override {
        if (keys_.state() == PortalKeysState::started) return finder_->windowUnderPointer();
        return ForeignWindow{1, {}, false};
    }
    bool activate(ForeignWindowId window) override {
        return keys_.state() != PortalKeysState::started || finder_->activate(window);
    }
    bool hasFocus(ForeignWindowId window) override {
        return keys_.state() != PortalKeysState::started || finder_->hasFocus(window);
    }

  private:
    std::unique_ptr<WindowFinder> finder_;
    const PortalKeys& keys_;
};

}  // namespace

std::unique_ptr<PortalKeys> makePortalKeys(QDBusConnection bus, std::uint32_t version,
                                           std::filesystem::path tokenFile) {
    registerPortalTypes();
    return std::make_unique<RemoteDesktopKeys>(std::move(bus), version, std::move(tokenFile));
}

std::unique_ptr<WindowFinder> knownOnlyWithKeys(std::unique_ptr<WindowFinder> finder,
                                                const PortalKeys& keys) {
    return std::make_unique<KnownOnlyWithKeys>(std::move(finder), keys);
}

}  // namespace orv
