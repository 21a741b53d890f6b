#include "help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "message.h"

QStringList default_help_folders() {
    const QDir program(QCoreApplication::applicationDirPath());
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
        show_message(parent, QStringLiteral(
            "ヘルプ（HTML）ファイルが見つかりません。実行ファイルと同じフォルダに置いてください。"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        show_message(parent, QStringLiteral("ヘルプ (HTML) ファイルを開けません"));
}
