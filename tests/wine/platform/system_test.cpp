// The Win32 system services as the plugin uses them, on Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/system.h"
#include "wine/support/message_capture.h"
#include "support/file_bytes.h"

namespace {

TEST(MessageBox, ShowsTextAndTitleWithOneButton) {
    MessageBoxCapture capture;
    // IDOK comes from the capture, which posts that command to the dialog. Without a live capture
    // the call would wait for someone to press the button.
    EXPECT_EQ(ShowMessageBox("first line\nsecond line", "Error"), IDOK);
    ShowMessageBox("SaveConfigFile Failed", "Info");
    ASSERT_EQ(capture.boxes().size(), 2u);
    // The comparison covers text and title only; the owner has its own test below.
    EXPECT_EQ(capture.boxes()[0], (CapturedBox{"first line\nsecond line", "Error"}));
    EXPECT_EQ(capture.boxes()[1], (CapturedBox{"SaveConfigFile Failed", "Info"}));
}

TEST(MessageBox, IsOwnedByTheActiveWindow) {
    // Off the screen, so that Wine does not map it (see message_capture.cpp).
    HWND game = CreateWindowExA(0, "Static", "game", WS_POPUP | WS_VISIBLE, -32000, -32000, 64, 64, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(game, nullptr);
    SetActiveWindow(game);
    // ShowMessageBox is given no owner, so it has to find one itself. The check that the window
    // really became active comes first, or a wrong owner below could not be told from a failed
    // activation.
    ASSERT_EQ(GetActiveWindow(), game);
    MessageBoxCapture capture;
    ShowMessageBox("text", "Error");
    ASSERT_EQ(capture.boxes().size(), 1u);
    EXPECT_EQ(capture.boxes()[0].owner, game);
    DestroyWindow(game);
}

TEST(CurrentDirectory, FitsOrLeavesTheBufferAlone) {
    char buffer[512] = {};
    uint32_t length = CurrentDirectory(buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    // The length returned does not count the closing zero.
    EXPECT_EQ(std::string(buffer).size(), length);

    // Four bytes hold no more than a bare drive root with its zero, so the tests must run in a
    // deeper folder. The marks show that a path too long is refused whole, not cut.
    char tiny[4] = {'x', 'y', 'z', '\0'};
    EXPECT_EQ(CurrentDirectory(tiny, sizeof tiny), 0u);
    EXPECT_STREQ(tiny, "xyz");
}

TEST(ProfileInt, ReadsTheKeyOrGivesTheDefault) {
    char directory[512];
    ASSERT_GT(CurrentDirectory(directory, sizeof directory), 0u);
    // The Win32 profile functions look for a bare file name in the Windows directory, hence the
    // full path.
    std::string path = std::string(directory) + "\\profile-test.ini";
    WriteFileBytes("profile-test.ini", "[Settings]\r\nYRes=1080\r\n");
    EXPECT_EQ(ProfileInt("Settings", "YRes", 768, path.c_str()), 1080);
    EXPECT_EQ(ProfileInt("Settings", "XRes", 768, path.c_str()), 768);
    EXPECT_EQ(ProfileInt("Settings", "YRes", 768, (path + ".missing").c_str()), 768);
}

TEST(ReplaceFileWith, ReplacesAnExistingFile) {
    WriteFileBytes("replace-target.txt", "old");
    WriteFileBytes("replace-source.txt", "new");
    ASSERT_TRUE(ReplaceFileWith("replace-source.txt", "replace-target.txt"));
    EXPECT_EQ(ReadFileBytes("replace-target.txt"), "new");
    // The source is gone afterwards: the file is moved, not copied.
    EXPECT_EQ(GetFileAttributesA("replace-source.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST(TickCount, Advances) {
    // Wine's count is stepped by its server, which lags behind the sleep
    // when the machine is busy: it must get there, not within one sleep.
    uint32_t first = TickCount();
    // The unsigned difference holds even when the count wraps: from 0xFFFFFFFB to 5 is 10. The
    // loop gives up after 200 sleeps, about four seconds.
    for (int i = 0; i < 200 && TickCount() - first < 10; ++i) Sleep(20);
    EXPECT_GE(TickCount() - first, 10u);
}

}  // namespace
