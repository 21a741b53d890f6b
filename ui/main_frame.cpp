#include "ui/main_frame.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "ui/calc_view.h"
#include "ui/color_scheme.h"
#include "ui/evaluation_thread.h"
#include "ui/font_choice.h"
#include "ui/font_zoom.h"
#include "ui/input_highlight.h"
#include "ui/message.h"
#include "ui/name_completer.h"
#include "ui/names_panel.h"
#include "ui/option_dlg.h"
#include "ui/output_lines.h"
#include "ui/placement.h"
#include "ui/settings.h"
#include "ui/sheet_names.h"
#include "ui/worksheet.h"

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent), m_view(new CalcView(this)) {
    setWindowTitle(APP_TITLE);
    setWindowIcon(QIcon(QStringLiteral(":/tarvix.png")));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setCentralWidget(m_view);
    // Grey, and gone as soon as the console holds any text.
    m_view->setPlaceholderText(tr("式を入力し Enter で計算します。\n例：1+2*3　x = 2^0.5　SQR(x)"));
    settings::set_save_failure_hook([this](const QString& file) { reportSaveFailure(file); });
    m_colors =
        new ColorSchemeFollower(ColorScheme(settings::read_int(settings::key::color_scheme)), this);
    buildTypingHelp();
    buildMenus();
    buildStatusLine();
    restorePlacement();

    // Esc in the console is a close request, delivered after the key.
    connect(m_view, &CalcView::closeRequested, this, &QWidget::close, Qt::QueuedConnection);

    readHotKey();
    setPrecision(settings::read_int(settings::key::precision));
    m_keepSession = settings::read_bool(settings::key::keep_session);
}

MainFrame::~MainFrame() {
    settings::set_save_failure_hook(nullptr);
}

void MainFrame::buildTypingHelp() {
    // The names as they stand after each run of work.
    m_names = new SheetNames(this);
    connect(m_view, &CalcView::busyChanged, m_names, [this](bool busy) {
        if (!busy) m_names->refresh(m_view->evaluationThread());
    });
    // Once the kept session, if any, is back.
    QTimer::singleShot(0, m_names, [this] { m_names->refresh(m_view->evaluationThread()); });
    highlight_input_lines(m_view, m_names);
    new NameCompleter(m_view, m_names);
    // Hidden until asked for; shown or not as the user left it.
    m_namesPanel = new NamesPanel(m_names, m_view, this);
    addDockWidget(Qt::RightDockWidgetArea, m_namesPanel);
    m_namesPanel->setVisible(settings::read_bool(settings::key::names_panel));
    connect(m_namesPanel->toggleViewAction(), &QAction::triggered, this,
            [](bool shown) { settings::write_bool(settings::key::names_panel, shown); });
    connect(m_namesPanel, &NamesPanel::closedByUser, this,
            [] { settings::write_bool(settings::key::names_panel, false); });
}

void MainFrame::buildStatusLine() {
    // Always the working precision; while a line computes long enough to be
    // noticed, how far the work is and a button that stops it as Esc does;
    // a settings file that cannot be written; and a session that cannot
    // be saved.
    QStatusBar* status = statusBar();
    m_busyText = new QLabel(status);
    m_busyText->setObjectName(QStringLiteral("busy"));
    m_busyText->hide();
    m_warning = new QLabel(status);
    m_warning->setObjectName(QStringLiteral("warning"));
    m_warning->hide();
    // The arguments of the built-in whose parentheses hold the caret.
    auto* call = new QLabel(status);
    call->setObjectName(QStringLiteral("call"));
    show_call_at_caret(m_view, m_names, call);
    m_stop = new QPushButton(tr("中止"), status);
    m_stop->setObjectName(QStringLiteral("stop"));
    m_stop->setFocusPolicy(Qt::NoFocus);
    m_stop->hide();
    // Permanent: a notice in the status line does not hide them.
    m_sessionIcon = new QLabel(status);
    const int icon = fontMetrics().height();
    m_sessionIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon, icon));
    m_sessionIcon->hide();
    m_sessionProblem = new QLabel(status);
    m_sessionProblem->setObjectName(QStringLiteral("sessionProblem"));
    m_sessionProblem->hide();
    m_precision = new QLabel(status);
    m_precision->setObjectName(QStringLiteral("precision"));
    status->setAccessibleName(tr("状態行"));
    m_precision->setAccessibleDescription(tr("計算の精度"));
    m_stop->setAccessibleDescription(tr("計算を中止します (Esc)"));
    // Clear of the window's edge.
    m_precision->setContentsMargins(0, 0, m_precision->fontMetrics().averageCharWidth(), 0);
    status->addWidget(m_busyText, 1);
    status->addWidget(call, 1);
    status->addWidget(m_warning);
    status->addPermanentWidget(m_sessionIcon);
    status->addPermanentWidget(m_sessionProblem, 1);
    status->addPermanentWidget(m_stop);
    status->addPermanentWidget(m_precision);
    status->setSizeGripEnabled(false);
    connect(m_stop, &QPushButton::clicked, m_view, &CalcView::cancel);
    connect(m_view, &CalcView::notice, this, &MainFrame::showNotice);
    connect(m_view, &CalcView::statusChanged, this, [this](const QString& text) {
        m_busyText->setText(text);
        m_busyText->setVisible(!text.isEmpty());
        m_stop->setVisible(!text.isEmpty());
    });
}

