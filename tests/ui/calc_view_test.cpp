// The console: Enter, paste, undo and Esc, typed and pressed as a user would.
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "calc_view.h"
#include "lfloat.h"
#include "main_frame.h"
#include "settings.h"
#include "ui_test_support.h"

namespace {

const QString SYNTAX_ERROR = QStringLiteral("ERR1: 構文エラー");

}  // namespace

class CalcViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        clear_settings();
        lf_set_precision(LF_DEFAULT_DIGITS);
        view = new CalcView;
        view->resize(120, 200);   // narrow, so long lines wrap
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    void cleanup() { delete view; }

    void enterEvaluatesTheLineHoldingTheSelection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        QTest::newRow("typed on an empty console") << "1+2" << 3 << 3 << "1+2\n3\n" << 6;
        QTest::newRow("caret in the middle takes the whole line")
            << "1+2" << 1 << 1 << "1+2\n3\n" << 6;
        QTest::newRow("earlier line gets its result below it, no empty line added")
            << "1+2\n5*5" << 0 << 0 << "1+2\n3\n5*5" << 6;
        QTest::newRow("empty last line adds only a new line")
            << "1+2\n3\n" << 6 << 6 << "1+2\n3\n\n" << 7;
        QTest::newRow("selection over lines: the line of its start, text kept")
            << "1+2\n4*4\n" << 1 << 6 << "1+2\n3\n4*4\n" << 6;
        QTest::newRow("selection made backwards counts from its start")
            << "1+2\n4*4\n" << 6 << 1 << "1+2\n3\n4*4\n" << 6;
        QTest::newRow("error line") << "1/0" << 3 << 3 << "1/0\nERR3001: 0除算\n" << 17;
        QTest::newRow("assignment writes nothing") << "v = 5" << 5 << 5 << "v = 5\n" << 6;
        const QString wrapped = QStringLiteral("1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1");
        QTest::newRow("wrapped line is one line")
            << wrapped << 0 << 0 << wrapped + "\n20\n" << int(wrapped.size()) + 4;

        // 1, blanks, +2: whole at 7998 bytes; one more blank pushes the 2
        // past the limit and leaves "1 ... +", a syntax error.
        const QString whole = "1" + QString(7995, u' ') + "+2";
        QTest::newRow("7998 bytes evaluated whole")
            << whole << 0 << 0 << whole + "\n3\n" << int(whole.size()) + 3;
        const QString cut = "1" + QString(7996, u' ') + "+2";
        QTest::newRow("beyond 7998 bytes cut, the line kept whole")
            << cut << 0 << 0 << cut + "\n" + SYNTAX_ERROR + "\n"
            << int(cut.size() + 1 + SYNTAX_ERROR.size() + 1);
    }

    void enterEvaluatesTheLineHoldingTheSelection() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(QString, expected);
        QFETCH(int, caret);

        view->setPlainText(text);
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(selectionStart);
        cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        if (QByteArray(QTest::currentDataTag()).startsWith("wrapped"))
            QVERIFY(view->document()->firstBlock().layout()->lineCount() > 1);

        QTest::keyClick(view, Qt::Key_Return);

        QCOMPARE(view->toPlainText(), expected);
        QCOMPARE(view->textCursor().position(), caret);
        QVERIFY(!view->textCursor().hasSelection());
    }

    void keypadEnterAndTypingWorkLikeReturn() {
        QTest::keyClicks(view, "2*3");
        QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(view, "1+1");
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->toPlainText(), QStringLiteral("2*3\n6\n1+1\n2\n"));
    }

    void longLineIsEvaluatedOnTheBytesThatFit() {
        // "7#" and 2666 three-byte characters: 8000 bytes, beyond the limit.
        // The line is evaluated cut to whole characters that fit: "7#" and
        // 2665 of them.
        const QString line = "7#" + QString(2666, QChar(0x3042));
        view->setPlainText(line);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->toPlainText(), line + "\n7\n");
    }

    void paste_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");

        const QString three_lines = QStringLiteral("2*3\n6\n4\n4\n5");
        QTest::newRow("CR LF") << "" << "2*3\r\n4\r\n5" << three_lines;
        QTest::newRow("lone LF") << "" << "2*3\n4\n5" << three_lines;
        QTest::newRow("lone CR") << "" << "2*3\r4\r5" << three_lines;
        QTest::newRow("mixed breaks") << "" << "2*3\r4\n5" << three_lines;
        QTest::newRow("two breaks evaluate the empty line between")
            << "" << "1\n\n2" << "1\n1\n\n2";
        QTest::newRow("final break evaluates the last line") << "" << "7\r\n" << "7\n7\n";
        QTest::newRow("replaces the selection") << "9+9" << "1+1\n" << "1+1\n2\n";
    }

    void paste() {
        QFETCH(QString, before);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);

        view->setPlainText(before);
        view->selectAll();
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(view->toPlainText(), expected);
        QCOMPARE(view->textCursor().position(), int(expected.size()));
    }

    void pasteWithoutTextChangesNothing() {
        view->setPlainText(QStringLiteral("1+2"));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        view->pasteClipboard();
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2"));
    }

    void undoDoesNotTakeBackInsertedText() {
        QTest::keyClicks(view, "1+2");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n"));

        QGuiApplication::clipboard()->setText(QStringLiteral("4*4\n"));
        view->pasteClipboard();
        view->undo();
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n4*4\n16\n"));
    }

    void fontCommandSetsAndStoresThePlainFont() {
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(15);
        chosen.setUnderline(true);   // the dialog offers no effects
        ModalScript script({[chosen](QWidget* dialog) {
            auto* fonts = qobject_cast<QFontDialog*>(dialog);
            QVERIFY(fonts != nullptr);
            fonts->setCurrentFont(chosen);
            fonts->accept();
        }});
        view->chooseFont();

        QCOMPARE(view->font().family(), chosen.family());
        QCOMPARE(view->font().pointSize(), 15);
        QVERIFY(!view->font().underline());
        QCOMPARE(settings::read_font().toString(), view->font().toString());
    }

    void cancelledFontCommandChangesNothing() {
        const QFont before = view->font();
        ModalScript script({[](QWidget* dialog) { dialog->close(); }});
        view->chooseFont();
        QCOMPARE(view->font(), before);
        QCOMPARE(settings::read_font(), settings::default_font());
    }

    void escHidesTheWindowWithItsTextKept() {
        MainFrame frame;
        frame.setTrayIconPresent(true);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::keyClicks(frame.view(), "1+2");
        QTest::keyClick(frame.view(), Qt::Key_Return);

        QTest::keyClick(frame.view(), Qt::Key_Escape);
        QTRY_VERIFY(!frame.isVisible());

        frame.showAndActivate();
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.view()->toPlainText(), QStringLiteral("1+2\n3\n"));
    }

    void closingWithoutTrayIconMinimises() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(!frame.close());
        QVERIFY(frame.isMinimized());
        frame.showAndActivate();
        QVERIFY(!frame.isMinimized());
    }

private:
    CalcView* view = nullptr;
};

QTEST_MAIN(CalcViewTest)
#include "calc_view_test.moc"
