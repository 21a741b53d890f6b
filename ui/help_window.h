// Tarvix's own help window: the HTML help in a text browser, so that it
// opens without a web browser. Links inside the help are followed here, with
// back and forward; links to other sites go to the user's browser. Ctrl+F
// finds text, Ctrl++ and Ctrl+- zoom, Esc and Ctrl+W close the window.
//
// The page's own style sheet lays it out; its colours come from the
// window's palette (help_style_sheet), and the page is laid out again when
// the palette changes, so it reads on a light and a dark desktop alike.
#pragma once

#include <QMainWindow>

class QLabel;
class QPalette;
class QLineEdit;
class QTextBrowser;
class QToolBar;

// The colours of the help page's text, headings, code, keycaps, tables and
// links on a palette, as a style sheet for the page.
QString help_style_sheet(const QPalette& palette);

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

protected:
    void changeEvent(QEvent* event) override;

private:
    // Takes the palette's colours into the page.
    void applyPalette();
    // Esc closes the find bar while it holds the focus, else the window.
    void escape();

    QTextBrowser* m_browser;
    QToolBar* m_findBar;
    QLineEdit* m_findField;
    QLabel* m_findStatus;
};