void MainFrame::showNotice(const QString& text) {
    // In place of the busy text and the warning; the precision stays.
    QStatusBar* status = statusBar();
    status->showMessage(text);
    connect(m_view->document(), &QTextDocument::contentsChanged, status, &QStatusBar::clearMessage,
            Qt::SingleShotConnection);
}

void MainFrame::showSessionProblem(const QString& text) {
    m_sessionProblem->setText(text);
    m_sessionProblem->setToolTip(text);
    m_sessionProblem->setVisible(!text.isEmpty());
    m_sessionIcon->setVisible(!text.isEmpty());
}

void MainFrame::newConsole() {
    if (m_view->isBusy()) {
        // Its next result would land in the empty console.
        m_view->cancel();
        connect(m_view, &CalcView::busyChanged, this, &MainFrame::newConsole,
                Qt::SingleShotConnection);
        return;
    }
    // One edit of the user's, which undo takes back.
    QTextCursor cursor(m_view->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(line_format(LineKind::Input));
    cursor.endEditBlock();
    worksheet::set_base(*m_view->document(), {});
    m_view->evaluationThread()->clearVariables();
    m_names->refresh(m_view->evaluationThread());
}

void MainFrame::setPrecision(int digits) {
    m_nPrecision = digits;
    m_view->setPrecision(digits);
    m_precision->setText(precisionText(digits));
}

QString MainFrame::precisionText(int digits) {
    return tr("%1桁").arg(digits);
}

void MainFrame::reportSaveFailure(const QString& file) {
    const QString text = tr("設定を保存できません：%1").arg(file);
    std::fprintf(stderr, "%s: %s\n", qPrintable(APP_TITLE), text.toUtf8().constData());
    m_warning->setText(text);
    m_warning->setToolTip(text);
    m_warning->show();
}

void MainFrame::readHotKey() {
    const std::optional<HotKey> stored = settings::read_hot_key();
    m_storedHotKeyInvalid = !stored;
    m_nHotKeyMod = stored.value_or(HotKey{}).modifiers;
    m_nHotKeyChar = stored.value_or(HotKey{}).key;
}

void MainFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    // A "\t" in an item's text shows the key beside it; the keys themselves
    // are handled by the console.
    QMenu* file = bar->addMenu(tr("ファイル(&F)"));
    QAction* fresh = file->addAction(tr("新規(&N)\tCtrl+N"), this, &MainFrame::newConsole);
    fresh->setShortcut(QKeySequence::New);
    connect(file->addAction(tr("閉じる(&C)\tEsc")), &QAction::triggered, this,
            &MainFrame::hideOrMinimise);
    file->addSeparator();
    connect(file->addAction(tr("Tarvixの終了(&X)")), &QAction::triggered, this,
            &MainFrame::exitRequested);

    QMenu* edit = bar->addMenu(tr("編集(&E)"));
    QAction* undo = edit->addAction(tr("元に戻す(&U)\tCtrl+Z"), m_view, &CalcView::undoStep);
    QAction* redo = edit->addAction(tr("やり直し(&Y)\tCtrl+Y"), m_view, &CalcView::redoStep);
    edit->addSeparator();
    QAction* cut = edit->addAction(tr("切り取り(&T)\tCtrl+X"), m_view, &CalcView::cutLines);
    QAction* copy = edit->addAction(tr("コピー(&C)\tCtrl+C"), m_view, &CalcView::copy);
    // Ctrl+C with nothing selected copies the value of the caret's line.
    QAction* copyValue =
        edit->addAction(tr("結果をコピー(&R)\tCtrl+C"), m_view, &CalcView::copyValue);
    QAction* paste = edit->addAction(tr("貼り付け(&P)\tCtrl+V"), m_view, &CalcView::pasteClipboard);
    edit->addSeparator();
    edit->addAction(tr("全て選択(&A)\tCtrl+A"), m_view, &CalcView::selectAll);
    edit->addSeparator();
    edit->addAction(tr("再計算(&L)\tF9"), m_view, &CalcView::recalculate);
    edit->addAction(tr("カーソル行から再計算(&D)\tShift+F9"), m_view,
                    &CalcView::recalculateFromCaret);

    undo->setEnabled(false);
    cut->setEnabled(false);
    copy->setEnabled(false);
    redo->setEnabled(false);
    connect(m_view, &CalcView::undoAvailable, undo, &QAction::setEnabled);
    connect(m_view, &CalcView::redoAvailable, redo, &QAction::setEnabled);
    connect(m_view, &CalcView::copyAvailable, cut,
            [this, cut](bool selected) { cut->setEnabled(selected && !m_view->isBusy()); });
    connect(m_view, &CalcView::copyAvailable, copy, &QAction::setEnabled);
    // While lines compute the text only grows at the program's hand.
    connect(m_view, &CalcView::busyChanged, this, [this, undo, redo, cut](bool busy) {
        undo->setEnabled(!busy && m_view->document()->isUndoAvailable());
        redo->setEnabled(!busy && m_view->document()->isRedoAvailable());
        cut->setEnabled(!busy && m_view->textCursor().hasSelection());
    });
    // Paste is offered while the clipboard holds text, the value's copy
    // while nothing is selected and the caret's line shows a value.
    connect(edit, &QMenu::aboutToShow, paste, [this, paste, copyValue] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        paste->setEnabled(data != nullptr && data->hasText());
        copyValue->setEnabled(!m_view->textCursor().hasSelection() &&
                              !m_view->valueAtCaret().isEmpty());
    });

    // The console's font size; the keys work wherever the focus is in the window.
    auto* zoom = new FontZoom(m_view);
    QMenu* view = bar->addMenu(tr("表示(&V)"));
    view->addAction(tr("拡大(&I)\tCtrl++"), zoom, &FontZoom::zoomIn)
        ->setShortcuts(
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    view->addAction(tr("縮小(&O)\tCtrl+-"), zoom, &FontZoom::zoomOut)
        ->setShortcuts(QKeySequence::ZoomOut);
    view->addAction(tr("標準の大きさ(&R)\tCtrl+0"), zoom, &FontZoom::reset)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    view->addSeparator();
    QAction* panel = m_namesPanel->toggleViewAction();
    panel->setText(tr("変数の一覧(&L)"));
    view->addAction(panel);

    QMenu* options = bar->addMenu(tr("設定(&S)"));
    options->addAction(tr("フォント(&F)..."), this, [this] { choose_console_font(m_view); });
    options->addAction(tr("オプション(&O)..."), this, &MainFrame::runOptions);

    QMenu* help = bar->addMenu(tr("ヘルプ(&H)"));
    QAction* contents = help->addAction(tr("目次(&C)\tF1"), this, &MainFrame::helpRequested);
    help->addSeparator();
    help->addAction(tr("Tarvixについて(&A)..."), this, &MainFrame::aboutRequested);

    // F1 opens the help, as the menu shows.
    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, contents, &QAction::trigger);
    addAction(f1);
}

