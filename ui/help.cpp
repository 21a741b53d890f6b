/*
 * Finds the help page on disk and brings it up in a HelpWindow. open_help takes a path from
 * find_help_file, stops with a message box when there is none or it cannot be read, and otherwise
 * hands it to the parent's help window. The caller passes the folders, and their order decides
 * which copy of a page wins.
 */
#include "ui/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/help_window.h"
#include "ui/message.h"
#include "ui/ui_language.h"

QStringList default_help_folders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {
        program.filePath(QStringLiteral("help")),
        QDir::cleanPath(program.filePath(QStringLiteral(TARVIX_HELP_RELATIVE_DIR))),
        QStringLiteral(TARVIX_HELP_INSTALL_DIR),
    };
}

QString help_file_name(message_language language) {
    return language == message_language::english ? QStringLiteral("index.en.html")
                                                 : QStringLiteral("index.html");
}

// Language outranks folder, since the names are the outer loop: an English page in the last folder
// beats a Japanese one in the first.
QString find_help_file(const QStringList& folders, message_language language) {
    // The page in the window's language, else the Japanese one.
    for (const QString& name :
         {help_file_name(language), help_file_name(message_language::japanese)}) {
        for (const QString& folder : folders) {
            const QFileInfo file(QDir(folder), name);
            if (file.isFile()) return file.absoluteFilePath();
        }
    }
    return {};
}

void open_help(QWidget* parent, const QStringList& folders) {
    const QString file = find_help_file(folders, window_language());
    if (file.isEmpty()) {
        QStringList looked_at;
        for (const QString& folder : folders)
            looked_at << QDir::toNativeSeparators(
                QDir(folder).filePath(help_file_name(window_language())));
        show_message(parent, QCoreApplication::translate(
                                 "help", "ヘルプ（HTML）ファイルが見つかりません。探した場所：\n") +
                                 looked_at.join(u'\n'));
        return;
    }
    if (!QFileInfo(file).isReadable()) {
        show_message(parent,
                     QCoreApplication::translate("help", "ヘルプ (HTML) ファイルを開けません"));
        return;
    }
    // A window with a parent is only hidden on closing, so it is found here and used again.
    // Without a parent nothing could find it later, so it deletes itself when closed.
    auto* window = parent != nullptr
                       ? parent->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (window == nullptr) {
        window = new HelpWindow(parent);
        if (parent == nullptr) window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPage(file);
}
