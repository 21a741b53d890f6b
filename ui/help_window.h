// Tarvix's own help window: the HTML help in a text browser, so that it
// opens without a web browser. Links inside the help are followed here, with
// back and forward; links to other sites go to the user's browser. Ctrl+F
// finds text, Ctrl++ and Ctrl+- zoom.
#pragma once

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolBar;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page (a local HTML file) and brings the window forward.
    void showPage(const QString& file);

    QTextBrowser* browser() const { return m_browser; }

public slots:
    // Opens the find bar with its field selected.
    void startFind();
    // Finds the field's text after (or before) the selection, wrapping round
    // at the end; false, and said in the bar, when the page has none.
    bool findNext(bool backward = false);

private:
    QTextBrowser* m_browser;
    QToolBar* m_findBar;
    QLineEdit* m_findField;
    QLabel* m_findStatus;
};