QSize MainFrame::firstStartSize() const {
    const QFontMetrics metrics(m_view->font());
    const int margins = 2 * (m_view->frameWidth() + int(m_view->document()->documentMargin()));
    const int console = 40 * metrics.horizontalAdvance(u'0') + margins +
                        m_view->verticalScrollBar()->sizeHint().width();
    // The status line's longest progress text beside the stop button and
    // the widest precision, with room for the gaps between them.
    const int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int status = m_busyText->fontMetrics().horizontalAdvance(CalcView::widestStatusText()) +
                       m_stop->sizeHint().width() +
                       m_precision->fontMetrics().horizontalAdvance(precisionText(9999)) +
                       m_precision->contentsMargins().right() + 6 * std::max(gap, 6);
    const int width = std::max(console, status);
    const int height = 12 * metrics.lineSpacing() + margins + menuBar()->sizeHint().height() +
                       statusBar()->sizeHint().height();
    return {width, height};
}

void MainFrame::restorePlacement() {
    using settings::key;
    const QVariant left = settings::stored(key::left), top = settings::stored(key::top),
                   right = settings::stored(key::right), bottom = settings::stored(key::bottom);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!left.isValid() || !top.isValid() || !right.isValid() || !bottom.isValid()) {
        const QRect placement = first_placement(firstStartSize(), primary->availableGeometry());
        move(placement.topLeft());
        resize(placement.size());
        return;
    }
    // Checked, never trusted: the window goes on the screen that holds the
    // stored centre, or the primary one, and fits inside it.
    const StoredPlacement stored{left.toLongLong(), top.toLongLong(), right.toLongLong(),
                                 bottom.toLongLong()};
    const long long centre_x = stored.left / 2 + stored.right / 2;
    const long long centre_y = stored.top / 2 + stored.bottom / 2;
    QScreen* screen = nullptr;
    if (centre_x >= INT_MIN && centre_x <= INT_MAX && centre_y >= INT_MIN && centre_y <= INT_MAX)
        screen = QGuiApplication::screenAt(QPoint(int(centre_x), int(centre_y)));
    const QRect placement = fit_placement(stored, (screen ? screen : primary)->availableGeometry(),
                                          firstStartSize(), FRAME_ALLOWANCE);
    move(placement.topLeft());
    resize(placement.size());
    // What was fitted is what is kept, so a bad value never comes back.
    if (StoredPlacement{placement.left(), placement.top(),
                        placement.left() + (long long)placement.width(),
                        placement.top() + (long long)placement.height()} != stored) {
        settings::write_int(key::left, placement.left());
        settings::write_int(key::top, placement.top());
        settings::write_int(key::right, placement.left() + placement.width());
        settings::write_int(key::bottom, placement.top() + placement.height());
    }
}

