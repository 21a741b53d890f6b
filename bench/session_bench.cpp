// The kept session: how long a start takes to bring one back, and what a
// save costs the window's thread (where typing happens), the worker (between
// two lines) and the writing thread. Two sizes: 10,000 lines at 15 digits
// and 1,000 lines at 2000 digits, half of them results, with a variable for
// every tenth line.
//
//     session_bench                  runs on Qt's offscreen platform
#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

#include "language/language.h"
#include "ui/calc_view.h"
#include "ui/output_lines.h"
#include "ui/session_file.h"
#include "ui/session_keeper.h"

namespace {

// A session as a user might leave it: input lines and their results, and
// variables whose values carry every limb of the precision.
SessionRecord make_session(int lines, int digits) {
    evaluator calc;
    calc.set_precision(digits);
    SessionRecord session;
    for (int i = 0; i < lines / 2; ++i) {
        const std::string input = "v" + std::to_string(i) + " = " + std::to_string(i + 1) + "/7";
        calc.evaluate(input);
        session.lines << QString::fromStdString(input);
        session.kinds << LineKind::Input;
        const std::string result = calc.evaluate("v" + std::to_string(i) + "*1e5").text;
        session.lines << QString::fromStdString(result);
        session.kinds << LineKind::Result;
        if (i % 5 == 0) session.variables.push_back(calc.variables().back());
    }
    calc.set_precision(evaluator::default_digits);
    return session;
}

const SessionRecord& session_of(const benchmark::State& state) {
    static const SessionRecord small = make_session(10000, 15);
    static const SessionRecord large = make_session(1000, 2000);
    return state.range(0) == 15 ? small : large;
}

void label(benchmark::State& state, const SessionRecord& session, qint64 bytes) {
    state.SetLabel(std::to_string(session.lines.size()) + " lines at " +
                   std::to_string(state.range(0)) + " digits, " +
                   std::to_string(session.variables.size()) + " variables, " +
                   std::to_string(bytes / 1024) + " KiB");
}

// From the file to a console that shows its last lines: reading, decoding,
// the variables handed to the worker, the lines put in and laid out.
void BM_Restore(benchmark::State& state) {
    const SessionRecord& session = session_of(state);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("session.json"));
    const QByteArray bytes = session_file::encode(session);
    session_file::write(file, bytes);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CalcView>();
        view->resize(400, 300);
        view->show();
        QApplication::processEvents();
        SessionKeeper keeper(view.get(), file, true);
        state.ResumeTiming();

        keeper.restore();
        view->repaint();
        QApplication::processEvents();

        state.PauseTiming();
        if (view->document()->blockCount() != session.lines.size())
            state.SkipWithError("not restored");
        view.reset();
        state.ResumeTiming();
    }
    label(state, session, bytes.size());
}

// What a save takes on the window's thread: the lines copied out.
void BM_SaveOnWindowThread(benchmark::State& state) {
    const SessionRecord& session = session_of(state);
    QTextDocument document;
    fill_console(document, session);
    SessionRecord copy;
    for (auto _ : state) {
        read_console(document, copy);
        benchmark::DoNotOptimize(copy);
    }
    label(state, session, 0);
}

// What a save takes on the worker, between two lines: the variables
// written out exactly.
void BM_SaveOnWorker(benchmark::State& state) {
    const SessionRecord& session = session_of(state);
    evaluator calc;
    calc.restore_variables(session.variables);
    for (auto _ : state) benchmark::DoNotOptimize(calc.variables());
    label(state, session, 0);
}

// What a save takes on the writing thread: encoding, and the atomic write
// flushed to disk.
void BM_SaveOnWritingThread(benchmark::State& state) {
    const SessionRecord& session = session_of(state);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("session.json"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray encoded = session_file::encode(session);
        bytes = encoded.size();
        if (!session_file::write(file, encoded).isEmpty()) state.SkipWithError("cannot write");
    }
    label(state, session, bytes);
}

}   // namespace

BENCHMARK(BM_Restore)->Arg(15)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveOnWindowThread)->Arg(15)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOnWorker)->Arg(15)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOnWritingThread)->Arg(15)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
