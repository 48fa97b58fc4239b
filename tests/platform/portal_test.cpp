// The portal services against a recording portal on a session bus of the
// test's own (dbus-daemon, stopped by its process id): the calls and their
// arguments, the shortcut's presses, the restore token kept between starts
// and the user's refusal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <fstream>
#include <map>

#include "child_process.h"
#include "platform/desktop/portal/portal_desktop.h"
#include "temp_dir.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

// One call the portal received, its arguments demarshalled.
struct PortalCall {
    QString interface;
    QString method;
    QString path;
    QVariantList arguments;
};

QVariant plain(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return value;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() == u"a{sv}"_s) return qdbus_cast<QVariantMap>(argument);
    if (argument.currentSignature() == u"a(sa{sv})"_s)
        return QVariant::fromValue(qdbus_cast<PortalShortcuts>(argument));
    return value;
}

// What the fake answers: the interfaces' versions and, for RemoteDesktop's
// Start, the response code and the token it gives.
struct PortalScript {
    std::uint32_t shortcutsVersion = 1;
    std::uint32_t remoteVersion = 2;
    std::uint32_t deviceTypes = 7;
    unsigned startResponse = 0;
    QString restoreToken = u"token-1"_s;
};

// org.freedesktop.portal.Desktop with the methods the program uses. It
// lives on a thread of its own, so that a blocking call of the test's
// thread still gets its answer.
class FakePortal final : public QDBusVirtualObject {
  public:
    explicit FakePortal(PortalScript script) : script_(std::move(script)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        PortalScript script;
        {
            QMutexLocker lock(&mutex_);
            script = script_;
        }
        QVariantList arguments;
        for (const QVariant& argument : message.arguments())
            arguments.append(plain(argument));
        {
            QMutexLocker lock(&mutex_);
            calls_.push_back({message.interface(), message.member(), message.path(), arguments});
        }
        const QString method = message.member();
        if (method == u"Get"_s) return answerProperty(script, message, connection, arguments);
        if (method == u"NotifyKeyboardKeysym"_s || method == u"Close"_s) {
            connection.send(message.createReply());
            return true;
        }
        // Every other method is a request: its path now, its Response after.
        const QVariantMap options = arguments.last().toMap();
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = u"/org/freedesktop/portal/desktop/request/%1/%2"_s.arg(
            sender, options.value(u"handle_token"_s).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        unsigned response = 0;
        QVariantMap results;
        if (method == u"CreateSession"_s) {
            results.insert(u"session_handle"_s,
                           u"/org/freedesktop/portal/desktop/session/%1/%2"_s.arg(
                               sender, options.value(u"session_handle_token"_s).toString()));
        } else if (method == u"Start"_s) {
            response = script.startResponse;
            if (response == 0) {
                results.insert(u"devices"_s, 1u);
                if (!script.restoreToken.isEmpty())
                    results.insert(u"restore_token"_s, script.restoreToken);
            }
        }
        QDBusMessage answer = QDBusMessage::createTargetedSignal(
            message.service(), request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        answer.setArguments({response, results});
        connection.send(answer);
        return true;
    }

    void setScript(PortalScript script) {
        QMutexLocker lock(&mutex_);
        script_ = std::move(script);
    }

    std::vector<PortalCall> calls(const QString& method) const {
        QMutexLocker lock(&mutex_);
        std::vector<PortalCall> found;
        for (const PortalCall& call : calls_)
            if (call.method == method) found.push_back(call);
        return found;
    }

  private:
    bool answerProperty(const PortalScript& script, const QDBusMessage& message,
                        const QDBusConnection& connection, const QVariantList& arguments) {
        const QString interface = arguments.value(0).toString();
        const QString name = arguments.value(1).toString();
        std::uint32_t value = 0;
        if (interface == QLatin1String(kGlobalShortcutsInterface) && name == u"version"_s)
            value = script.shortcutsVersion;
        else if (interface == QLatin1String(kRemoteDesktopInterface) && name == u"version"_s)
            value = script.remoteVersion;
        else if (interface == QLatin1String(kRemoteDesktopInterface) &&
                 name == u"AvailableDeviceTypes"_s)
            value = script.deviceTypes;
        if (value == 0) {
            connection.send(message.createErrorReply(QDBusError::UnknownProperty, name));
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }

    PortalScript script_;
    mutable QMutex mutex_;
    std::vector<PortalCall> calls_;
};

template <typename Condition>
bool waitFor(Condition condition, int limitMs = 5000) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class PortalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bus_ = startSessionBus(folder_.path() / "bus.log");
        if (bus_.address.empty()) GTEST_SKIP() << "needs dbus-daemon";
        registerPortalTypes();
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(bus_.address), u"client"_s));
        ASSERT_TRUE(client_->isConnected());
    }
    void TearDown() override {
        if (portalThread_.isRunning()) {
            QMetaObject::invokeMethod(
                &owner_, [] { QDBusConnection::disconnectFromBus(u"portal"_s); },
                Qt::BlockingQueuedConnection);
            portalThread_.quit();
            portalThread_.wait();
        }
        portal_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(u"client"_s);
        stop(bus_.pid);
    }

    // Puts a portal acting on `script` on the bus.
    FakePortal& startPortal(PortalScript script = {}) {
        portal_ = std::make_unique<FakePortal>(std::move(script));
        portalThread_.start();
        owner_.moveToThread(&portalThread_);
        portal_->moveToThread(&portalThread_);
        bool registered = false;
        const QString address = QString::fromStdString(bus_.address);
        QMetaObject::invokeMethod(
            &owner_,
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, u"portal"_s);
                registered = bus.registerVirtualObject(QString::fromLatin1(kPortalPath),
                                                       portal_.get(), QDBusConnection::SubPath) &&
                             bus.registerService(QString::fromLatin1(kPortalService));
            },
            Qt::BlockingQueuedConnection);
        EXPECT_TRUE(registered);
        return *portal_;
    }

    // Sends the portal's Activated signal from the portal's connection.
    void activate(const QString& session, const QString& id) {
        QMetaObject::invokeMethod(
            &owner_,
            [&] {
                QDBusMessage signal = QDBusMessage::createSignal(
                    QString::fromLatin1(kPortalPath),
                    QString::fromLatin1(kGlobalShortcutsInterface), u"Activated"_s);
                signal.setArguments({QVariant::fromValue(QDBusObjectPath(session)), id,
                                     qulonglong(1), QVariantMap()});
                QDBusConnection(u"portal"_s).send(signal);
            },
            Qt::BlockingQueuedConnection);
        // The signal's way through the bus.
        QDeadlineTimer settle(300);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TempDir folder_;
    SessionBus bus_;
    std::unique_ptr<QDBusConnection> client_;
    QThread portalThread_;
    QObject owner_;
    std::unique_ptr<FakePortal> portal_;
};

