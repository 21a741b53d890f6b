#include "main_frame.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QMimeData>
#include <QScreen>

#include "calc_view.h"
#include "message.h"
#include "option_dlg.h"
#include "settings.h"
#include "window_activation.h"

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent), m_view(new CalcView(this)) {
    setWindowTitle(APP_TITLE);
    setWindowIcon(QIcon(QStringLiteral(":/tarvix.png")));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setCentralWidget(m_view);
    buildMenus();
    buildStatusLine();
    restorePlacement();

    // Esc in the console is a close request, delivered after the key.
    connect(m_view, &CalcView::closeRequested, this, &QWidget::close, Qt::QueuedConnection);

    m_nHotKeyMod = settings::read_int(settings::key::hot_key_mod);
    m_nHotKeyChar = settings::read_int(settings::key::hot_key_char);
    m_nMaxPrec = settings::read_max_prec();
    m_view->setPrecision(m_nMaxPrec);
}

void MainFrame::buildStatusLine() {
    // Shown only while a line computes long enough to be noticed: how far
    // the work is, and a button that stops it as Esc does.
    QStatusBar* status = statusBar();
    auto* label = new QLabel(status);
    auto* stop = new QPushButton(tr("中止"), status);
    stop->setFocusPolicy(Qt::NoFocus);
    status->addWidget(label, 1);
    status->addPermanentWidget(stop);
    status->setSizeGripEnabled(false);
    status->hide();
    connect(stop, &QPushButton::clicked, m_view, &CalcView::cancel);
    connect(m_view, &CalcView::statusChanged, this, [status, label](const QString& text) {
        label->setText(text);
        status->setVisible(!text.isEmpty());
    });
}

void MainFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    // A "\t" in an item's text shows the key beside it; the keys themselves
    // are handled by the console.
    QMenu* file = bar->addMenu(tr("ファイル(&F)"));
    connect(file->addAction(tr("閉じる(&C)\tEsc")), &QAction::triggered,
            this, &MainFrame::hideOrMinimise);
    file->addSeparator();
    connect(file->addAction(tr("Tarvixの終了(&X)")), &QAction::triggered,
            this, &MainFrame::exitRequested);

    QMenu* edit = bar->addMenu(tr("編集(&E)"));
    QAction* undo = edit->addAction(tr("元に戻す(&U)\tCtrl+Z"), m_view, &CalcView::undo);
    edit->addSeparator();
    QAction* cut = edit->addAction(tr("切り取り(&T)\tCtrl+X"), m_view, &CalcView::cut);
    QAction* copy = edit->addAction(tr("コピー(&C)\tCtrl+C"), m_view, &CalcView::copy);
    // Ctrl+C with nothing selected copies the value of the caret's line.
    QAction* copyValue = edit->addAction(tr("結果をコピー(&R)\tCtrl+C"), m_view, &CalcView::copyValue);
    QAction* paste = edit->addAction(tr("貼り付け(&P)\tCtrl+V"), m_view,
                                     &CalcView::pasteClipboard);
    edit->addSeparator();
    edit->addAction(tr("全て選択(&A)\tCtrl+A"), m_view, &CalcView::selectAll);
    edit->addSeparator();
    edit->addAction(tr("再計算(&L)\tF9"), m_view, &CalcView::recalculate);
    edit->addAction(tr("カーソル行から再計算(&D)\tShift+F9"), m_view, &CalcView::recalculateFromCaret);

    undo->setEnabled(false);
    cut->setEnabled(false);
    copy->setEnabled(false);
    connect(m_view, &CalcView::undoAvailable, undo, &QAction::setEnabled);
    connect(m_view, &CalcView::copyAvailable, cut,
            [this, cut](bool selected) { cut->setEnabled(selected && !m_view->isBusy()); });
    connect(m_view, &CalcView::copyAvailable, copy, &QAction::setEnabled);
    // While lines compute the text only grows at the program's hand.
    connect(m_view, &CalcView::busyChanged, this, [this, undo, cut](bool busy) {
        undo->setEnabled(!busy && m_view->document()->isUndoAvailable());
        cut->setEnabled(!busy && m_view->textCursor().hasSelection());
    });
    // Paste is offered while the clipboard holds text, the value's copy
    // while nothing is selected and the caret's line shows a value.
    connect(edit, &QMenu::aboutToShow, paste, [this, paste, copyValue] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        paste->setEnabled(data != nullptr && data->hasText());
        copyValue->setEnabled(!m_view->textCursor().hasSelection() && !m_view->valueAtCaret().isEmpty());
    });

    QMenu* options = bar->addMenu(tr("設定(&S)"));
    options->addAction(tr("フォント(&F)..."), m_view, &CalcView::chooseFont);
    options->addAction(tr("オプション(&O)..."), this, &MainFrame::runOptions);

    QMenu* help = bar->addMenu(tr("ヘルプ(&H)"));
    QAction* contents = help->addAction(tr("目次(&C)\tF1"), this,
                                        &MainFrame::helpRequested);
    help->addSeparator();
    help->addAction(tr("Tarvixについて(&A)..."), this, &MainFrame::aboutRequested);

    // F1 opens the help, as the menu shows.
    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, contents, &QAction::trigger);
    addAction(f1);
}

