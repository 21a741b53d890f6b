/*
 * Shows local HTML pages in a QTextBrowser, with a navigation bar on top and a find bar at the
 * bottom that starts hidden. showPage sets the browser's source, and the browser's signals then
 * keep the window title and the back and forward buttons in step. A palette change arrives through
 * changeEvent and ends in applyPalette, which reloads the page because colours are taken in only
 * while a page is read. The find bar's buttons and the Return key all lead to findNext, which
 * searches from the browser's text cursor.
 */
#include "ui/help_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

#include "platform/platform.h"

namespace {

// The colour `part` of the way from `from` to `to`.
QColor mixed(const QColor& from, const QColor& to, qreal part) {
    // Each channel moves in a straight line, so 0 gives `from` and 1 gives `to`. Black text on a
    // white base at 0.45 leaves each channel at 0.55, the grey #8c8c8c.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * part,
                            from.greenF() + (to.greenF() - from.greenF()) * part,
                            from.blueF() + (to.blueF() - from.blueF()) * part);
}

}   // namespace

QString help_style_sheet(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Text), base = palette.color(QPalette::Base);
    // Rules and shaded boxes a little way from the background toward the
    // text, so they show on either kind of palette.
    const QString rule = mixed(base, text, 0.45).name(), shade = mixed(base, text, 0.07).name(),
                  keycap = mixed(base, text, 0.12).name();
    // The arguments fill %1 to %7 by position: text, base, highlight, rule, shade, keycap, link. A
    // new colour has to take its place in both the sheet and the argument list.
    return QStringLiteral(
               "body, h1, h2, h3, code, pre, kbd, th, td { color: %1; }\n"
               "body { background-color: %2; }\n"
               "h1 { border-color: %3; }\n"
               "h2, th, td { border-color: %4; }\n"
               "pre { background-color: %5; border-color: %3; }\n"
               "kbd { background-color: %6; border-color: %4; }\n"
               "th { background-color: %6; }\n"
               "a { color: %7; }\n")
        .arg(text.name(), base.name(), palette.color(QPalette::Highlight).name(), rule, shade,
             keycap, palette.color(QPalette::Link).name());
}

HelpWindow::HelpWindow(QWidget* parent)
    // On top like the calculator's window, or the help would open behind it.
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(tr("Tarvix ヘルプ"));
    resize(720, 640);

    m_browser = new QTextBrowser;
    // http, https and mailto go to the desktop's handlers; files are shown here.
    m_browser->setOpenExternalLinks(true);
    // Set before the first page is loaded, since a default style sheet does not change a page
    // already read.
    m_browser->document()->setDefaultStyleSheet(help_style_sheet(palette()));
    setCentralWidget(m_browser);
    // The page has been loaded by the time this signal comes, so its own title can be read; a page
    // without one gets the general title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Tarvix ヘルプ") : title);
    });

    QToolBar* navigation = addToolBar(tr("移動"));
    navigation->setMovable(false);
    QAction* back = navigation->addAction(tr("◀ 戻る"), m_browser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // The browser reports its history only as it changes, so the starting state is set by hand,
    // here and for the forward button.
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction* forward = navigation->addAction(tr("進む ▶"), m_browser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    navigation->addSeparator();
    navigation->addAction(tr("拡大"), QKeySequence::ZoomIn, m_browser,
                          [this] { m_browser->zoomIn(2); });
    navigation->addAction(tr("縮小"), QKeySequence::ZoomOut, m_browser,
                          [this] { m_browser->zoomOut(2); });
    navigation->addSeparator();
    navigation->addAction(tr("検索"), QKeySequence::Find, this, &HelpWindow::startFind);

    m_findBar = new QToolBar(tr("検索"));
    m_findBar->setMovable(false);
    addToolBar(Qt::BottomToolBarArea, m_findBar);
    m_findField = new QLineEdit;
    m_findField->setObjectName(QStringLiteral("find"));
    m_findField->setPlaceholderText(tr("検索する文字列"));
    m_findField->setMaximumWidth(240);
    m_findStatus = new QLabel;
    m_findBar->addWidget(new QLabel(tr("検索：")));
    m_findBar->addWidget(m_findField);
    m_findBar->addAction(tr("次へ"), this, [this] { findNext(); });
    m_findBar->addAction(tr("前へ"), this, [this] { findNext(true); });
    m_findBar->addWidget(m_findStatus);
    m_findBar->addAction(tr("閉じる"), m_findBar, &QToolBar::hide);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // Typing clears the last search's "not found", which spoke of the old text.
    connect(m_findField, &QLineEdit::textEdited, m_findStatus, &QLabel::clear);
    m_findBar->hide();

    // These two actions appear in no menu or bar; adding them to the window is what makes their
    // shortcuts work.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &HelpWindow::escape);
    addAction(escape);
    auto* close = new QAction(this);
    // Ctrl+W is there on every platform, and the platform's own keys for closing join it, without
    // a second Ctrl+W where they include it.
    QList<QKeySequence> close_keys{QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        if (!close_keys.contains(key)) close_keys.append(key);
    close->setShortcuts(close_keys);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void HelpWindow::escape() {
    // With the bar open but the focus in the page, Esc closes the whole window. A null focus
    // widget counts as outside the bar too.
    if (m_findBar->isVisible() && m_findBar->isAncestorOf(QApplication::focusWidget())) {
        m_findBar->hide();
        m_browser->setFocus();
    } else {
        close();
    }
}

void HelpWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyPalette();
}

void HelpWindow::applyPalette() {
    const QString sheet = help_style_sheet(palette());
    QTextDocument* page = m_browser->document();
    // A palette change that leaves the sheet's colours as they were costs no reload.
    if (sheet == page->defaultStyleSheet()) return;
    page->setDefaultStyleSheet(sheet);
    // The style sheet is read as the page is; read it again where it was.
    if (m_browser->source().isEmpty()) return;
    // Reloading builds the page anew and loses the place in it, so the scroll position is carried
    // across.
    const int scrolled = m_browser->verticalScrollBar()->value();
    m_browser->reload();
    m_browser->verticalScrollBar()->setValue(scrolled);
}

void HelpWindow::showPage(const QString& file) {
    m_browser->setSource(QUrl::fromLocalFile(file));
    platform().showAndActivate(this);
}

void HelpWindow::startFind() {
    m_findBar->show();
    m_findField->setFocus();
    m_findField->selectAll();
}

bool HelpWindow::findNext(bool backward) {
    const QString text = m_findField->text();
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A match becomes the browser's selection, so the next call goes on from there. From the last
    // match, a forward search fails here, moves the cursor to the start and finds the first match
    // below.
    bool found = m_browser->find(text, flags);
    if (!found) {
        // Once more from the other end of the page.
        QTextCursor cursor = m_browser->textCursor();
        // When the second search fails as well, the cursor stays at this end of the page and the
        // earlier selection is gone.
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(text, flags);
    }
    m_findStatus->setText(found ? QString() : tr("見つかりません"));
    return found;
}