TEST_F(PortalTest, TheOfferIsEachInterfacesVersionAndAKeyboardForRemoteDesktop) {
    const PortalOffer none = portalOffer(*client_);  // no portal on the bus
    EXPECT_EQ(none.globalShortcuts, 0u);
    EXPECT_EQ(none.remoteDesktop, 0u);

    struct Case {
        const char* name;
        PortalScript script;
        std::uint32_t shortcuts;
        std::uint32_t remote;
    };
    const Case cases[] = {
        {"KDE: both", {1, 2, 7, 0, {}}, 1, 2},
        {"no GlobalShortcuts (GNOME before 48)", {0, 2, 3, 0, {}}, 0, 2},
        {"RemoteDesktop without a keyboard", {1, 2, 2, 0, {}}, 1, 0},
    };
    FakePortal& portal = startPortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.setScript(c.script);
        const PortalOffer offer = portalOffer(*client_);
        EXPECT_EQ(offer.globalShortcuts, c.shortcuts);
        EXPECT_EQ(offer.remoteDesktop, c.remote);
    }
}

TEST(PortalTriggerTest, TheHotkeyInTheShortcutsFormat) {
    struct Case {
        int key;
        int modifiers;
        const char* trigger;
    };
    const Case cases[] = {
        {0x30, 0, "CTRL+0"},          {0x78, 2, "CTRL+ALT+F9"},    {0x41, 3, "SHIFT+ALT+a"},
        {0x60, 1, "CTRL+SHIFT+KP_0"}, {0xBA, 0, "CTRL+semicolon"}, {0x11, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortcutTrigger(c.key, c.modifiers).toStdString(), c.trigger)
            << std::hex << c.key << ' ' << c.modifiers;
}

TEST_F(PortalTest, TheHotkeyIsBoundAndItsActivationPressesIt) {
    FakePortal& portal = startPortal();
    auto hotkey = makePortalHotkey(*client_, u"替换"_s);
    int presses = 0;
    hotkey->onPressed([&] { ++presses; });
    hotkey->setKey(0x30, 0);
    hotkey->setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return !portal.calls(u"BindShortcuts"_s).empty(); }));

    const PortalCall bind = portal.calls(u"BindShortcuts"_s).front();
    const QString session = bind.arguments.value(0).value<QDBusObjectPath>().path();
    EXPECT_TRUE(session.startsWith(u"/org/freedesktop/portal/desktop/session/"_s));
    const auto shortcuts = bind.arguments.value(1).value<PortalShortcuts>();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0].id, QLatin1String(kReplaceShortcutId));
    EXPECT_EQ(shortcuts[0].properties.value(u"preferred_trigger"_s).toString(), u"CTRL+0"_s);
    EXPECT_EQ(shortcuts[0].properties.value(u"description"_s).toString(), u"替换"_s);

    activate(session, QString::fromLatin1(kReplaceShortcutId));
    EXPECT_EQ(presses, 1);
    // Another shortcut, another session's, or while off: no press.
    activate(session, u"other"_s);
    activate(session + u"x"_s, QString::fromLatin1(kReplaceShortcutId));
    hotkey->setEnabled(false);
    activate(session, QString::fromLatin1(kReplaceShortcutId));
    EXPECT_EQ(presses, 1);

    // A new key: the old session is closed and the new key bound in a new one.
    hotkey->setEnabled(true);
    hotkey->setKey(0x41, 2);
    ASSERT_TRUE(waitFor([&] { return portal.calls(u"BindShortcuts"_s).size() == 2; }));
    const std::vector<PortalCall> closes = portal.calls(u"Close"_s);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].path, session);
    const PortalCall rebind = portal.calls(u"BindShortcuts"_s).back();
    EXPECT_EQ(rebind.arguments.value(1)
                  .value<PortalShortcuts>()
                  .value(0)
                  .properties.value(u"preferred_trigger"_s)
                  .toString(),
              u"CTRL+ALT+a"_s);
    const QString newSession = rebind.arguments.value(0).value<QDBusObjectPath>().path();
    EXPECT_NE(newSession, session);
    activate(newSession, QString::fromLatin1(kReplaceShortcutId));
    EXPECT_EQ(presses, 2);
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST_F(PortalTest, KeysGoThroughAKeyboardSessionWhoseTokenIsKeptForTheNextStart) {
    FakePortal& portal = startPortal();
    const fs::path tokenFile = folder_.path() / "state" / "orvalis" / "remote-desktop-token";
    {
        auto keys = makePortalKeys(*client_, 2, tokenFile);
        std::vector<PortalKeysState> states;
        keys->onStateChanged([&](PortalKeysState s) { states.push_back(s); });
        // Before the session: nothing is sent.
        simulateChord(*keys, {SimulatedKey::control}, SimulatedKey::c);
        keys->start();
        ASSERT_TRUE(waitFor([&] { return keys->state() == PortalKeysState::started; }));
        EXPECT_EQ(states, (std::vector{PortalKeysState::asking, PortalKeysState::started}));

        const std::vector<PortalCall> select = portal.calls(u"SelectDevices"_s);
        ASSERT_EQ(select.size(), 1u);
        const QVariantMap options = select[0].arguments.value(1).toMap();
        EXPECT_EQ(options.value(u"types"_s).toUInt(), 1u);  // the keyboard alone
        EXPECT_EQ(options.value(u"persist_mode"_s).toUInt(), 2u);
        EXPECT_FALSE(options.contains(u"restore_token"_s));

        EXPECT_EQ(fileText(tokenFile), "token-1");
        struct stat info {};
        ASSERT_EQ(::stat(tokenFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(tokenFile.parent_path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);

        simulateChord(*keys, {SimulatedKey::control, SimulatedKey::shift}, SimulatedKey::v);
        ASSERT_TRUE(waitFor([&] { return portal.calls(u"NotifyKeyboardKeysym"_s).size() >= 6; }));
        std::vector<std::pair<int, unsigned>> sent;
        for (const PortalCall& call : portal.calls(u"NotifyKeyboardKeysym"_s))
            sent.emplace_back(call.arguments.value(2).toInt(), call.arguments.value(3).toUInt());
        const std::vector<std::pair<int, unsigned>> expected = {
            {0xffe3, 1}, {0xffe1, 1}, {0x76, 1}, {0x76, 0}, {0xffe1, 0}, {0xffe3, 0}};
        EXPECT_EQ(sent, expected);
    }
    // The next start restores the session with the kept token.
    {
        auto keys = makePortalKeys(*client_, 2, tokenFile);
        keys->start();
        ASSERT_TRUE(waitFor([&] { return keys->state() == PortalKeysState::started; }));
        const std::vector<PortalCall> select = portal.calls(u"SelectDevices"_s);
        ASSERT_EQ(select.size(), 2u);
        EXPECT_EQ(select[1].arguments.value(1).toMap().value(u"restore_token"_s).toString(),
                  u"token-1"_s);
    }
    // A portal of version 1 keeps nothing: neither is asked for.
    {
        auto keys = makePortalKeys(*client_, 1, tokenFile);
        keys->start();
        ASSERT_TRUE(waitFor([&] { return keys->state() == PortalKeysState::started; }));
        const QVariantMap options =
            portal.calls(u"SelectDevices"_s).back().arguments.value(1).toMap();
        EXPECT_FALSE(options.contains(u"persist_mode"_s));
        EXPECT_FALSE(options.contains(u"restore_token"_s));
    }
}

// Finds a known program's window.
class KnownWindow final : public WindowFinder {
  public:
    std::optional<ForeignWindow> windowUnderPointer() override {
        return ForeignWindow{7, {"mousepad"}, false};
    }
    bool activate(ForeignWindowId) override { return false; }
    bool hasFocus(ForeignWindowId) override { return false; }
};

TEST_F(PortalTest, TheUsersRefusalStopsTheKeysForGoodAndHidesTheProgram) {
    PortalScript script;
    script.startResponse = 1;
    FakePortal& portal = startPortal(script);
    const fs::path tokenFile = folder_.path() / "remote-desktop-token";
    auto keys = makePortalKeys(*client_, 2, tokenFile);
    auto windows = knownOnlyWithKeys(std::make_unique<KnownWindow>(), *keys);
    std::vector<PortalKeysState> states;
    keys->onStateChanged([&](PortalKeysState s) { states.push_back(s); });
    keys->start();
    ASSERT_TRUE(waitFor([&] { return keys->state() == PortalKeysState::refused; }));
    EXPECT_EQ(states, (std::vector{PortalKeysState::asking, PortalKeysState::refused}));

    simulateChord(*keys, {SimulatedKey::control}, SimulatedKey::c);
    keys->start();                    // asked once only
    activate(u"/none"_s, u"none"_s);  // lets the bus deliver anything sent meanwhile
    EXPECT_EQ(portal.calls(u"CreateSession"_s).size(), 1u);
    EXPECT_TRUE(portal.calls(u"NotifyKeyboardKeysym"_s).empty());
    EXPECT_FALSE(fs::exists(tokenFile));
    // The replacement treats every window as an unknown program's: no keys.
    const std::optional<ForeignWindow> window = windows->windowUnderPointer();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->classNames.empty());
}

}  // namespace
}  // namespace orv::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
