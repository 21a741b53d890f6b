#include "ui/calc_app.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <sys/stat.h>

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
    // Whatever the umask, what the window makes (the settings, the state
    // and their folders) is the user's alone, as the CLI's history is.
    ::umask(::umask(0) | 077);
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
    connect(m_session.get(), &SessionKeeper::problem, m_frame.get(),
            &MainFrame::showSessionProblem);
    connect(m_frame.get(), &MainFrame::keepSessionChanged, m_session.get(),
            &SessionKeeper::setKeeping);
    m_session->restore();
    // A session manager that ends the desktop session asks for the work
    // first, and may end the program without a signal after: a session
    // that cannot be saved is kept elsewhere then. SIGTERM and SIGHUP come
    // through terminate() (main.cpp).
    connect(qApp, &QGuiApplication::commitDataRequest, m_session.get(), [this] {
        if (!m_session->saveNow()) m_session->keepElsewhere();
    });
    // Once the event loop runs: a message box it may show then answers
    // SIGTERM as the window does.
    QTimer::singleShot(0, m_frame.get(), &MainFrame::registerStoredHotKey);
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
    end(true);
}

void CalcApp::terminate() {
    end(false);
}

void CalcApp::end(bool ask) {
    const bool saved = !m_session || m_session->saveNow();
    if (!saved) {
        const QString kept = m_session->keepElsewhere();
        const QString question =
            (kept.isEmpty()
                 ? tr("作業内容を保存できません：%1\n終了すると最後の作業内容は失われます。")
                       .arg(m_session->saveFailure())
                 : tr("作業内容を保存できません：%1\n%2 に残したので，次の起動で戻ります。")
                       .arg(m_session->saveFailure(), kept)) +
            tr("\n\n終了しますか？");
        if (ask && QMessageBox::question(m_frame.get(), APP_TITLE, question,
                                         QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (m_frame) m_frame->shutDown();
    // Not quit(): that asks every window to close first, and the frame
    // refuses to, since closing only hides it. A session that could not be
    // saved is a failure the status tells.
    QCoreApplication::exit(saved ? 0 : 1);
}
