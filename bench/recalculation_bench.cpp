// The worksheet's recalculation: an offscreen CalcView holding a sheet,
// whose first line is changed and entered, timed until every line that
// depends on it has its new result. Two sheets, at 15 digits:
//   BM_EveryLineDepends/1000: "x = 1" then 999 lines "x = x + 1", each
//       reading the line above (all are evaluated again);
//   BM_TenLinesDepend/10000: "x = 1", ten lines "x*2" spread through the
//       sheet, the rest "1+1" that read nothing (ten are evaluated again).
// BM_StaleMarksAfterAKey: what marking the sheet fresh or stale costs the
// window after a key typed on its first line, 10,000 lines.
// Wall time from the Enter to the last result; "window ms" is the window
// thread's CPU time of it, the part that typing would wait for; "formats"
// how many formats the document holds at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>

#include <ctime>

#include "ui/calc_view.h"

namespace {

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void finish(CalcView& view) {
    while (view.isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void measure(benchmark::State& state, const QString& sheet) {
    CalcView view;
    view.resize(400, 300);
    view.show();
    view.pasteText(sheet);
    finish(view);
    int value = 1;
    double windowMs = 0;
    for (auto _ : state) {
        // The first line changed, then entered.
        QTextCursor line(view.document()->firstBlock());
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(QStringLiteral("x = %1").arg(++value));
        view.setTextCursor(line);
        const double cpu = thread_cpu_ms();
        view.evaluateCurrentLine();
        finish(view);
        windowMs += thread_cpu_ms() - cpu;
    }
    state.counters["window ms"] = benchmark::Counter(windowMs / double(state.iterations()));
    // The document keeps every block format it has held (undo may want it
    // back): each recalculation adds one for each record it changes.
    state.counters["formats"] = double(view.document()->allFormats().size());
}

void BM_EveryLineDepends(benchmark::State& state) {
    QString sheet = QStringLiteral("x = 1\n");
    for (int i = 1; i < state.range(0); ++i) sheet += QStringLiteral("x = x + 1\n");
    measure(state, sheet);
}

void BM_TenLinesDepend(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QString sheet = QStringLiteral("x = 1\n");
    for (int i = 1; i < lines; ++i)
        sheet += i % (lines / 10) == 0 ? QStringLiteral("x*2\n") : QStringLiteral("1+1\n");
    measure(state, sheet);
}

// A key typed on the first line of a 10,000-line sheet marks what depends
// on it stale: the walk down the sheet that each change costs the window.
void BM_StaleMarksAfterAKey(benchmark::State& state) {
    QString sheet = QStringLiteral("x = 1\n");
    for (int i = 1; i < state.range(0); ++i)
        sheet += i % 2 == 0 ? QStringLiteral("x*2\n") : QStringLiteral("y = %1\n").arg(i);
    CalcView view;
    view.resize(400, 300);
    view.show();
    view.pasteText(sheet);
    finish(view);
    QTextCursor caret(view.document()->firstBlock());
    caret.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        caret.insertText(QStringLiteral("0"));
        view.refreshNow();
    }
}

}   // namespace

BENCHMARK(BM_StaleMarksAfterAKey)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryLineDepends)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TenLinesDepend)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