void MainFrame::restorePlacement() {
    using settings::key;
    const int left = settings::read_int(key::left);
    const int top = settings::read_int(key::top);
    const int right = settings::read_int(key::right);
    const int bottom = settings::read_int(key::bottom);
    QRect placement(QPoint(left, top), QSize(right - left, bottom - top));
    if (placement.width() <= 0 || placement.height() <= 0)
        placement.setSize(QSize(settings::default_value(key::right).toInt()
                                    - settings::default_value(key::left).toInt(),
                                settings::default_value(key::bottom).toInt()
                                    - settings::default_value(key::top).toInt()));
    // A window stored on a screen that is gone would never be seen again.
    if (QGuiApplication::screenAt(placement.center()) == nullptr)
        placement.moveTopLeft(QPoint(0, 0));
    move(placement.topLeft());
    resize(placement.size());
}

void MainFrame::savePlacement() const {
    // The frame's origin (pos) and the content's size, from the normal
    // geometry when the window is maximised or minimised.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized
                                           | Qt::WindowFullScreen));
    const QRect content = normal ? geometry() : normalGeometry();
    const QPoint frame_offset = normal ? geometry().topLeft() - pos() : m_normalFrameOffset;
    const QPoint origin = content.topLeft() - frame_offset;
    settings::write_int(settings::key::left, origin.x());
    settings::write_int(settings::key::top, origin.y());
    settings::write_int(settings::key::right, origin.x() + content.width());
    settings::write_int(settings::key::bottom, origin.y() + content.height());
}

bool MainFrame::registerStoredHotKey() {
    if (!m_hotKey.registerKey || m_hotKey.registerKey(m_nHotKeyMod, m_nHotKeyChar))
        return true;
    show_message(this, tr("呼び出しキーは既に使われています。「設定」-「オプション」で変更してください。"));
    return false;
}

void MainFrame::shutDown() {
    savePlacement();
    emit shuttingDown();
    if (m_hotKey.release)
        m_hotKey.release();
}

void MainFrame::showAndActivate() {
    ::showAndActivate(this);
}

void MainFrame::hideOrMinimise() {
    if (hasTrayIcon())
        hide();
    else
        showMinimized();
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_normalFrameOffset = geometry().topLeft() - pos();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Closing never ends the program; only the exit command does.
    event->ignore();
    hideOrMinimise();
}

void MainFrame::runOptions() {
    const int old_mod = m_nHotKeyMod;
    const int old_char = m_nHotKeyChar;
    OptionDlg dialog(m_nHotKeyMod, m_nHotKeyChar, m_nMaxPrec, this);
    if (m_hotKey.describe)
        dialog.setHotKeyDescription(m_hotKey.describe());
    bool rejected_key = false;
    while (dialog.exec() == QDialog::Accepted) {
        if (applyOptions(dialog.hotKeyMod(), dialog.hotKeyChar(), dialog.precision()))
            return;
        rejected_key = true;
        show_message(this, tr("指定された呼び出しキーは既に使われています。"));
    }
    // Cancelled after a key was refused: the old key was released for the
    // attempt, so take it back rather than leave the window without one.
    if (rejected_key && m_hotKey.registerKey)
        m_hotKey.registerKey(old_mod, old_char);
}

bool MainFrame::applyOptions(int modifiers, int key_char, int precision) {
    if (m_hotKey.release)
        m_hotKey.release();
    if (m_hotKey.registerKey && !m_hotKey.registerKey(modifiers, key_char))
        return false;
    m_view->setPrecision(precision);
    m_nHotKeyMod = modifiers;
    settings::write_int(settings::key::hot_key_mod, m_nHotKeyMod);
    m_nHotKeyChar = key_char;
    settings::write_int(settings::key::hot_key_char, m_nHotKeyChar);
    m_nMaxPrec = precision;
    settings::write_int(settings::key::max_prec, m_nMaxPrec);
    return true;
}