void MainFrame::savePlacement() const {
    // The frame's origin (pos) and the content's size, from the normal
    // geometry when the window is maximised or minimised.
    const bool normal =
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    const QRect content = normal ? geometry() : normalGeometry();
    const QPoint frame_offset = normal ? geometry().topLeft() - pos() : m_normalFrameOffset;
    const QPoint origin = content.topLeft() - frame_offset;
    settings::write_int(settings::key::left, origin.x());
    settings::write_int(settings::key::top, origin.y());
    settings::write_int(settings::key::right, origin.x() + content.width());
    settings::write_int(settings::key::bottom, origin.y() + content.height());
}

void MainFrame::registerStoredHotKey() {
    if (m_storedHotKeyInvalid) {
        m_storedHotKeyInvalid = false;
        show_message(
            this, tr("保存されていた呼び出しキーが正しくないため、既定の Ctrl+Alt+A に戻しました。"
                     "「設定」-「オプション」で変更できます。"));
        settings::write_hot_key({m_nHotKeyMod, m_nHotKeyChar});
    }
    if (!m_hotKeyHooks.registerKey) return;
    const HotKeyResult result = m_hotKeyHooks.registerKey(m_nHotKeyMod, m_nHotKeyChar);
    if (result == HotKeyResult::NoKey)
        show_message(this, tr("呼び出しキーの文字を打つキーがこのキーボードにありません。"
                              "「設定」-「オプション」で変更してください。"));
    else if (result != HotKeyResult::Registered)
        show_message(
            this,
            tr("呼び出しキーは既に使われています。「設定」-「オプション」で変更してください。"));
}

