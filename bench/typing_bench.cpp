// The cost of a key in the console at the end of a long sheet: a key press
// sent to an offscreen CalcView, the repaint that follows it, and the events
// it leaves (the completion list's), timed together. The sheet holds
// `lines` input lines (a tenth of them assignments, so a tenth as many
// variables) with their results.
//
// BM_KeyWithTypingHelp has the highlighting and the completion on, as the
// window has them; BM_KeyPlain is the bare console, the floor under it. The
// two should differ by a constant, whatever the length of the sheet.
// BM_KeyPlainAtTop types on an empty first line above the sheet instead:
// what the line names reaches down the whole sheet, which reads none of it.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstdlib>
#include <memory>

#include "ui/calc_view.h"
#include "ui/input_highlight.h"
#include "ui/name_completer.h"
#include "ui/sheet_names.h"

namespace {

QString sheet_of(qsizetype lines) {
    QString text;
    for (qsizetype i = 0; i < lines; ++i)
        text += i % 10 == 0 ? QStringLiteral("rate%1 = SQR(%1) + 1 # kept\n").arg(i)
                            : QStringLiteral("(1+2)*ROUND(%1/7, 3) - rate0\n").arg(i);
    return text;
}

void finish(CalcView& view) {
    while (view.isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void type(CalcView& view, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&view, &press);
    view.viewport()->repaint();
    QCoreApplication::processEvents();
}

void measure_keys(benchmark::State& state, bool help, bool atTop = false) {
    CalcView view;
    SheetNames names;
    if (help) {
        highlight_input_lines(&view, &names);
        new NameCompleter(&view, &names);
    }
    view.resize(500, 400);
    view.show();
    view.pasteText((atTop ? QStringLiteral("\n") : QString()) + sheet_of(state.range(0)));
    finish(view);
    names.refresh(view.evaluationThread());
    while (help && names.variables().size() < state.range(0) / 10)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    view.moveCursor(atTop ? QTextCursor::Start : QTextCursor::End);
    // Names, numbers, operators and parentheses, as a line is typed.
    const QString keys = QStringLiteral("ra+SQR(2)*12.5-(x");
    qsizetype typed = 0;
    for (auto _ : state) {
        if (typed == keys.size()) {
            state.PauseTiming();
            QTextCursor line = view.textCursor();
            line.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            line.removeSelectedText();
            typed = 0;
            state.ResumeTiming();
        }
        type(view, keys[typed++]);
    }
    state.counters["variables"] = double(names.variables().size());
}

void BM_KeyWithTypingHelp(benchmark::State& state) {
    measure_keys(state, true);
}

void BM_KeyPlain(benchmark::State& state) {
    measure_keys(state, false);
}

void BM_KeyPlainAtTop(benchmark::State& state) {
    measure_keys(state, false, true);
}

}   // namespace

BENCHMARK(BM_KeyWithTypingHelp)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPlain)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPlainAtTop)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Settings and the kept session of its own, never the user's.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral("config"))), 1);
    setenv("XDG_STATE_HOME", qPrintable(home.filePath(QStringLiteral("state"))), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
