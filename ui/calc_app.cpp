#include "ui/calc_app.h"

#include <QApplication>

#include "language/language.h"
#include "ui/about_dlg.h"
#include "ui/command_line.h"
#include "ui/desktop_presence.h"
#include "ui/help.h"
#include "ui/main_frame.h"
#include "ui/message.h"
#include "ui/session_file.h"
#include "ui/session_keeper.h"
#include "ui/ui_language.h"

namespace {

CalcApp* running_app = nullptr;

// The scanner's last word on a failure of its own machinery.
void show_fatal_error(const char* message) {
    QWidget* parent = running_app != nullptr ? running_app->mainFrame() : nullptr;
    show_message(parent, QString::fromUtf8(message));
}

}   // namespace

CalcApp::CalcApp() : m_helpFolders(default_help_folders()) {
    running_app = this;
}

CalcApp::~CalcApp() {
    if (running_app == this) running_app = nullptr;
}

void CalcApp::initInstance(const QStringList& arguments) {
    install_window_language();
    // Only the exit command ends the program; closing just hides.
    QApplication::setQuitOnLastWindowClosed(false);
    set_fatal_error_hook(show_fatal_error);

    m_frame = std::make_unique<MainFrame>();
    connect(m_frame.get(), &MainFrame::helpRequested, this, &CalcApp::openHelp);
    connect(m_frame.get(), &MainFrame::aboutRequested, this, &CalcApp::showAbout);
    connect(m_frame.get(), &MainFrame::exitRequested, this, &CalcApp::exit);
    m_desktop = new DesktopPresence(m_frame.get());
    // The last session comes back before the window shows.
    m_session = std::make_unique<SessionKeeper>(m_frame->view(), session_file::path(),
                                                m_frame->keepsSession());
    connect(m_session.get(), &SessionKeeper::notice, m_frame.get(), &MainFrame::showNotice);
    connect(m_frame.get(), &MainFrame::keepSessionChanged, m_session.get(),
            &SessionKeeper::setKeeping);
    m_session->restore();
    // A session manager that ends the desktop session asks for the work
    // first; SIGTERM and SIGHUP come through exit() (main.cpp).
    connect(qApp, &QGuiApplication::commitDataRequest, m_session.get(), &SessionKeeper::saveNow);
    m_frame->registerStoredHotKey();
    // "/s": only the tray icon shows; the hot key or a later start brings the window.
    if (!starts_hidden(arguments)) m_frame->show();
}

void CalcApp::openHelp() {
    open_help(m_frame.get(), m_helpFolders);
}

void CalcApp::showAbout() {
    CAboutDlg about(m_frame.get());
    connect(&about, &CAboutDlg::helpRequested, this, &CalcApp::openHelp);
    about.exec();
}

void CalcApp::exit() {
    if (m_session) m_session->saveNow();
    if (m_frame) m_frame->shutDown();
    // Not quit(): that asks every window to close first, and the frame
    // refuses to, since closing only hides it.
    QCoreApplication::exit(0);
}
