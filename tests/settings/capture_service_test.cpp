#include "platform/capture_library_adapter.h"

#include <gtest/gtest.h>

#include "platform/recording_capture_library.h"

namespace orv {
namespace {

constexpr WindowHandle dialogWindow = 0x1234;
constexpr InstanceHandle instance = 0x400000;

struct Receiver : CaptureReceiver {
    long onCaptureWord(std::string_view word, std::span<char> reading) override {
        copyToReadingBuffer(std::string(word) + "!", reading);
        return 0;
    }
    long onReplaceHotkey(bool captureOnly) override {
        presses.push_back(captureOnly);
        return 0;
    }
    std::vector<bool> presses;
};

// Each operation of the program's capture service becomes the library's
// calls in the order the library expects them.
TEST(CaptureLibraryAdapter, CallsTheLibraryInItsOrder) {
    using Calls = std::vector<CaptureCall>;
    struct Case {
        const char* id;
        bool startFirst;
        void (*operation)(CaptureService&);
        Calls expected;
    } cases[] = {
        {"start",
         false,
         [](CaptureService& s) {
             s.startCapture({0x777700, 0xFF77FF, 24});
         },
         {{"CreateFlyWin", {0x1234, 0x777700, 0xFF77FF}},
          {"SetGetWord", {0x400000}},
          {"SetFont_Size", {24}}}},
        {"stop while running",
         true,
         [](CaptureService& s) { s.stopCapture(); },
         {{"IsGetWord", {}}, {"DestoryFlyWin", {}}, {"StopGetWord", {}}}},
        {"stop when not running",
         false,
         [](CaptureService& s) { s.stopCapture(); },
         {{"IsGetWord", {}}}},
        {"colours",
         true,
         [](CaptureService& s) { s.setColours(0x00FF00, 0x0000FF); },
         {{"SetColor_Back", {0x00FF00}}, {"SetColor_Text", {0x0000FF}}}},
        {"font size", true, [](CaptureService& s) { s.setFontSize(30); }, {{"SetFont_Size", {30}}}},
        {"hotkey on",
         false,
         [](CaptureService& s) {
             s.setHotkey(0x41, 2);
             s.setHotkeyOn(true);
         },
         {{"SetInstallHook_Key", {0x41, 2}}, {"SetInstallHook_Flag", {1, 0x400000, 0x1234}}}},
        {"hotkey off",
         false,
         [](CaptureService& s) { s.setHotkeyOn(false); },
         {{"SetInstallHook_Flag", {0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RecordingCaptureLibrary library;
        CaptureLibraryAdapter service(library, dialogWindow, instance);
        if (c.startFirst) service.startCapture({});
        library.clearCalls();
        c.operation(service);
        EXPECT_EQ(library.calls(), c.expected);
    }
}

TEST(CaptureLibraryAdapter, WordsAndPressesReachTheReceiverOnlyWhileOn) {
    RecordingCaptureLibrary library;
    Receiver receiver;
    library.connect(dialogWindow, receiver);
    CaptureLibraryAdapter service(library, dialogWindow, instance);
    EXPECT_FALSE(service.capturing());
    EXPECT_EQ(library.sendCapturedWord("ab"), std::nullopt);
    service.startCapture({});
    EXPECT_TRUE(service.capturing());
    EXPECT_EQ(library.sendCapturedWord("ab"), "ab!");
    service.stopCapture();
    EXPECT_FALSE(service.capturing());

    EXPECT_FALSE(library.sendHotkey(true));
    service.setHotkeyOn(true);
    EXPECT_TRUE(library.sendHotkey(true));
    service.setHotkeyOn(false);
    EXPECT_FALSE(library.sendHotkey(false));
    EXPECT_EQ(receiver.presses, std::vector<bool>{true});
}

}  // namespace
}  // namespace orv
