#include "ui/help_window.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

#include "platform/platform.h"

HelpWindow::HelpWindow(QWidget* parent)
    // On top like the calculator's window, or the help would open behind it.
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(tr("Tarvix ヘルプ"));
    resize(720, 640);

    m_browser = new QTextBrowser;
    // http, https and mailto go to the desktop's handlers; files are shown here.
    m_browser->setOpenExternalLinks(true);
    setCentralWidget(m_browser);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Tarvix ヘルプ") : title);
    });

    QToolBar* navigation = addToolBar(tr("移動"));
    navigation->setMovable(false);
    QAction* back = navigation->addAction(tr("◀ 戻る"), m_browser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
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
    QAction* close_find = m_findBar->addAction(tr("閉じる"), m_findBar, &QToolBar::hide);
    close_find->setShortcut(Qt::Key_Escape);
    close_find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(m_findField, &QLineEdit::textEdited, m_findStatus, &QLabel::clear);
    m_findBar->hide();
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
    bool found = m_browser->find(text, flags);
    if (!found) {
        // Once more from the other end of the page.
        QTextCursor cursor = m_browser->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(text, flags);
    }
    m_findStatus->setText(found ? QString() : tr("見つかりません"));
    return found;
}
