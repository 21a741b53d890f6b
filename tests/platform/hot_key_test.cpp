// The global hot key on a real X server: registering, conflicts with another
// client's grab, release, and presses with CapsLock and NumLock on.
#include "platform/hot_key.h"
#include "tests/platform/x11_server.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(HotKey, ValidCombinations) {
    struct Case {
        int modifiers;
        int key;
        bool valid;
    } cases[] = {
        {HOTKEY_CTRL | HOTKEY_ALT, 'A', true},
        {HOTKEY_SUPER, 'Z', true},
        {15, 'Q', true},
        {0, 'A', false},            // no modifier
        {16, 'A', false},           // unknown modifier bit
        {HOTKEY_ALT, 'a', false},   // letters are stored upper-case
        {HOTKEY_ALT, '@', false},   // just below A
        {HOTKEY_ALT, '[', false},   // just above Z
        {HOTKEY_ALT, '1', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((HotKey{c.modifiers, c.key}.valid()), c.valid) << c.modifiers << " " << c.key;
}

// One Xvfb and one application object for the whole test program, made
// before the first test and taken down after the last, while Qt still can.
class Display : public ::testing::Environment {
public:
    void SetUp() override {
        if (!server_.start()) return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }
    bool ready() const { return app_ != nullptr; }

private:
    X11Server server_;
    std::unique_ptr<QGuiApplication> app_;
    int argc_ = 1;
    char name_[7] = "tarvix";
    char* argv_[2] = {name_, nullptr};
};

Display* const display = static_cast<Display*>(::testing::AddGlobalTestEnvironment(new Display));

// Another X client, as another program holding keys would be.
class OtherClient {
public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(c_); }

    xcb_keycode_t keycodeOf(xcb_keysym_t sym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        int total = xcb_get_keyboard_mapping_keysyms_length(reply);
        for (int i = 0; i < total && !found; ++i)
            if (syms[i] == sym)
                found =
                    static_cast<xcb_keycode_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
        std::free(reply);
        return found;
    }

    // Grabs the letter with these X modifier masks; false when refused.
    bool grab(xcb_keysym_t sym, uint16_t mods) {
        auto cookie = xcb_grab_key_checked(c_, 0, root_, mods, keycodeOf(sym), XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(c_, cookie);
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

constexpr xcb_keysym_t KEYSYM_A = 'a';
constexpr uint16_t CTRL_ALT = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr uint16_t NUM_LOCK = XCB_MOD_MASK_2;   // where Xvfb's keymap puts it

class X11HotKey : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display->ready()) GTEST_SKIP() << "no Xvfb";
    }

    static bool xdotool(const QStringList& args) {
        return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
    }

    // Runs the event loop until `count` reaches `want` or a second passes.
    static bool waitFor(const int& count, int want) {
        QDeadlineTimer deadline(1000);
        while (count < want && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return count >= want;
    }
};

TEST_F(X11HotKey, PressActivatesWithAnyLockOn) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool";
    GlobalHotKey hotKey;
    int pressed = 0;
    QObject::connect(&hotKey, &GlobalHotKey::activated, [&] { ++pressed; });
    ASSERT_EQ(hotKey.registerKey({HOTKEY_CTRL | HOTKEY_ALT, 'A'}), HotKeyResult::Registered);

    const QStringList lockSets[] = {{}, {"Caps_Lock"}, {"Num_Lock"}, {"Caps_Lock", "Num_Lock"}};
    int want = 0;
    for (const QStringList& locks : lockSets) {
        for (const QString& lock : locks) ASSERT_TRUE(xdotool({"key", lock}));   // on
        ASSERT_TRUE(xdotool({"key", "ctrl+alt+a"}));
        EXPECT_TRUE(waitFor(pressed, ++want)) << locks.join('+').toStdString();
        for (const QString& lock : locks) ASSERT_TRUE(xdotool({"key", lock}));   // off again
    }
    // Another combination with the same letter is not the hot key.
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+shift+a"}));
    EXPECT_FALSE(waitFor(pressed, want + 1));
}

TEST_F(X11HotKey, CombinationHeldByAnotherProgramIsTaken) {
    OtherClient other;
    ASSERT_TRUE(other.grab(KEYSYM_A, CTRL_ALT));

    GlobalHotKey hotKey;
    EXPECT_EQ(hotKey.registerKey({HOTKEY_CTRL | HOTKEY_ALT, 'A'}), HotKeyResult::Taken);
    EXPECT_FALSE(hotKey.isRegistered());
    // The lock variants that did succeed were given back.
    EXPECT_TRUE(other.grab(KEYSYM_A, CTRL_ALT | XCB_MOD_MASK_LOCK));
    EXPECT_TRUE(other.grab(KEYSYM_A, CTRL_ALT | NUM_LOCK));

    // A free combination still registers.
    EXPECT_EQ(hotKey.registerKey({HOTKEY_CTRL | HOTKEY_SHIFT, 'A'}), HotKeyResult::Registered);
}

TEST_F(X11HotKey, ReleaseGivesBackEveryVariant) {
    {
        GlobalHotKey hotKey;
        ASSERT_EQ(hotKey.registerKey({HOTKEY_CTRL | HOTKEY_ALT, 'A'}), HotKeyResult::Registered);
        OtherClient meanwhile;
        EXPECT_FALSE(meanwhile.grab(KEYSYM_A, CTRL_ALT | XCB_MOD_MASK_LOCK | NUM_LOCK));

        // Registering another key releases the first.
        ASSERT_EQ(hotKey.registerKey({HOTKEY_SUPER, 'Q'}), HotKeyResult::Registered);
        EXPECT_TRUE(meanwhile.grab(KEYSYM_A, CTRL_ALT));
    }
    OtherClient after;   // the destructor released Win+Q
    for (int lock : {0, int(XCB_MOD_MASK_LOCK), int(NUM_LOCK), XCB_MOD_MASK_LOCK | NUM_LOCK})
        EXPECT_TRUE(after.grab('q', uint16_t(XCB_MOD_MASK_4 | lock))) << lock;
}

}   // namespace
