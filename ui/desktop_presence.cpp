#include "ui/desktop_presence.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include "ui/calc_view.h"
#include "ui/main_frame.h"
#include "ui/message.h"

DesktopPresence::DesktopPresence(MainFrame* frame)
    : QObject(frame),
      m_frame(frame),
      m_hotKey(platform().makeHotKey()),
      m_trayMenu(std::make_unique<QMenu>()),
      m_trayIcon(new QSystemTrayIcon(QIcon(QStringLiteral(":/tarvix.png")), this)) {
    QAction* open = m_trayMenu->addAction(tr("開く(&O)"), this, &DesktopPresence::summon);
    m_trayMenu->setDefaultAction(open);   // shown in bold
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(tr("Tarvixの終了(&X)"), frame, &MainFrame::exitRequested);

    m_trayIcon->setToolTip(QStringLiteral("Tarvix " TARVIX_VERSION));
    m_trayIcon->setContextMenu(m_trayMenu.get());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &DesktopPresence::iconActivated);
    // A click that would hide the window waits out the double-click time:
    // the second click of a double-click cancels it.
    m_pendingHide.setSingleShot(true);
    m_pendingHide.setInterval(QApplication::doubleClickInterval());
    connect(&m_pendingHide, &QTimer::timeout, frame, &MainFrame::hideOrMinimise);
    m_trayIcon->show();

    frame->setTrayIconCheck([this] { return trayShowsIcon(); });
    frame->setHotKeyHooks({
        [this](int modifiers, int key_char) {
            // Without global hot keys on this desktop there is nothing to be
            // taken: the key is kept in the settings all the same.
            const HotKeyResult result = m_hotKey->registerKey({modifiers, key_char});
            return result == HotKeyResult::Unsupported ? HotKeyResult::Registered : result;
        },
        [this] { m_hotKey->unregisterKey(); },
        [this] { return m_hotKey->description(); },
    });
    connect(m_hotKey.get(), &GlobalHotKey::activated, this, &DesktopPresence::summon);
    connect(frame, &MainFrame::shuttingDown, this, &DesktopPresence::removeIcon);
}

DesktopPresence::~DesktopPresence() {
    // The icon goes before the menu it shows.
    delete m_trayIcon;
}

bool DesktopPresence::trayShowsIcon() const {
    // Asked at the moment of closing: a tray that went away since start-up
    // could not bring a hidden window back.
    return m_trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void DesktopPresence::removeIcon() {
    m_trayIcon->hide();
}

void DesktopPresence::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) {
        m_pendingHide.stop();
        summon();
    } else if (reason == QSystemTrayIcon::Trigger) {
        // The window stays above all others, so shown means in front.
        if (m_frame->isVisible() && !m_frame->isMinimized())
            m_pendingHide.start();
        else
            summon();
    }
}

void DesktopPresence::summon() {
    platform().showAndActivate(m_frame);
    m_frame->view()->setFocus();
}

std::optional<int> leave_to_running_copy(SingleInstance& instance) {
    switch (instance.start()) {
    case SingleInstance::Outcome::ActivatedOther:
        return 0;
    case SingleInstance::Outcome::OtherUnreachable:
        show_message(nullptr, DesktopPresence::tr("%1は既に起動しています").arg(APP_TITLE));
        return 1;
    case SingleInstance::Outcome::First:
    case SingleInstance::Outcome::Unguarded:   // no private place for the guard: run unguarded
        break;
    }
    return std::nullopt;
}
