// The window: title "Tarvix", always on top, the console as its only
// content, a menu bar and nothing else. It comes back where it was left and
// sets the working precision from the settings when it is created.
//
// The desktop layer plugs in here: it tells the frame whether a tray icon
// exists (closing then hides instead of minimising), supplies the global hot
// key, and calls showAndActivate() to bring the window back.
#pragma once

#include <QMainWindow>

#include <functional>

class CalcView;
class ColorSchemeFollower;
class QAction;
class QLabel;
class QPushButton;

// Registering the global hot key. registerKey takes the modifier bits
// (HotKeyModifier of platform/hot_key.h) and an upper-case letter and answers
// whether the key could be had. Without hooks every registration succeeds.
// describe, where set, tells the key the desktop chose (for the options).
struct HotKeyHooks {
    std::function<bool(int modifiers, int key_char)> registerKey;
    std::function<void()> release;
    std::function<QString()> describe = {};
};

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Reads the placement, hot key and precision settings and applies the
    // precision at once.
    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    CalcView* view() const { return m_view; }
    int maxPrec() const { return m_nMaxPrec; }
    int hotKeyMod() const { return m_nHotKeyMod; }
    int hotKeyChar() const { return m_nHotKeyChar; }
    ColorSchemeFollower* colorScheme() const { return m_colors; }

    void setTrayIconPresent(bool present) { m_bTrayIcon = present; }
    // Asked at each close instead of the flag: whether a tray shows the icon now.
    void setTrayIconCheck(std::function<bool()> check) { m_trayIconCheck = std::move(check); }
    bool hasTrayIcon() const { return m_trayIconCheck ? m_trayIconCheck() : m_bTrayIcon; }

    void setHotKeyHooks(HotKeyHooks hooks) { m_hotKey = std::move(hooks); }
    // Registers the stored hot key; says so in a message box when another
    // program holds it, and the program goes on without one. A stored key
    // that is no valid combination was replaced by the default at creation;
    // that is said here too, and the default is stored in its place.
    bool registerStoredHotKey();

    // Writes the normal (restored) position and size to the settings.
    void savePlacement() const;

    // Saves the placement, tells the desktop layer to let go of its
    // resources, and releases the hot key; the application then ends.
    void shutDown();

public slots:
    // Shows the window in its normal state and brings it to the front.
    void showAndActivate();
    // What closing does: hide when a tray icon can bring the window back,
    // minimise otherwise, so the window can always be found again.
    void hideOrMinimise();
    // The options dialog and, when confirmed, its application.
    void runOptions();

signals:
    void helpRequested();
    void aboutRequested();
    void exitRequested();
    // Emitted by shutDown before the hot key is released.
    void shuttingDown();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildMenus();
    void buildStatusLine();
    void readHotKey();
    void restorePlacement();
    // 40 columns by 12 lines of the console's font, with menu and status line.
    QSize firstStartSize() const;
    void setPrecision(int digits);
    void reportSaveFailure(const QString& file);
    bool applyOptions(int modifiers, int key_char, int precision, int color_scheme);

    CalcView* m_view;
    ColorSchemeFollower* m_colors;
    QLabel* m_busyText = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_precision = nullptr;
    int m_nMaxPrec;
    int m_nHotKeyMod;
    int m_nHotKeyChar;
    bool m_storedHotKeyInvalid = false;
    bool m_bTrayIcon = false;
    std::function<bool()> m_trayIconCheck;
    HotKeyHooks m_hotKey;
    // Where the content sits in the frame while the window is normal; a
    // maximised frame drops its borders, so it cannot be measured then.
    QPoint m_normalFrameOffset;
};
