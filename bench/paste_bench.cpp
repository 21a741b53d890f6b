// Pasting into the console: lines of "1+1" pasted into an offscreen CalcView
// at the end of a document that already holds as many lines and results,
// timed until the last result is in. Reports lines per second and how much
// the process grew per pasted line, in resident size and in heap in use;
// the cost per line should not depend on the size of the paste or of the
// document. "longest gap" is the longest the window's thread went without
// serving a 10 ms timer during the paste.
//
// BM_PasteKeptSession does the same with the session kept.
//
// BM_PasteOneLongLine pastes one line of N MB, without a line break and then
// with one, the session kept, and pumps events until a save has written it.
//
// BM_DocumentFloor puts the same lines and results in a bare text document,
// with no view: what the text document itself needs per line, the floor
// under the console's figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <ctime>

#include <malloc.h>
#include <unistd.h>

#include "language/language.h"
#include "ui/calc_view.h"
#include "ui/session_keeper.h"

namespace {

// The resident size in bytes, from /proc/self/statm.
double resident_bytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// The heap in use in bytes, over all of malloc's arenas.
double heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

QString lines_of(qsizetype count) {
    QString text;
    text.reserve(count * 4);
    for (qsizetype i = 0; i < count; ++i) text += QStringLiteral("1+1\n");
    return text;
}

void finish(CalcView& view) {
    while (view.isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The longest the window's thread goes without serving a 10 ms timer, from
// start() on; the clock's time since then in elapsed().
class StallProbe {
public:
    StallProbe() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
            m_last = m_clock.elapsed();
        });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 elapsed() const { return m_clock.elapsed(); }
    qint64 longest() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void measure_paste(benchmark::State& state, bool keepSession) {
    const qsizetype lines = state.range(0);
    const QString paste = lines_of(lines);
    double grown = 0;
    double heapGrown = 0;
    StallProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        CalcView view;
        QTemporaryDir dir;
        SessionKeeper keeper(&view, dir.filePath(QStringLiteral("session.json")), keepSession);
        view.resize(400, 300);
        view.show();
        // A document already as long as the paste: the cost of a line must
        // not grow with what is above it.
        view.pasteText(lines_of(lines));
        finish(view);
        view.moveCursor(QTextCursor::End);
        const double before = resident_bytes();
        const double heapBefore = heap_bytes();
        state.ResumeTiming();

        probe.start();
        view.pasteText(paste);
        finish(view);

        state.PauseTiming();
        probe.stop();
        grown = resident_bytes() - before;
        heapGrown = heap_bytes() - heapBefore;
        if (view.document()->blockCount() != 4 * lines + 1)
            state.SkipWithError("the paste did not give a result for every line");
        state.ResumeTiming();
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/line"] = grown / double(lines);
    state.counters["heap bytes/line"] = heapGrown / double(lines);
    state.counters["longest gap ms"] = double(probe.longest());
}

void BM_Paste(benchmark::State& state) {
    measure_paste(state, false);
}

// The same with the session kept, as the program starts by default: saves
// go on, about one a second, while the lines go in.
void BM_PasteKeptSession(benchmark::State& state) {
    measure_paste(state, true);
}

// The console keeps of a line only what it can take, so a paste costs a
// scan of the clipboard's text, not a layout of the whole line.
void BM_PasteOneLongLine(benchmark::State& state) {
    const QString line(qsizetype(state.range(0)) << 20, u'7');
    const QString withBreak = u'\n' + line + u'\n';
    StallProbe probe;
    qint64 pasting = 0;
    double cpu = 0;
    for (auto _ : state) {
        CalcView view;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("session.json"));
        SessionKeeper keeper(&view, file, true);
        view.resize(400, 300);
        view.show();
        probe.start();
        const std::clock_t cpuBefore = std::clock();
        view.pasteText(line);
        QCoreApplication::processEvents();   // the gaps of the two apart
        view.pasteText(withBreak);
        finish(view);
        pasting = probe.elapsed();
        cpu = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
        // The save within a second of the change, on the writer's thread.
        QEventLoop saving;
        QTimer::singleShot(1500, &saving, &QEventLoop::quit);
        saving.exec();
        if (!QFile::exists(file)) state.SkipWithError("no save within 1.5 s");
        if (view.document()->characterCount() > 3 * (MAX_LINE_BYTES + 2) + 100)
            state.SkipWithError("a long line was kept whole");
    }
    state.counters["paste ms"] = double(pasting);
    state.counters["paste CPU ms"] = cpu;
    state.counters["longest gap ms"] = double(probe.longest());
}

void BM_DocumentFloor(benchmark::State& state) {
    const qsizetype lines = state.range(0);
    double grown = 0;
    for (auto _ : state) {
        const double before = heap_bytes();
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setUndoRedoEnabled(false);
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        for (qsizetype i = 0; i < lines; ++i) {
            cursor.insertText(QStringLiteral("1+1"));
            cursor.insertBlock();
            cursor.insertText(QStringLiteral("2"));
            cursor.insertBlock();
        }
        cursor.endEditBlock();
        grown = heap_bytes() - before;
    }
    state.counters["heap bytes/line"] = grown / double(lines);
}

}   // namespace

BENCHMARK(BM_Paste)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_PasteKeptSession)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_PasteOneLongLine)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_DocumentFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A size of one's own, such as the 2.5 million lines of a 10 MB paste.
    if (const int lines = qEnvironmentVariableIntValue("TARVIX_PASTE_LINES"); lines > 0) {
        for (auto* bench :
             {benchmark::RegisterBenchmark("BM_Paste", BM_Paste),
              benchmark::RegisterBenchmark("BM_PasteKeptSession", BM_PasteKeptSession)})
            bench->Arg(lines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
