// The About box: the program's icon, name and version, the terms of use,
// "了解" to close and "ヘルプ" to open the help.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

signals:
    void helpRequested();
};
