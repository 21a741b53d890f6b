// What ties the window to the desktop: the tray icon and its menu, the
// global hot key, and bringing the window forward when asked, whether by
// the hot key, the icon or a later start of the program.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>
#include <optional>

#include "platform/platform.h"

class MainFrame;
class QMenu;

class DesktopPresence : public QObject {
    Q_OBJECT
public:
    // Adds the tray icon and hands the frame its hot key. The icon is made
    // once; when no tray is there yet, Qt docks it as soon as one appears.
    explicit DesktopPresence(MainFrame* frame);
    ~DesktopPresence() override;

public slots:
    // Shows and activates the window with the focus in the console; never
    // hides it.
    void summon();

private:
    // A single click brings the window forward, or hides it when it is
    // already in front; a double-click only ever brings it forward.
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    bool trayShowsIcon() const;
    void removeIcon();

    MainFrame* m_frame;
    std::unique_ptr<GlobalHotKey> m_hotKey;
    std::unique_ptr<QMenu> m_trayMenu;
    QSystemTrayIcon* m_trayIcon;
    QTimer m_pendingHide;
};

// Start-up's single-instance check. Returns the exit status when this copy
// is to end: 0 after the running copy was asked to show its window, 1 when
// it could not be reached (said in a message box). Otherwise this is the
// only copy; `instance` must then live as long as the program runs.
std::optional<int> leave_to_running_copy(SingleInstance& instance);
