// The application: start-up in order (the language, the scanner's error
// hook, the window with its console), the help, the About box and the exit
// command. One CalcApp lives beside the QApplication for the whole run.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class DesktopPresence;
class MainFrame;
class SessionKeeper;

class CalcApp : public QObject {
    Q_OBJECT
public:
    CalcApp();
    ~CalcApp() override;

    // Builds the window and shows it unless the arguments ask for a hidden
    // start.
    void initInstance(const QStringList& arguments);

    MainFrame* mainFrame() const { return m_frame.get(); }
    // The tray icon and hot key of the window; null before initInstance.
    DesktopPresence* desktop() const { return m_desktop; }
    // The console kept between runs; null before initInstance.
    SessionKeeper* session() const { return m_session.get(); }

    // Where the help is looked for; tests point it elsewhere.
    void setHelpFolders(QStringList folders) { m_helpFolders = std::move(folders); }

public slots:
    void openHelp();
    void showAbout();
    // The exit command: saves and ends the program, without hiding the
    // window first. When the session cannot be saved it is kept in a
    // fallback file where possible and the user is asked whether to end
    // anyway.
    void exit();
    // The same without asking, for SIGTERM and SIGHUP: the session manager
    // or the terminal waits for no answer.
    void terminate();

private:
    void end(bool ask);

    std::unique_ptr<MainFrame> m_frame;
    std::unique_ptr<SessionKeeper> m_session;   // goes before the frame
    DesktopPresence* m_desktop = nullptr;       // a child of the frame
    QStringList m_helpFolders;
};
