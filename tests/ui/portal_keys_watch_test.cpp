// The RemoteDesktop portal's keys and the clipboard check box: asked for
// when watching is turned on, and the user's refusal shown in its tooltip
// with no second question.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "desktop/portal_keys_watch.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

// Portal keys whose answer the test gives.
class ScriptedPortalKeys final : public PortalKeys {
  public:
    void start() override {
        ++starts;
        if (state_ != PortalKeysState::idle) return;
        answer(PortalKeysState::asking);
    }
    PortalKeysState state() const override { return state_; }
    void onStateChanged(std::function<void(PortalKeysState)> changed) override {
        changed_ = std::move(changed);
    }
    void press(SimulatedKey) override {}
    void release(SimulatedKey) override {}
    bool isHeld(SimulatedKey) override { return false; }
    void flush() override {}

    void answer(PortalKeysState state) {
        state_ = state;
        if (changed_) changed_(state_);
    }

    int starts = 0;

  private:
    PortalKeysState state_ = PortalKeysState::idle;
    std::function<void(PortalKeysState)> changed_;
};

TEST(PortalKeysWatchTest, AskedWhenWatchingStartsAndARefusalIsShown) {
    struct Case {
        const char* name;
        PortalKeysState answer;
        const char16_t* tip;  // part of the tooltip afterwards
    };
    const Case cases[] = {
        {"allowed", PortalKeysState::started, u"before"},
        {"refused", PortalKeysState::refused, u"你没有允许远程桌面门户发送按键"},
        {"failed", PortalKeysState::failed, u"不能发送按键"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QCheckBox box;
        box.setToolTip(u"before"_s);
        QObject context;
        ScriptedPortalKeys keys;
        startPortalKeysWithWatching(box, keys, context);
        EXPECT_EQ(keys.starts, 0);  // not at start-up
        box.setChecked(true);
        EXPECT_EQ(keys.starts, 1);
        keys.answer(c.answer);
        EXPECT_TRUE(box.toolTip().contains(QString::fromUtf16(c.tip)))
            << box.toolTip().toStdString();
        // Turned off and on again: the keys decide whether to ask, and a
        // refused or started session does not.
        box.setChecked(false);
        box.setChecked(true);
        EXPECT_EQ(keys.state(), c.answer);
    }
}

}  // namespace
}  // namespace orv::test
