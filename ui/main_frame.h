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

#include "platform/platform.h"

class CalcView;
class ColorSchemeFollower;
class NamesPanel;
class QAction;
class QLabel;
class QPushButton;
class SheetNames;
struct Options;

// Registering the global hot key. registerKey takes the modifier bits
// (HotKeyModifier) and an upper-case letter and answers whether the key could
// be had, or why not. Without hooks every registration succeeds.
// describe, where set, tells the key the desktop chose (for the options).
struct HotKeyHooks {
    std::function<HotKeyResult(int modifiers, int key_char)> registerKey;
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
    int precision() const { return m_nPrecision; }
    int hotKeyMod() const { return m_nHotKeyMod; }
    int hotKeyChar() const { return m_nHotKeyChar; }
    ColorSchemeFollower* colorScheme() const { return m_colors; }
    SheetNames* names() const { return m_names; }
    NamesPanel* namesPanel() const { return m_namesPanel; }

    // Asked at each close: whether a tray shows the icon now (none without a check).
    void setTrayIconCheck(std::function<bool()> check) { m_trayIconCheck = std::move(check); }
    bool hasTrayIcon() const { return m_trayIconCheck && m_trayIconCheck(); }

    void setHotKeyHooks(HotKeyHooks hooks) { m_hotKeyHooks = std::move(hooks); }
    // Registers the stored hot key; when it cannot be had, says why in a
    // message box, and the program goes on without one. A stored key
    // that is no valid combination was replaced by the default at creation;
    // that is said here too, and the default is stored in its place.
    void registerStoredHotKey();

    // Writes the normal (restored) position and size to the settings.
    void savePlacement() const;

    // Saves the placement, tells the desktop layer to let go of its
    // resources, and releases the hot key; the application then ends.
    void shutDown();

    // Keeping the session between runs, as the options last set it.
    bool keepsSession() const { return m_keepSession; }

    // The options in use, as the dialog shows them.
    Options currentOptions() const;
    // The one place options are applied: each takes effect and is stored,
    // or, when the hot key cannot be had, none does (the old key is then
    // released) and the answer says why.
    HotKeyResult applyOptions(const Options& options);

public slots:
    // File → 新規: an empty console without variables. Undo brings the
    // text back; work under way is stopped first.
    void newConsole();
    // A message the user should read once, in the status line until the
    // next edit.
    void showNotice(const QString& text);
    // What keeps the session from being saved, with a warning icon on the
    // status line until it goes (empty text).
    void showSessionProblem(const QString& text);
    // Shows the window in its normal state and brings it to the front.
    void showAndActivate();
    // What closing does: hide when a tray icon can bring the window back,
    // minimise otherwise, so the window can always be found again.
    void hideOrMinimise();
    // The options dialog and, when confirmed, applyOptions.
    void runOptions();

signals:
    void helpRequested();
    void aboutRequested();
    void exitRequested();
    // Emitted by shutDown before the hot key is released.
    void shuttingDown();
    // The options turned keeping the session on or off.
    void keepSessionChanged(bool keep);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Highlighting, completion and the panel of variables.
    void buildTypingHelp();
    void buildMenus();
    void buildStatusLine();
    void readHotKey();
    void restorePlacement();
    void applyKeepSession(bool keep);
    // 40 columns by 12 lines of the console's font, with menu and status
    // line, and wide enough for the status line's longest text.
    QSize firstStartSize() const;
    static QString precisionText(int digits);
    void setPrecision(int digits);
    void reportSaveFailure(const QString& file);

    CalcView* m_view;
    ColorSchemeFollower* m_colors;
    SheetNames* m_names = nullptr;
    NamesPanel* m_namesPanel = nullptr;
    QLabel* m_busyText = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_sessionIcon = nullptr;
    QLabel* m_sessionProblem = nullptr;
    QLabel* m_precision = nullptr;
    int m_nPrecision;
    int m_nHotKeyMod;
    int m_nHotKeyChar;
    bool m_keepSession;
    bool m_storedHotKeyInvalid = false;
    std::function<bool()> m_trayIconCheck;
    HotKeyHooks m_hotKeyHooks;
    // Where the content sits in the frame while the window is normal; a
    // maximised frame drops its borders, so it cannot be measured then.
    QPoint m_normalFrameOffset;
};
