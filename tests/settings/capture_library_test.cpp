#include "platform/recording_capture_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orv {
namespace {

struct FakeDialog : CaptureReceiver {
    long onCaptureWord(std::string_view word, std::span<char> reading) override {
        words.emplace_back(word);
        copyToReadingBuffer(std::string(word) + "(zhong1)", reading);
        return 0;
    }
    long onReplaceHotkey(bool captureOnly) override {
        hotkeys.push_back(captureOnly);
        return 0;
    }
    std::vector<std::string> words;
    std::vector<bool> hotkeys;
};

constexpr WindowHandle dialogWindow = 0x1234;
constexpr InstanceHandle instance = 0x400000;

TEST(RecordingCaptureLibrary, RecordsEveryCallWithItsArguments) {
    RecordingCaptureLibrary lib;
    CaptureLibrary& api = lib;
    api.CreateFlyWin(dialogWindow, 0x777700, 0xFF77FF);
    api.SetGetWord(instance);
    api.SetFont_Size(20);
    api.SetColor_Text(0x0000FF);
    api.SetColor_Back(0x00FF00);
    api.SetInstallHook_Key(48, 2);
    api.SetInstallHook_Flag(1, instance, dialogWindow);
    EXPECT_EQ(api.IsGetWord(), 1);
    api.DestoryFlyWin();
    api.StopGetWord();
    EXPECT_EQ(api.IsGetWord(), 0);
    api.SetInstallHook_Flag(0, 0, 0);
    const std::vector<CaptureCall> expected = {
        {"CreateFlyWin", {0x1234, 0x777700, 0xFF77FF}},
        {"SetGetWord", {0x400000}},
        {"SetFont_Size", {20}},
        {"SetColor_Text", {0x0000FF}},
        {"SetColor_Back", {0x00FF00}},
        {"SetInstallHook_Key", {48, 2}},
        {"SetInstallHook_Flag", {1, 0x400000, 0x1234}},
        {"IsGetWord", {}},
        {"DestoryFlyWin", {}},
        {"StopGetWord", {}},
        {"IsGetWord", {}},
        {"SetInstallHook_Flag", {0, 0, 0}},
    };
    EXPECT_EQ(lib.calls(), expected);
    EXPECT_EQ(lib.textColour(), 0x0000FFu);
    EXPECT_EQ(lib.backColour(), 0x00FF00u);
    EXPECT_EQ(lib.fontSize(), 20);
    EXPECT_EQ(lib.hotkeyCode(), 48);
    EXPECT_EQ(lib.hotkeyModifier(), 2);
}

TEST(RecordingCaptureLibrary, MessagesReachTheDialogOnlyWhileSwitchedOn) {
    RecordingCaptureLibrary lib;
    FakeDialog dialog;
    lib.connect(dialogWindow, dialog);
    EXPECT_EQ(lib.sendCapturedWord("\xD6\xD0"), std::nullopt);  // 中
    EXPECT_FALSE(lib.sendHotkey(true));

    lib.CreateFlyWin(dialogWindow, 0, 0);
    lib.SetGetWord(instance);
    EXPECT_EQ(lib.sendCapturedWord("\xD6\xD0"), "\xD6\xD0(zhong1)");
    EXPECT_EQ(lib.sendCapturedWord("\xD6\xD0", 4), "\xD6\xD0(");  // cut to the buffer
    EXPECT_EQ(lib.sendCapturedWord("\xD6\xD0", 2), "");           // never half a character
    lib.SetInstallHook_Flag(1, instance, dialogWindow);
    EXPECT_TRUE(lib.sendHotkey(true));
    EXPECT_TRUE(lib.sendHotkey(false));
    EXPECT_EQ(dialog.hotkeys, (std::vector<bool>{true, false}));

    lib.DestoryFlyWin();
    lib.StopGetWord();
    EXPECT_EQ(lib.sendCapturedWord("\xD6\xD0"), std::nullopt);
    lib.SetInstallHook_Flag(0, 0, 0);
    EXPECT_FALSE(lib.sendHotkey(false));
    EXPECT_EQ(dialog.words.size(), 3u);
}

}  // namespace
}  // namespace orv
