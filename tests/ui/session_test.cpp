// The session kept between runs: the console's text, its result and error
// marks and the variables saved, brought back, and never lost to a damaged
// file or a write cut short.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <functional>
#include <memory>

#include "language/language.h"
#include "number/lfloat.h"
#include "tests/ui/ui_test_support.h"
#include "ui/calc_app.h"
#include "ui/calc_view.h"
#include "ui/evaluation_thread.h"
#include "ui/main_frame.h"
#include "ui/output_lines.h"
#include "ui/session_file.h"
#include "ui/session_keeper.h"
#include "ui/worksheet.h"

namespace {

const QString UNDEFINED = QStringLiteral("ERR3101: 初期化されていない変数: ");

// A console with its keeper, as the program has them.
struct Console {
    explicit Console(const QString& file, int digits = LF_DEFAULT_DIGITS, bool keeping = true)
        : keeper(&view, file, keeping) {
        view.setPrecision(digits);
    }
    CalcView view;
    SessionKeeper keeper;

    // Pastes the lines, each evaluated, and waits for them.
    bool enter(const QStringList& lines) {
        view.moveCursor(QTextCursor::End);
        view.pasteText(lines.join(u'\n') + u'\n');
        return settle(&view);
    }
    // The output of one more line, on a line of its own.
    QString evaluate(const QString& line) {
        view.moveCursor(QTextCursor::End);
        if (!view.textCursor().block().text().isEmpty())
            view.textCursor().insertBlock(line_format(LineKind::Input));
        const int block = view.textCursor().blockNumber();
        view.pasteText(line + u'\n');
        if (!settle(&view)) return QStringLiteral("(still busy)");
        const QTextBlock below = view.document()->findBlockByNumber(block + 1);
        return line_kind(below) == LineKind::Input ? QString() : below.text();
    }
    std::vector<variable_record> variables() {
        std::vector<variable_record> records;
        view.evaluationThread()->withEvaluator([&](evaluator& calc) { records = calc.variables(); },
                                               true);
        return records;
    }
    // The values the sheet's lines leave, which a save keeps.
    std::vector<variable_record> sheetValues() const {
        return worksheet::values_before(*view.document(), QTextBlock());
    }
    // The lines with their kinds: "r:2" for a result, "e:..." for an error.
    QStringList lines() const {
        QStringList lines;
        for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
            lines << QStringLiteral("ire")[static_cast<int>(line_kind(b))] + QStringLiteral(":") +
                         b.text();
        return lines;
    }
};

mode_t mode_of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QStringList set_aside_files(const QString& file) {
    const QFileInfo info(file);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".damaged-*")},
                   QDir::AllEntries | QDir::System);
}

std::vector<variable_record> valid_session_variables() {
    return {{"x", "0.000000003e9"}, {"s", "0", "", "|x| < 1e-40"}};
}

