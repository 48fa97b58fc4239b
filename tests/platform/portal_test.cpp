// The portal services against a recording portal on a session bus of the
// test's own (dbus-daemon, stopped by its process id): the calls and their
// arguments, the shortcut's presses, the restore token kept between starts
// and the user's refusal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "fake_portal.h"
#include "temp_dir.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

class PortalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!bus_.open(folder_.path() / "bus.log")) GTEST_SKIP() << "needs dbus-daemon";
        client_ = &bus_.client();
    }

    FakePortal& startPortal(PortalScript script = {}) {
        FakePortal* portal = bus_.startPortal(std::move(script));
        EXPECT_NE(portal, nullptr);
        return *portal;
    }
    void activate(const QString& session, const QString& id) { bus_.activate(session, id); }

    TempDir folder_;
    PortalBus bus_;
    QDBusConnection* client_ = nullptr;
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
    using namespace hotkey_modifier;
    struct Case {
        Hotkey hotkey;
        const char* trigger;
    };
    const Case cases[] = {
        {{keysym::digit0, ctrl}, "CTRL+0"},
        {{0xFFC6, ctrl | alt}, "CTRL+ALT+F9"},
        {{keysym::letterA, alt | shift}, "SHIFT+ALT+a"},
        {{0xFFB0, ctrl | shift}, "CTRL+SHIFT+KP_0"},
        {{keysym::semicolon, ctrl}, "CTRL+semicolon"},
        {{keysym::none, ctrl}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortcutTrigger(c.hotkey).toStdString(), c.trigger)
            << std::hex << c.hotkey.key << ' ' << c.hotkey.modifiers;
}

TEST_F(PortalTest, TheHotkeyIsBoundAndItsActivationPressesIt) {
    FakePortal& portal = startPortal();
    auto hotkey = makePortalHotkey(*client_, u"替换"_s);
    int presses = 0;
    hotkey->onPressed([&] { ++presses; });
    hotkey->setKey({keysym::digit0, hotkey_modifier::ctrl});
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
    hotkey->setKey({keysym::letterA, hotkey_modifier::ctrl | hotkey_modifier::alt});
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
