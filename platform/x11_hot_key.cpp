// The hot key on X11: a passive grab of the key on the root window, made
// through Qt's own xcb connection, and a native event filter that picks the
// presses out of Qt's event stream.
#include "platform/hot_key_grabber.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr xcb_keysym_t KEYSYM_NUM_LOCK = 0xff7f;
constexpr xcb_keysym_t KEYSYM_ALT_L = 0xffe9;
constexpr xcb_keysym_t KEYSYM_SUPER_L = 0xffeb;

template <typename T>
struct FreeReply {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// The keyboard's keycode-to-keysym table and which modifier bit the lock and
// modifier keys sit on.
class KeyboardMap {
public:
    explicit KeyboardMap(xcb_connection_t* c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        min_ = setup->min_keycode;
        int count = setup->max_keycode - setup->min_keycode + 1;
        Reply<xcb_get_keyboard_mapping_reply_t> keys(xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
        if (keys) {
            per_ = keys->keysyms_per_keycode;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keys.get());
            syms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(keys.get()));
        }
        Reply<xcb_get_modifier_mapping_reply_t> mods(
            xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
        if (mods) {
            modPer_ = mods->keycodes_per_modifier;
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
            modCodes_.assign(codes, codes + 8 * modPer_);
        }
    }

    // The first keycode that produces `sym`, 0 when none does.
    xcb_keycode_t keycodeOf(xcb_keysym_t sym) const {
        for (std::size_t i = 0; per_ > 0 && i < syms_.size(); ++i)
            if (syms_[i] == sym) return static_cast<xcb_keycode_t>(min_ + i / per_);
        return 0;
    }

    // The modifier bit that a key producing `sym` sets, or `fallback`.
    uint16_t maskOf(xcb_keysym_t sym, uint16_t fallback) const {
        for (int mod = 0; mod < 8; ++mod)
            for (int i = 0; i < modPer_; ++i) {
                xcb_keycode_t code = modCodes_[mod * modPer_ + i];
                if (code != 0 && produces(code, sym)) return static_cast<uint16_t>(1u << mod);
            }
        return fallback;
    }

private:
    bool produces(xcb_keycode_t code, xcb_keysym_t sym) const {
        std::size_t first = static_cast<std::size_t>(code - min_) * per_;
        for (std::size_t i = first; i < first + per_ && i < syms_.size(); ++i)
            if (syms_[i] == sym) return true;
        return false;
    }

    int min_ = 0;
    int per_ = 0;
    int modPer_ = 0;
    std::vector<xcb_keysym_t> syms_;
    std::vector<xcb_keycode_t> modCodes_;
};

class X11HotKeyGrabber final : public HotKeyGrabber, public QAbstractNativeEventFilter {
public:
    X11HotKeyGrabber(xcb_connection_t* c, std::function<void()> pressed)
        : c_(c),
          root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root),
          pressed_(std::move(pressed)) {
        qGuiApp->installNativeEventFilter(this);
    }

    ~X11HotKeyGrabber() override {
        release();
        if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
    }

    HotKeyResult grab(HotKey key) override {
        release();
        KeyboardMap map(c_);
        xcb_keycode_t code = map.keycodeOf(0x61 + (key.key - 'A'));   // lower-case keysym
        if (code == 0) code = map.keycodeOf(0x41 + (key.key - 'A'));
        if (code == 0) return HotKeyResult::NoKey;

        uint16_t mods = 0;
        if (key.modifiers & HOTKEY_ALT) mods |= map.maskOf(KEYSYM_ALT_L, XCB_MOD_MASK_1);
        if (key.modifiers & HOTKEY_CTRL) mods |= XCB_MOD_MASK_CONTROL;
        if (key.modifiers & HOTKEY_SHIFT) mods |= XCB_MOD_MASK_SHIFT;
        if (key.modifiers & HOTKEY_SUPER) mods |= map.maskOf(KEYSYM_SUPER_L, XCB_MOD_MASK_4);
        uint16_t numLock = map.maskOf(KEYSYM_NUM_LOCK, XCB_MOD_MASK_2);

        // A grab matches the modifier state exactly, so CapsLock and NumLock
        // each need a grab of their own or the key dies while a lock is on.
        locks_ = {0, XCB_MOD_MASK_LOCK, numLock,
                  static_cast<uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
        std::array<xcb_void_cookie_t, 4> cookies{};
        for (std::size_t i = 0; i < locks_.size(); ++i)
            cookies[i] = xcb_grab_key_checked(c_, 0, root_, mods | locks_[i], code,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        bool taken = false;
        for (xcb_void_cookie_t cookie : cookies)
            if (xcb_generic_error_t* error = xcb_request_check(c_, cookie)) {
                taken = true;   // BadAccess: another client holds this combination
                std::free(error);
            }
        code_ = code;
        mods_ = mods;
        ignored_ = static_cast<uint16_t>(XCB_MOD_MASK_LOCK | numLock);
        if (taken) {
            release();   // ungrabbing touches only our own grabs
            return HotKeyResult::Taken;
        }
        return HotKeyResult::Registered;
    }

    void release() override {
        if (code_ == 0) return;
        for (uint16_t lock : locks_) xcb_ungrab_key(c_, code_, root_, mods_ | lock);
        // A round trip, not just a flush: once we return, the server has
        // given the keys back, so another client (or our next grab) can
        // take them at once.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        code_ = 0;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (code_ == 0 || type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        // Only the eight modifier bits count; the locks and the pointer
        // buttons are ignored.
        uint16_t state = key->state & 0xff & ~ignored_;
        if (key->detail != code_ || state != mods_) return false;
        if (kind == XCB_KEY_PRESS) pressed_();
        return true;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    std::function<void()> pressed_;
    xcb_keycode_t code_ = 0;
    uint16_t mods_ = 0;
    uint16_t ignored_ = 0;
    std::array<uint16_t, 4> locks_{};
};

}   // namespace

std::unique_ptr<HotKeyGrabber> makeX11HotKeyGrabber(std::function<void()> pressed) {
    // The offscreen platform answers to the X11 interface too, without a
    // connection of its own: only the xcb platform has the display.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11HotKeyGrabber>(x11->connection(), std::move(pressed));
}
