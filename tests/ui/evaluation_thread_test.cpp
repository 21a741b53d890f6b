// The evaluation worker without a window: lines in, outputs out, and a
// cancel that stops the line computing and leaves the state as it was.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "ui/evaluation_thread.h"

namespace {

const QString INTERRUPTED = QStringLiteral("ERR9001: 計算を中断した");

// 1500 fractional powers: seconds of work at 2000 digits.
QString slow_line() {
    return QStringList(1500, QStringLiteral("3^.3")).join(u'+');
}

}   // namespace

class EvaluationThreadTest : public QObject {
    Q_OBJECT

private:
    // The outputs of the jobs, in the order they answered.
    static QStringList outputs(const QSignalSpy& spy) {
        QStringList texts;
        for (const QList<QVariant>& answer : spy) texts.append(answer.at(1).toString());
        return texts;
    }

private slots:
    void linesShareOneStateInOrder() {
        EvaluationThread evaluator;
        QSignalSpy spy(&evaluator, &EvaluationThread::evaluated);
        evaluator.setPrecision(6);
        const quint64 first = evaluator.submit(QStringLiteral("x = 1/3"));
        evaluator.submit(QStringLiteral("x"));
        evaluator.setPrecision(20);
        evaluator.submit(QStringLiteral("x*3"));
        evaluator.submit(QStringLiteral("２÷３"));
        QTRY_COMPARE(spy.size(), 4);
        QCOMPARE(spy.at(0).at(0).toULongLong(), first);
        // x keeps its exact value 1/3 beside the 18 digits it was rounded to at 6.
        QCOMPARE(outputs(spy), (QStringList{"", "0.333333", "1", "0.66666666666666666667"}));
    }

    void cancelInterruptsTheLineAndKeepsTheState() {
        EvaluationThread evaluator;
        QSignalSpy spy(&evaluator, &EvaluationThread::evaluated);
        evaluator.setPrecision(2000);
        evaluator.submit(QStringLiteral("x = 7"));
        QTRY_COMPARE(spy.size(), 1);
        evaluator.submit("y = " + slow_line());
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        evaluator.cancel();
        QTRY_COMPARE(spy.size(), 2);
        // A generous bound for a loaded machine; the figure itself comes
        // from the benchmark and the end-to-end measurement.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(spy.at(1).at(1).toString(), INTERRUPTED);

        evaluator.submit(QStringLiteral("x*2"));
        evaluator.submit(QStringLiteral("y"));
        evaluator.submit(QStringLiteral("LEN = 1/3"));   // not a function: a variable
        evaluator.submit(QStringLiteral("LEN"));
        QTRY_COMPARE(spy.size(), 6);
        QCOMPARE(spy.at(2).at(1).toString(), QStringLiteral("14"));
        QCOMPARE(spy.at(3).at(1).toString(), QStringLiteral("ERR3101: 初期化されていない変数: y"));
        QCOMPARE(spy.at(5).at(1).toString().size(), 2002);   // still 2000 digits
    }

    // Jobs submitted before the cancel are all cancelled, even one that had
    // not started; jobs after it run.
    void cancelReachesJobsNotStartedYet() {
        EvaluationThread evaluator;
        QSignalSpy spy(&evaluator, &EvaluationThread::evaluated);
        evaluator.setPrecision(2000);
        evaluator.submit(slow_line());
        evaluator.submit(QStringLiteral("1+1"));
        evaluator.cancel();
        evaluator.submit(QStringLiteral("2+2"));
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(outputs(spy), (QStringList{INTERRUPTED, INTERRUPTED, "4"}));
    }

    // Destroying the worker in the middle of a line ends it at once.
    void destructionStopsTheLine() {
        QElapsedTimer clock;
        {
            EvaluationThread evaluator;
            evaluator.setPrecision(2000);
            evaluator.submit(slow_line());
            QTest::qWait(100);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(EvaluationThreadTest)
#include "evaluation_thread_test.moc"