QByteArray valid_session() {
    SessionRecord session;
    session.lines =
        QStringList{QStringLiteral("x = 3"), QStringLiteral("x"), QStringLiteral("3"), QString()};
    session.kinds = {LineKind::Input, LineKind::Input, LineKind::Result, LineKind::Input};
    session.variables = valid_session_variables();
    return session_file::encode(session);
}

}   // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        clear_settings();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        file = folder->filePath(QStringLiteral("state/tarvix/session.json"));
    }

    void textMarksAndVariablesComeBackExactly_data() {
        QTest::addColumn<int>("digits");
        QTest::newRow("15 digits") << 15;
        QTest::newRow("2000 digits") << 2000;
    }

    void textMarksAndVariablesComeBackExactly() {
        QFETCH(int, digits);
        QStringList lines;
        std::vector<variable_record> variables;
        {
            Console before(file, digits);
            QVERIFY(before.enter({"Rate = 1/3", "x = 2^0.5", "x*x", "1/0", "# note", "", "Rate*3",
                                  "tiny = -7e-300/3", "tiny", "変な行"}));
            // A line typed without Enter stays as it is, odd spaces kept.
            before.view.insertPlainText(QStringLiteral("12'3\u00A0+ 1 \u2028 ×2"));
            lines = before.lines();
            variables = before.variables();
            QCOMPARE(variables.size(), std::size_t(4));   // with ANS
            before.keeper.saveNow();
        }
        QCOMPARE(mode_of(file), mode_t(0600));
        QCOMPARE(mode_of(QFileInfo(file).absolutePath()), mode_t(0700));

        Console after(file);   // at the default precision: no limb is rounded away
        QSignalSpy notices(&after.keeper, &SessionKeeper::notice);
        after.keeper.restore();
        QCOMPARE(notices.count(), 0);
        QCOMPARE(after.lines(), lines);
        QCOMPARE(after.variables(), variables);
        QVERIFY(!after.view.document()->isUndoAvailable());
        QVERIFY(after.view.textCursor().atEnd());
        after.view.setPrecision(digits);   // the sheet is evaluated again
        QVERIFY(settle(&after.view));
        QCOMPARE(after.evaluate(QStringLiteral("RATE*3 + x*x")), QStringLiteral("3"));
    }

    // A result the work budget left undecided keeps its mark and its bound
    // through a restart (SQR(2)^2-2 is exactly 0, which no digits decide).
    void anUndecidedResultComesBackMarked() {
        QString bound;
        {
            Console before(file);
            before.view.evaluationThread()->withEvaluator(
                [](evaluator& calc) { calc.set_work_budget(0.05); }, true);
            QVERIFY(before.enter({"SQR(2)^2-2", "1/4"}));
            QCOMPARE(before.lines(), (QStringList{"i:SQR(2)^2-2", "r:0", "i:1/4", "r:0.25", "i:"}));
            bound = undecided_bound(before.view.document()->findBlockByNumber(1));
            QVERIFY(!bound.isEmpty());
            before.keeper.saveNow();
        }
        Console after(file);
        after.keeper.restore();
        QCOMPARE(undecided_bound(after.view.document()->findBlockByNumber(1)), bound);
        QCOMPARE(undecided_bound(after.view.document()->findBlockByNumber(3)), QString());
        // Undo brings a removed result back with its mark.
        QTextCursor all(after.view.document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        after.view.undo();
        QCOMPARE(undecided_bound(after.view.document()->findBlockByNumber(1)), bound);
    }

    // A kept session is exact: a restart changes no answer. 1/3 and 2^200
    // kept rounded gave INT(q*3) = 0 and MOD(big, 7) = 1 after a restart.
    void answersAreTheSameAfterARestart() {
        QString before;
        {
            Console console(file);
            QVERIFY(console.enter({"q = 1/3", "INT(q*3)", "big = 2^200", "MOD(big, 7)"}));
            before = console.view.toPlainText();
            QCOMPARE(before, QStringLiteral("q = 1/3\nINT(q*3)\n1\nbig = 2^200\nMOD(big, 7)\n4\n"));
            console.keeper.saveNow();
        }
        Console after(file);
        after.keeper.restore();
        QTest::keyClick(&after.view, Qt::Key_F9);
        QVERIFY(settle(&after.view));
        QCOMPARE(after.view.toPlainText(), before);
        // Enter on a line reads the values above it, exact.
        QTextCursor caret(after.view.document()->findBlockByNumber(1));
        after.view.setTextCursor(caret);
        QTest::keyClick(&after.view, Qt::Key_Return);
        QVERIFY(settle(&after.view));
        QCOMPARE(after.view.toPlainText(), before);
        after.view.setPrecision(50);
        QVERIFY(settle(&after.view));
        QCOMPARE(after.evaluate(QStringLiteral("q")), QStringLiteral("0.") + QString(50, u'3'));
    }

    // Undo takes a line's values away with it, though the worker still
    // holds them: a restart brings back no value and no RND draw of it.
    void anUndoneLineLeavesNothingToRestore() {
        QString drawn;
        {
            Console console(file);
            QVERIFY(console.enter({"c = RND", "c"}));
            drawn = console.view.document()->findBlockByNumber(2).text();
            console.view.undo();
            QCOMPARE(console.view.toPlainText(), QString());
            console.keeper.saveNow();
        }
        Console after(file);
        after.keeper.restore();
        QCOMPARE(after.evaluate(QStringLiteral("c")), UNDEFINED + QStringLiteral("c"));
        QCOMPARE(after.evaluate(QStringLiteral("RND")), drawn);
    }

    // A definition is kept as typed: after a restart its calls print the
    // same, entered again or recalculated, and a new line can call it.
    void definitionsComeBackAfterARestart() {
        QString before;
        {
            Console console(file);
            QVERIFY(console.enter({"V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3", "V(1, 2, 3)"}));
            before = console.view.toPlainText();
            QCOMPARE(before, QStringLiteral("V(r1, r2, h) = PI*h*(r1^2+r1*r2+r2^2)/3\n"
                                            "V(1, 2, 3)\n21.9911485751286\n"));
            console.keeper.saveNow();
        }
        Console after(file);
        after.keeper.restore();
        QCOMPARE(after.view.toPlainText(), before);
        QTest::keyClick(&after.view, Qt::Key_F9);
        QVERIFY(settle(&after.view));
        QCOMPARE(after.view.toPlainText(), before);
        QCOMPARE(after.evaluate(QStringLiteral("V(1, 2, 3)")), QStringLiteral("21.9911485751286"));
    }

    // A session of version 1 (no records, rounded values) comes back with
    // its variables as where the sheet starts, its results stale.
    void aVersionOneSessionIsStillRead() {
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(R"({"tarvix-session":1,"lines":["x = 3","x","3",""],"kinds":"iiri",)"
                  R"("variables":[{"name":"x","value":"0.000000003e9"}]})");
        out.close();
        Console console(file);
        console.keeper.restore();
        QCOMPARE(console.lines(), (QStringList{"i:x = 3", "i:x", "r:3", "i:"}));
        QTRY_COMPARE(worksheet::state(console.view.document()->findBlockByNumber(2)),
                     ResultState::Stale);
        QCOMPARE(console.evaluate(QStringLiteral("x*2")), QStringLiteral("6"));
    }

    void aFileThatCannotBeReadIsSetAsideAndTheConsoleStartsEmpty_data() {
        QTest::addColumn<QByteArray>("bytes");   // "<dir>", "<fifo>", "<huge>" are made specially
        QTest::addColumn<QString>("said");       // a part of the notice
        const QByteArray valid = valid_session();
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                                 << QStringLiteral("読めない");
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << QStringLiteral("読めない");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("読めない");
        QTest::newRow("not UTF-8")
            << QByteArray(valid).replace("x = 3", "x = \xff") << QStringLiteral("読めない");
        QTest::newRow("another version")
            << QByteArray(valid).replace("\"tarvix-session\":2", "\"tarvix-session\":3")
            << QStringLiteral("読めない");
        QTest::newRow("a kind missing")
            << QByteArray(valid).replace("\"iiri\"", "\"iir\"") << QStringLiteral("読めない");
        QTest::newRow("an unknown kind")
            << QByteArray(valid).replace("\"iiri\"", "\"iixi\"") << QStringLiteral("読めない");
        QTest::newRow("a line break in a line")
            << QByteArray(valid).replace("x = 3", "x = 3\\n4") << QStringLiteral("読めない");
        QTest::newRow("an undecided bound on an input line")
            << QByteArray(valid).replace("\"kinds\":\"iiri\"",
                                         R"("kinds":"iiri","undecided":["|x| < 1","","",""])")
            << QStringLiteral("読めない");
        QTest::newRow("an undecided bound missing")
            << QByteArray(valid).replace("\"kinds\":\"iiri\"",
                                         R"("kinds":"iiri","undecided":["","","|x| < 1"])")
            << QStringLiteral("読めない");
        QTest::newRow("an undecided bound not a text")
            << QByteArray(valid).replace("\"kinds\":\"iiri\"",
                                         R"("kinds":"iiri","undecided":["","",1e-40,""])")
            << QStringLiteral("読めない");
        QTest::newRow("a built-in's name")
            << QByteArray(valid).replace("\"name\":\"x\"", "\"name\":\"SIN\"")
            << QStringLiteral("変数 SIN");
        QTest::newRow("a rounded value")
            << QByteArray(valid).replace("0.000000003e9", "3") << QStringLiteral("変数 x");
        QTest::newRow("a variable's bound no line gives")
            << QByteArray(valid).replace("|x| < 1e-40", "1e-40") << QStringLiteral("変数 s");
        QTest::newRow("a variable's bound not a text")
            << QByteArray(valid).replace("\"|x| < 1e-40\"", "1e-40") << QStringLiteral("読めない");
        QTest::newRow("unreadable: a folder") << QByteArray("<dir>") << QStringLiteral("読めない");
        QTest::newRow("unreadable: a pipe that would block")
            << QByteArray("<fifo>") << QStringLiteral("読めない");
        QTest::newRow("over-large") << QByteArray("<huge>") << QStringLiteral("64MB");
        // A value no line gives: some 10^6 limbs would make each use of it
        // take minutes.
        QTest::newRow("a variable wider than 2000 digits give")
            << QByteArray(valid).replace("0.000000003e9",
                                         "0." + QByteArray(9 * 1000000, '7') + "e9")
            << QStringLiteral("変数 x");
    }

    void aFileThatCannotBeReadIsSetAsideAndTheConsoleStartsEmpty() {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        if (bytes == "<dir>") {
            QVERIFY(QDir().mkpath(file));
        } else if (bytes == "<fifo>") {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (bytes == "<huge>")
                QVERIFY(out.resize(session_file::MAX_BYTES + 1));   // sparse: quick to make
            else
                out.write(bytes);
        }

        {
            Console console(file);
            QSignalSpy notices(&console.keeper, &SessionKeeper::notice);
            console.keeper.restore();
            QCOMPARE(console.lines(), QStringList{QStringLiteral("i:")});
            QVERIFY(console.variables().empty());
            QCOMPARE(notices.count(), 1);
            QFETCH(QString, said);
            QVERIFY2(notices.first().first().toString().contains(said),
                     qPrintable(notices.first().first().toString()));
            const QStringList aside = set_aside_files(file);
            QCOMPARE(aside.size(), 1);
            QVERIFY(!QFileInfo::exists(file));

            // The program goes on, and keeps the new session.
            QCOMPARE(console.evaluate(QStringLiteral("y = 4")), QString());
            QVERIFY(console.keeper.saveNow());
            QCOMPARE(notices.count(), 1);
        }
        Console next(file);
        next.keeper.restore();
        QCOMPARE(next.evaluate(QStringLiteral("y")), QStringLiteral("4"));
    }

    // A save reads again only the lines from the first edit on: after each
    // kind of edit, the lines kept from the last read and those read again,
    // at once or a slice at a time, are what a full read gives.
    void aSaveReadsAgainFromTheFirstEdit() {
        using Edit = std::function<void(QTextCursor&)>;
        const struct {
            const char* name;
            Edit edit;
        } edits[] = {
            {"typed in a line",
             [](QTextCursor& c) {
                 c.setPosition(6);
                 c.insertText("9");
             }},
            {"lines joined",
             [](QTextCursor& c) {
                 c.setPosition(c.document()->findBlockByNumber(2).position() - 1);
                 c.deleteChar();
             }},
            {"a kind changed",
             [](QTextCursor& c) {
                 c.setPosition(c.document()->findBlockByNumber(3).position());
                 c.setBlockFormat(line_format(LineKind::Error));
             }},
            {"lines added at the end",
             [](QTextCursor& c) {
                 c.movePosition(QTextCursor::End);
                 c.insertText("x\ny");
                 c.insertBlock(line_format(LineKind::Result));
             }},
            {"everything removed",
             [](QTextCursor& c) {
                 c.select(QTextCursor::Document);
                 c.removeSelectedText();
             }},
            {"two edits, the later one first",
             [](QTextCursor& c) {
                 c.movePosition(QTextCursor::End);
                 c.insertText("z");
                 c.setPosition(1);
                 c.insertBlock();
             }},
        };
        SessionRecord before;
        before.lines = QStringList{"a = 1", "1", "a/0", "ERR", "b", ""};
        before.kinds = {LineKind::Input, LineKind::Result, LineKind::Input,
                        LineKind::Error, LineKind::Input,  LineKind::Input};
        before.records = QStringList(before.lines.size());
        before.undecided = QStringList(before.lines.size());
        before.undecided[1] = QStringLiteral("|x| < 1e-40");
        for (const auto& [name, edit] : edits) {
            QTextDocument document;
            // As the console's: without a layout the document tells no changes.
            document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
            fill_console(document, before);
            SessionRecord kept;
            read_console(document, kept);
            QCOMPARE(kept, before);
            int unchanged = INT_MAX;
            connect(&document, &QTextDocument::contentsChange, this,
                    [&](int position) { unchanged = std::min(unchanged, position); });
            QTextCursor cursor(&document);
            edit(cursor);
            // At once, and two lines at a time as the keeper catches up.
            SessionRecord sliced = kept;
            QCOMPARE(read_console(document, kept, unchanged), INT_MAX);
            for (int at = unchanged; at != INT_MAX;) at = read_console(document, sliced, at, 2);
            SessionRecord fresh;
            read_console(document, fresh);
            QVERIFY2(kept == fresh, name);
            QVERIFY2(sliced == fresh, name);
        }
    }

    // The keeper sees where the console changed: a save after an edit above
    // the lines it read last holds the edit.
    void aLaterSaveHoldsAnEditAboveWhatWasSaved() {
        Console console(file);
        QVERIFY(console.enter({QStringLiteral("1+1"), QStringLiteral("2+2")}));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 3000);
        QTextCursor(console.view.document()).insertText(QStringLiteral("9"));
        QTRY_COMPARE_WITH_TIMEOUT(session_file::read(file).session.lines,
                                  console.view.toPlainText().split(u'\n'), 5000);
    }

    void aChangeIsSavedWithinASecondAndKeepingOffDeletesIt() {
        Console console(file);
        QCOMPARE(console.evaluate(QStringLiteral("a = 5")), QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 3000);
        QCOMPARE(session_file::read(file).session.variables, console.sheetValues());

        console.keeper.setKeeping(false);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(console.evaluate(QStringLiteral("a*2")), QStringLiteral("10"));
        console.keeper.saveNow();
        QTest::qWait(1500);
        QVERIFY(!QFileInfo::exists(file));

        console.keeper.setKeeping(true);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 3000);
        QCOMPARE(session_file::read(file).session.lines.size(), console.lines().size());
    }

    void aStartWithKeepingOffDeletesWhatWasKept() {
        QCOMPARE(session_file::write(file, valid_session()), QString());
        Console off(file, LF_DEFAULT_DIGITS, false);
        off.keeper.restore();
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(off.variables().empty());
    }

    // A failed save stays shown, with the system's reason, until one goes
    // through; each one says it again. Here a file holds the folder's
    // name, then the file size limit makes the write fail part-way.
    void aSaveThatFailsIsShownUntilOneGoesThrough() {
        const QString blocker = QFileInfo(QFileInfo(file).absolutePath()).absolutePath();
        QVERIFY(QDir().mkpath(QFileInfo(blocker).absolutePath()));
        QFile(blocker).open(QIODevice::WriteOnly);
        Console console(file);
        QSignalSpy problems(&console.keeper, &SessionKeeper::problem);
        QCOMPARE(console.evaluate(QStringLiteral("6*7")), QStringLiteral("42"));
        QVERIFY(!console.keeper.saveNow());
        QCOMPARE(problems.count(), 1);
        QVERIFY2(problems.last().first().toString().endsWith(QStringLiteral("Not a directory")),
                 qPrintable(problems.last().first().toString()));
        QVERIFY(settings::read_bool(settings::key::session_unsaved));
        // Nothing changed since, but nothing was saved either: tried again.
        QVERIFY(!console.keeper.saveNow());
        QCOMPARE(problems.count(), 2);

        QVERIFY(QFile::remove(blocker));
        QVERIFY(console.keeper.saveNow());
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(problems.count(), 3);
        QCOMPARE(problems.last().first().toString(), QString());
        QVERIFY(!settings::read_bool(settings::key::session_unsaved));

        // A write cut short by the size limit: the old file stays, and the
        // reason is the system's.
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray saved = kept.readAll();
        kept.close();
        QCOMPARE(console.evaluate(QStringLiteral("x = 1/3")), QString());
        {
            const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            ::getrlimit(RLIMIT_FSIZE, &old);
            const rlimit small{rlim_t(saved.size()), old.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
            const bool written = console.keeper.saveNow();
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, ignored);
            QVERIFY(!written);
        }
        QCOMPARE(problems.last().first().toString(),
                 QStringLiteral("作業内容を保存できません：File too large"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), saved);
        QVERIFY(console.keeper.saveNow());
        QCOMPARE(problems.last().first().toString(), QString());
    }

    // A restored line too long for the console is cut as a pasted one is,
    // never laid out whole.
    void aRestoredLineTooLongIsCut() {
        SessionRecord session;
        session.lines = QStringList{QString(10 << 20, u'7'), QStringLiteral("1+1")};
        session.kinds = {LineKind::Input, LineKind::Input};
        QCOMPARE(session_file::write(file, session_file::encode(session)), QString());
        Console console(file);
        console.keeper.restore();
        QCOMPARE(console.lines(),
                 (QStringList{QStringLiteral("i:") + QString(MAX_LINE_BYTES + 1, u'7'),
                              QStringLiteral("i:1+1")}));
    }

    // After a restore, and after a save, an exit that changed nothing
    // writes nothing: a million restored lines are not written back.
    void nothingChangedNothingWritten() {
        QCOMPARE(session_file::write(file, valid_session()), QString());
        const auto inode = [this] {
            struct stat info {};
            ::stat(QFile::encodeName(file).constData(), &info);
            return info.st_ino;
        };
        const ino_t before = inode();
        Console console(file);
        console.keeper.restore();
        QVERIFY(console.keeper.saveNow());
        QCOMPARE(inode(), before);
        QCOMPARE(console.evaluate(QStringLiteral("x*2")), QStringLiteral("6"));
        QVERIFY(console.keeper.saveNow());
        const ino_t after = inode();
        QVERIFY(after != before);
        QVERIFY(console.keeper.saveNow());
        QCOMPARE(inode(), after);
    }

    // One writer per session file: a second keeper of the same file, as a
    // second copy of the program on the same home, keeps nothing, touches
    // nothing, and says so; the first one's work is saved whole.
    void aSecondCopyKeepsNothing() {
        QCOMPARE(session_file::write(file, valid_session()), QString());
        Console first(file);
        first.keeper.restore();
        QCOMPARE(first.evaluate(QStringLiteral("y = x + 1")), QString());
        {
            Console second(file);
            QSignalSpy problems(&second.keeper, &SessionKeeper::problem);
            second.keeper.restore();
            QCOMPARE(problems.count(), 1);
            QVERIFY(problems.first().first().toString().contains(QStringLiteral("別のTarvix")));
            QCOMPARE(second.lines(), QStringList{QStringLiteral("i:")});
            QCOMPARE(second.evaluate(QStringLiteral("z = 9")), QString());
            QVERIFY(second.keeper.saveNow());
            second.keeper.setKeeping(false);
            QCOMPARE(session_file::read(file).session.variables, valid_session_variables());
        }
        QVERIFY(first.keeper.saveNow());
        Console(file).keeper.restore();   // the lock is free again
        QCOMPARE(session_file::read(file).session.variables, first.sheetValues());
    }

    // An exit whose save fails keeps the session in a fallback file beside
    // the state folder and ends with status 1; the next start brings it
    // back, says so, and removes it once the file holds it again. The menu's
    // exit asks first; SIGTERM does not.
    void anExitThatCannotSaveKeepsTheSessionElsewhere() {
        const QString state =
            QFileInfo(QFileInfo(session_file::path()).absolutePath()).absolutePath();
        const QString fallback = session_file::fallback_paths(session_file::path()).first();
        QCOMPARE(QFileInfo(QFileInfo(fallback).absolutePath()).absolutePath(), state);
        // A folder where the file should go: every save fails.
        const auto block = [] {
            QFile::remove(session_file::path());
            QDir().mkpath(session_file::path());
        };
        {
            CalcApp app;
            app.initInstance({});
            CalcView* view = app.mainFrame()->view();
            view->pasteText(QStringLiteral("k = 11\n"));
            QVERIFY(settle(view));
            block();
            // Asked, and told no: the program goes on.
            {
                ModalScript script({[](QWidget* box) {
                    QVERIFY(message_text(box).contains(QStringLiteral("Is a directory")));
                    qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
                }});
                app.exit();
                QCOMPARE(script.pending(), std::size_t(0));
            }
            QVERIFY(QFileInfo::exists(fallback));
            QVERIFY(app.mainFrame()
                        ->findChild<QLabel*>(QStringLiteral("sessionProblem"))
                        ->isVisibleTo(app.mainFrame()));
            // SIGTERM's way: no question, status 1.
            view->pasteText(QStringLiteral("k = k + 1\n"));
            QVERIFY(settle(view));
            QTimer::singleShot(0, &app, &CalcApp::terminate);
            QCOMPARE(QCoreApplication::exec(), 1);
        }
        QDir(session_file::path()).removeRecursively();
        CalcApp app;
        app.initInstance({});
        QVERIFY(app.mainFrame()->statusBar()->currentMessage().startsWith(
            QStringLiteral("前回の終了時に保存できなかった作業内容")));
        CalcView* view = app.mainFrame()->view();
        view->moveCursor(QTextCursor::End);
        view->pasteText(QStringLiteral("k\n"));
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("\n12\n")));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(fallback), 5000);
        QVERIFY(QFileInfo::exists(session_file::path()));
    }

    // A save that failed, then a crash: the next start says that the
    // session it brings back is older than the last one shown.
    void aStartAfterAFailedSaveSaysTheSessionIsOlder() {
        QCOMPARE(session_file::write(file, valid_session()), QString());
        settings::write_bool(settings::key::session_unsaved, true);   // as a failed save leaves it
        Console console(file);
        QSignalSpy notices(&console.keeper, &SessionKeeper::notice);
        console.keeper.restore();
        QCOMPARE(console.evaluate(QStringLiteral("x")), QStringLiteral("3"));
        QCOMPARE(notices.count(), 1);
        QVERIFY(
            notices.first().first().toString().contains(QStringLiteral("それより前に保存した")));
        QVERIFY(!settings::read_bool(settings::key::session_unsaved));
    }

    // Over the size bound the oldest lines go, never a result without its
    // line, and the variables stay whole.
    void aSessionOverTheBoundLosesItsOldestLines() {
        SessionRecord session;
        const QString wide(7999, u'7');
        for (int i = 0; i < 9000; ++i) {
            session.lines << QStringLiteral("%1 + %2").arg(i).arg(wide) << QStringLiteral("ERR2");
            session.kinds << LineKind::Input << LineKind::Error;
            session.records << QStringLiteral("r%1").arg(i) << QString();
        }
        session.lines << QStringLiteral("last");
        session.kinds << LineKind::Input;
        session.records << QString();
        session.variables = valid_session_variables();
        const SessionRecord whole = session;
        const qsizetype dropped =
            session_file::drop_oldest_lines(session, session_file::encode(session).size());
        QVERIFY(dropped > 0);
        QVERIFY(session_file::encode(session).size() <= session_file::MAX_BYTES);
        QCOMPARE(session.lines.size() + dropped, whole.lines.size());
        QCOMPARE(session.kinds.first(), LineKind::Input);
        QCOMPARE(session.records.size(), session.lines.size());
        QCOMPARE(session.records.first(), QStringLiteral("r%1").arg(dropped / 2));
        QCOMPARE(session.lines.last(), QStringLiteral("last"));
        QCOMPARE(session.variables, whole.variables);
    }

    // Saves go on while a paste computes, and each holds a session that
    // reads back: the variables stand after the last line shown.
    void savingWhileAPasteComputes() {
        auto console = std::make_unique<Console>(file, 2000);
        QStringList lines{QStringLiteral("n = 0")};
        // Sixty different arguments, so that no value repeats within a line.
        QStringList calls;
        for (int i = 11; i <= 70; ++i) calls << QStringLiteral("ARCTAN(0.%1)").arg(i);
        const QString slow = calls.join(u'+');
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("n = n + 1 + 0*(%1)").arg(slow) << QStringLiteral("n");
        console->view.pasteText(lines.join(u'\n') + u'\n');
        QVERIFY(console->view.isBusy());
        // The variables come between two lines, after those handed to the
        // worker ahead: a while at 2000 digits.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 120000);
        QVERIFY2(console->view.isBusy(), "the paste ended before a save: make its lines slower");

        const session_file::ReadResult saved = session_file::read(file);
        QCOMPARE(saved.what, session_file::ReadResult::outcome::read);
        QCOMPARE(saved.session.variables.front().name, std::string("n"));
        // The line after the last result may have been the next assignment.
        int last_result = 0;
        for (qsizetype i = 0; i < saved.session.lines.size(); ++i)
            if (saved.session.kinds[i] == LineKind::Result)
                last_result = saved.session.lines[i].toInt();
        lfloat n;
        QVERIFY(lf_from_exact_text(n, saved.session.variables.front().value));
        QVERIFY(qRound(n.lf_to_double()) - last_result == 0 ||
                qRound(n.lf_to_double()) - last_result == 1);

        // The exit interrupts the paste and keeps what was done, and the
        // rest of the pasted lines as text.
        console->keeper.saveNow();
        const QStringList done = console->lines();
        QCOMPARE(done.filter(QStringLiteral("i:n = n + 1")).size(), 200);
        console.reset();   // its lock goes with it
        Console next(file);
        next.keeper.restore();
        QCOMPARE(next.lines(), done);
    }

    // A write cut short, as by a crash or a full disk: here the file size
    // limit kills the writing process part-way.
    void aSaveCutShortLeavesThePreviousSession() {
        const QByteArray previous = valid_session();
        QCOMPARE(session_file::write(file, previous), QString());
        SessionRecord big;
        for (int i = 0; i < 20000; ++i) {
            big.lines << QStringLiteral("%1 + 1").arg(i);
            big.kinds << LineKind::Input;
        }
        big.records = QStringList(big.lines.size());
        big.undecided = QStringList(big.lines.size());
        const QByteArray bytes = session_file::encode(big);
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit{rlim_t(bytes.size() / 2), rlim_t(bytes.size() / 2)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            session_file::write(file, bytes);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGXFSZ);

        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), previous);
        Console console(file);
        console.keeper.restore();
        QCOMPARE(console.evaluate(QStringLiteral("x")), QStringLiteral("3"));
        // The next save goes through, whatever the cut one left beside it.
        QCOMPARE(session_file::write(file, bytes), QString());
        QCOMPARE(session_file::read(file).session, big);
    }

    // Ended during a recalculation, the session comes back with the lines
    // the run had not reached marked stale, and every result shown fresh
    // is the line's value from the top.
    void aSessionEndedDuringARecalculationComesBackStale() {
        QStringList lines{QStringLiteral("x = 1")};
        for (int i = 0; i < 60; ++i) {
            QStringList calls;
            for (int k = 0; k < 20; ++k)
                calls << QStringLiteral("ARCTAN(0.%1)").arg(100 + i * 20 + k);
            lines << QStringLiteral("x + ") + calls.join(u'+');
        }
        QString sheet;
        {
            Console console(file, 2000);
            QVERIFY(console.enter(lines));
            QTextCursor first(console.view.document()->firstBlock());
            first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            console.view.setTextCursor(first);
            QTest::keyClicks(&console.view, QStringLiteral("x = 2"));
            QTest::keyClick(&console.view, Qt::Key_Return);
            // Saved once the run has recalculated the first result and
            // before it ends (a slow build takes far longer per line than a
            // fixed wait).
            const QTextBlock firstResult = console.view.document()->findBlockByNumber(2);
            const QString before = firstResult.text();
            QTRY_VERIFY_WITH_TIMEOUT(
                firstResult.text() != before && worksheet::state(firstResult) == ResultState::Fresh,
                20000);
            QVERIFY(console.view.isBusy());
            console.keeper.saveNow();   // as at a logout: the run stops, the session is saved
            sheet = console.view.toPlainText();
        }
        Console after(file, 2000);
        after.keeper.restore();
        QCOMPARE(after.view.toPlainText(), sheet);
        after.view.refreshNow();
        // The sheet from the top, on the worker's thread, whose the
        // language's state is, with an evaluator of its own.
        int fresh = 0;
        int stale = 0;
        QStringList wrong;
        after.view.evaluationThread()->withEvaluator(
            [&](evaluator&) {
                QString value;
                evaluator calc;
                calc.set_precision(2000);
                evaluator::clear_cancel();
                for (QTextBlock b = after.view.document()->begin(); b.isValid(); b = b.next()) {
                    if (!is_output(b)) {
                        value = QString::fromStdString(calc.evaluate(b.text().toStdString()).text);
                        continue;
                    }
                    if (worksheet::state(b) != ResultState::Fresh) {
                        ++stale;
                        continue;
                    }
                    ++fresh;
                    if (b.text() != value) wrong << b.text();
                }
            },
            true);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QVERIFY(fresh > 0);
        QVERIFY(stale > 0);
    }

    void newConsoleEmptiesItAndUndoBringsTheTextBack() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        CalcView* view = frame.view();
        view->pasteText(QStringLiteral("x = 7\nx*6\n1/0\n"));
        QVERIFY(settle(view));
        const QString text = view->toPlainText();
        QCOMPARE(line_kind(view->document()->findBlockByNumber(2)), LineKind::Result);

        QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QString());
        QCOMPARE(line_kind(view->document()->begin()), LineKind::Input);
        view->undo();
        QCOMPARE(view->toPlainText(), text);
        QCOMPARE(line_kind(view->document()->findBlockByNumber(2)), LineKind::Result);
        QCOMPARE(line_kind(view->document()->findBlockByNumber(4)), LineKind::Error);
        view->moveCursor(QTextCursor::End);
        view->pasteText(QStringLiteral("x\n"));
        QVERIFY(settle(view));
        // The variables come back with the lines that set them.
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("x\n7\n")));

        // While a paste computes: it stops, and the console ends empty.
        view->pasteText(QStringLiteral("y = 1\n") +
                        QStringList(300, QStringLiteral("EXP(1.1)")).join(u'\n'));
        frame.newConsole();
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QString());
        view->pasteText(QStringLiteral("y\n"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("y\n") + UNDEFINED + QStringLiteral("y\n"));
    }

    void exitSavesAndTheNextStartBringsItBack() {
        {
            CalcApp app;
            app.initInstance({});
            CalcView* view = app.mainFrame()->view();
            view->pasteText(QStringLiteral("r = 2^0.5\nr*r\n"));
            QVERIFY(settle(view));
            // In the event loop, as the menu runs it.
            QTimer::singleShot(0, &app, &CalcApp::exit);
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        CalcApp app;
        app.initInstance({});
        CalcView* view = app.mainFrame()->view();
        QCOMPARE(view->toPlainText(), QStringLiteral("r = 2^0.5\nr*r\n2\n"));
        view->moveCursor(QTextCursor::End);
        view->pasteText(QStringLiteral("r*r*r*r\n"));
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("\n4\n")));
    }

    void theOptionsTurnKeepingOffAndOn() {
        CalcApp app;
        app.initInstance({});
        MainFrame* frame = app.mainFrame();
        // Any hot key will do: this desktop has none to give.
        frame->setHotKeyHooks({[](int, int) { return HotKeyResult::Registered; }, [] {}});
        frame->view()->pasteText(QStringLiteral("k = 1\n"));
        QVERIFY(settle(frame->view()));
        app.session()->saveNow();
        QVERIFY(QFileInfo::exists(session_file::path()));

        const auto set_box = [](bool keep) {
            return [keep](QWidget* dialog) {
                dialog->findChild<QCheckBox*>(QStringLiteral("keepSession"))->setChecked(keep);
                dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            };
        };
        {
            ModalScript script({set_box(false)});
            frame->runOptions();
            QCOMPARE(script.pending(), std::size_t(0));
        }
        QVERIFY(!settings::read_bool(settings::key::keep_session));
        QVERIFY(!QFileInfo::exists(session_file::path()));
        app.session()->saveNow();
        QVERIFY(!QFileInfo::exists(session_file::path()));
        {
            ModalScript script({set_box(true)});
            frame->runOptions();
        }
        QVERIFY(settings::read_bool(settings::key::keep_session));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(session_file::path()), 3000);
    }

    void aDamagedFileIsToldInTheStatusLineUntilTheNextEdit() {
        QVERIFY(QDir().mkpath(QFileInfo(session_file::path()).absolutePath()));
        QFile out(session_file::path());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("{\"tarvix-session\":1,\"lines\":[");
        out.close();

        CalcApp app;
        app.initInstance({});
        MainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(frame->statusBar()->currentMessage().startsWith(
            QStringLiteral("前回の作業内容を読めない")));
        QTest::keyClicks(frame->view(), QStringLiteral("1"));
        QCOMPARE(frame->statusBar()->currentMessage(), QString());
    }

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString file;
};

QTEST_MAIN(SessionTest)
#include "session_test.moc"
