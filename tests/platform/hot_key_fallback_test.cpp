// Without X11 (here the offscreen platform) there is no global hot key: the
// key is reported unsupported, and the user is told once per run.
#include "platform/hot_key.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>

TEST(HotKeyWithoutX11, IsUnsupportedAndSaidOnce) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tarvix";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    testing::internal::CaptureStderr();
    GlobalHotKey first;
    GlobalHotKey second;
    EXPECT_EQ(first.registerKey({HOTKEY_CTRL | HOTKEY_ALT, 'A'}), HotKeyResult::Unsupported);
    EXPECT_EQ(second.registerKey({HOTKEY_ALT, 'B'}), HotKeyResult::Unsupported);
    EXPECT_EQ(first.registerKey({0, 'A'}), HotKeyResult::Invalid);   // invalid whatever the display
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.isRegistered());

    std::size_t at = said.find("X11");
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("X11", at + 1), std::string::npos) << said;
}