void MainFrame::shutDown() {
    savePlacement();
    emit shuttingDown();
    if (m_hotKeyHooks.release) m_hotKeyHooks.release();
}

void MainFrame::showAndActivate() {
    platform().showAndActivate(this);
}

void MainFrame::hideOrMinimise() {
    // A hidden window has no taskbar entry, so it is hidden only if the tray icon can bring it
    // back.
    if (hasTrayIcon())
        hide();
    else
        showMinimized();
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Noted in the normal state only, for savePlacement to use when the window is later maximised
    // or minimised.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_normalFrameOffset = geometry().topLeft() - pos();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Closing never ends the program; only the exit command does.
    event->ignore();
    // Qt leaves the window open after an ignored event, so it is put away here. Esc in the console
    // arrives here too, through close().
    hideOrMinimise();
}

void MainFrame::runOptions() {
    const int old_mod = m_nHotKeyMod;
    const int old_char = m_nHotKeyChar;
    OptionDlg dialog(currentOptions(), this);
    if (m_hotKeyHooks.describe) dialog.setHotKeyDescription(m_hotKeyHooks.describe());
    bool rejected_key = false;
    while (dialog.exec() == QDialog::Accepted) {
        const HotKeyResult result = applyOptions(dialog.options());
        if (result == HotKeyResult::Registered) return;
        rejected_key = true;
        if (result == HotKeyResult::NoKey)
            show_message(
                this, tr("指定された呼び出しキーの文字を打つキーがこのキーボードにありません。"));
        else
            show_message(this, tr("指定された呼び出しキーは既に使われています。"));
    }
    // Cancelled after a key was refused: the old key was released for the
    // attempt, so take it back rather than leave the window without one.
    if (rejected_key && m_hotKeyHooks.registerKey) m_hotKeyHooks.registerKey(old_mod, old_char);
}

void MainFrame::applyKeepSession(bool keep) {
    if (keep == m_keepSession) return;
    m_keepSession = keep;
    settings::write_bool(settings::key::keep_session, keep);
    emit keepSessionChanged(keep);
}

Options MainFrame::currentOptions() const {
    Options current;
    current.precision = m_nPrecision;
    current.hotKey = {m_nHotKeyMod, m_nHotKeyChar};
    current.colorScheme = m_colors->choice();
    current.autostart = platform().autostartEnabled();
    current.keepSession = m_keepSession;
    current.autoRecalculate = settings::read_bool(settings::key::auto_recalculate);
    current.consoleMode = !settings::read_bool(settings::key::replace_results);
    current.language = settings::read_language();
    return current;
}

HotKeyResult MainFrame::applyOptions(const Options& options) {
    const HotKey key = options.hotKey;
    if (m_hotKeyHooks.release) m_hotKeyHooks.release();
    if (m_hotKeyHooks.registerKey)
        if (const HotKeyResult result = m_hotKeyHooks.registerKey(key.modifiers, key.key);
            result != HotKeyResult::Registered)
            return result;
    m_nHotKeyMod = key.modifiers;
    m_nHotKeyChar = key.key;
    settings::write_hot_key(key);
    setPrecision(options.precision);
    settings::write_int(settings::key::precision, options.precision);
    m_colors->setChoice(options.colorScheme);
    settings::write_int(settings::key::color_scheme, int(options.colorScheme));
    applyKeepSession(options.keepSession);
    settings::write_bool(settings::key::auto_recalculate, options.autoRecalculate);
    settings::write_bool(settings::key::replace_results, !options.consoleMode);
    m_view->setAutoRecalculates(options.autoRecalculate);
    m_view->setReplacesResults(!options.consoleMode);
    settings::write_language(options.language);
    // The entry is the setting: it changes only when the box was changed,
    // so an entry edited by hand is left alone.
    QString reason;
    if (options.autostart != platform().autostartEnabled() &&
        !platform().setAutostart(options.autostart, &reason))
        show_message(this, tr("ログイン時の起動の設定を書き込めません：") + reason);
    return HotKeyResult::Registered;
}
