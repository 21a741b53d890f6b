/*
 * Looks for the help's start page in a list of folders and shows the first one found. When there
 * is none, or it can't be read, a message box says so and no window is made.
 */
#include "help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "help_window.h"
#include "message.h"

QStringList default_help_folders() {
    const QDir program(QCoreApplication::applicationDirPath());
    // The paths are put together without asking whether the folders exist; find_help_file passes
    // over those that don't.
    return {
        program.filePath(QStringLiteral("help")),
        QDir::cleanPath(program.filePath(QStringLiteral(TARVIX_HELP_RELATIVE_DIR))),
        QStringLiteral(TARVIX_HELP_INSTALL_DIR),
    };
}

QString find_help_file(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder), QStringLiteral("index.html"));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

void open_help(QWidget* parent, const QStringList& folders) {
    const QString file = find_help_file(folders);
    if (file.isEmpty()) {
        QStringList looked_at;
        for (const QString& folder : folders)
            looked_at << QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("index.html")));
        show_message(parent, QStringLiteral("ヘルプ（HTML）ファイルが見つかりません。探した場所：\n")
                                 + looked_at.join(u'\n'));
        return;
    }
    if (!QFileInfo(file).isReadable()) {
        show_message(parent, QStringLiteral("ヘルプ (HTML) ファイルを開けません"));
        return;
    }
    // A parent owns its help window, and closing merely hides it, so a later call finds it here
    // again. Without a parent there is nothing to search, and the new window deletes itself on
    // closing.
    auto* window = parent != nullptr
                       ? parent->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (window == nullptr) {
        window = new HelpWindow(parent);
        if (parent == nullptr)
            window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPage(file);
}
