// The About box: the program's icon, name and version (the build's, as
// tarvix --version prints it), the terms of use, the project's home page
// (set when the program is built), "了解" to close and "ヘルプ" to open
// the help.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Tarvix <version>", and the home page's address.
    static QString versionText();
    static QString homePage();

signals:
    void helpRequested();
};
