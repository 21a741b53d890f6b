// A system-wide hot key: a letter A to Z with modifier keys.
#pragma once

#include <QObject>

#include <memory>

// Modifier bits as they are stored in the settings.
enum HotKeyModifier : int {
    HOTKEY_ALT = 1,
    HOTKEY_CTRL = 2,
    HOTKEY_SHIFT = 4,
    HOTKEY_SUPER = 8,
};

struct HotKey {
    int modifiers = HOTKEY_CTRL | HOTKEY_ALT;
    int key = 'A';   // an upper-case letter

    // At least one modifier, no unknown bits, and a letter A to Z.
    bool valid() const;
};

// A typed or stored character as a hot key's letter: a lower-case ASCII
// letter is its capital, anything else stays as it is (for valid() to judge).
int hot_key_letter(int character);

enum class HotKeyResult {
    Registered,
    Taken,         // another program holds the combination
    NoKey,         // no key on this keyboard makes the letter
    Invalid,       // not a valid HotKey
    Unsupported,   // no global hot keys here (neither X11 nor a shortcuts portal)
};

class HotKeyGrabber;

// Holds at most one registered hot key and emits activated() when it is
// pressed, whatever window has the focus. On X11 the key is grabbed; on a
// Wayland session it is bound through the desktop's GlobalShortcuts portal,
// which answers later: a refusal then ends the registration and is reported
// as a missing hot key is.
class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;   // releases the key

    // Releases any key held before, then tries this one.
    HotKeyResult registerKey(HotKey key);
    void unregisterKey();
    bool isRegistered() const { return registered_; }
    // The key as the desktop describes it when the desktop chose it (the
    // portal's trigger description); empty on X11, where it is the key asked for.
    QString description() const;

signals:
    void activated();

private:
    std::unique_ptr<HotKeyGrabber> grabber_;
    bool registered_ = false;
};
