// Killed with SIGKILL at random moments while lines are pasted and typed,
// the program always comes back with a whole session, never a mix of two
// saves: its variables stand after the results it shows. The test runs
// itself as the worker ("--work"), a CalcApp that keeps pasting and typing,
// and reads what each kill left before the next worker restores it.
#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#include "language/language.h"
#include "tests/ui/ui_test_support.h"
#include "ui/calc_app.h"
#include "ui/calc_view.h"
#include "ui/evaluation_thread.h"
#include "ui/main_frame.h"
#include "ui/output_lines.h"
#include "ui/session_file.h"
#include "ui/session_keeper.h"

namespace {

// The value of n that the session's lines show: the result below the last
// line "n", if any (its group marks left out).
std::optional<long> shown_n(const SessionRecord& session) {
    for (qsizetype i = session.lines.size() - 2; i >= 0; --i)
        if (session.lines[i] == QStringLiteral("n") && session.kinds[i + 1] == LineKind::Result)
            return QString(session.lines[i + 1]).remove(u'\'').toLong();
    return std::nullopt;
}

// n as the variables hold it; nothing when there is no n.
std::optional<long> variable_n(const std::vector<variable_record>& variables) {
    evaluator calc;
    if (!calc.restore_variables(variables)) return -1;
    const line_result n = calc.evaluate("n");
    if (n.what != line_result::kind::value) return std::nullopt;
    return QString::fromStdString(n.text).remove(u'\'').toLong();
}

// What the worker says once it has restored: "restored LINES N" (N -1
// without n).
QByteArray restored_line(qsizetype lines, std::optional<long> n) {
    return QStringLiteral("restored %1 %2\n").arg(lines).arg(n ? *n : -1).toUtf8();
}

// The worker: restores, says what it restored, then pastes ten steps of n
// whenever the console is idle and types a comment a letter at a time in
// between, until it is killed.
int work() {
    CalcApp app;
    app.initInstance({QStringLiteral("/s")});
    CalcView* view = app.mainFrame()->view();
    SessionRecord shown;
    read_console(*view->document(), shown);
    std::vector<variable_record> variables;
    view->evaluationThread()->withEvaluator([&](evaluator& calc) { variables = calc.variables(); },
                                            true);
    std::fputs(restored_line(shown.lines.size(), variable_n(variables)).constData(), stdout);
    std::fflush(stdout);

    view->moveCursor(QTextCursor::End);
    if (!variable_n(variables)) view->pasteText(QStringLiteral("\nn = 0\n"));
    const QString steps =
        QStringList(10, QStringLiteral("n = n + 1 + 0*ARCTAN(0.3)*EXP(1.1)\nn")).join(u'\n') +
        u'\n';
    QTimer ticker;
    ticker.setInterval(5);
    int typed = 0;
    QObject::connect(&ticker, &QTimer::timeout, view, [&] {
        if (view->isBusy()) return;
        view->moveCursor(QTextCursor::End);
        if (typed < 6) {
            view->insertPlainText(typed == 0 ? QStringLiteral("#") : QString(QChar(u'a' + typed)));
            ++typed;
            return;
        }
        typed = 0;
        view->pasteText(u'\n' + steps);
    });
    ticker.start();
    return QApplication::exec();
}

}   // namespace

class SessionCrashTest : public QObject {
    Q_OBJECT

private slots:
    void everyRestoreAfterAKillIsWholeAndConsistent() {
        clear_settings();
        const QString file = session_file::path();
        constexpr int CYCLES = 30;
        int saved_between = 0;   // kills after which the file had changed
        QByteArray before;
        for (int cycle = 0; cycle < CYCLES; ++cycle) {
            const session_file::ReadResult left = session_file::read(file);
            QVERIFY2(left.what == session_file::ReadResult::outcome::none ||
                         left.what == session_file::ReadResult::outcome::read,
                     qPrintable(QStringLiteral("cycle %1: the file is damaged").arg(cycle)));
            std::optional<long> n;
            qsizetype lines = 1;   // an empty console's one line
            if (left.what == session_file::ReadResult::outcome::read) {
                n = variable_n(left.session.variables);
                QVERIFY(n != -1);
                lines = left.session.lines.size();
                if (const std::optional<long> shown = shown_n(left.session))
                    QVERIFY2(
                        n && (*n == *shown || *n == *shown + 1),
                        qPrintable(QStringLiteral("cycle %1: n = %2 beside %3 shown:\n%4")
                                       .arg(cycle)
                                       .arg(n ? *n : -1)
                                       .arg(*shown)
                                       .arg(left.session.lines.mid(left.session.lines.size() - 30)
                                                .join(u'|'))));
                QFile bytes(file);
                QVERIFY(bytes.open(QIODevice::ReadOnly));
                if (std::exchange(before, bytes.readAll()) != before) ++saved_between;
            }

            QProcess worker;
            worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--work")});
            QVERIFY(worker.waitForStarted());
            QVERIFY(worker.waitForReadyRead(60000));
            QCOMPARE(worker.readLine(), restored_line(lines, n));
            QTest::qWait(int(QRandomGenerator::global()->bounded(200, 2000)));
            worker.kill();
            QVERIFY(worker.waitForFinished());
        }
        qInfo("%d of %d kills came after a save", saved_between, CYCLES);
        // Proves something only if kills came while saves went on.
        QVERIFY(saved_between >= CYCLES / 10);
    }
};

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--work") == 0) return work();
    SessionCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "session_crash_test.moc"
