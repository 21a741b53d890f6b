// The console: a plain text editor in which Enter evaluates the line that
// holds the caret and inserts the result below it. Every line, results
// included, stays ordinary editable text; lines are separated only by hard
// line breaks, so a line that wraps on screen is still one line.
#pragma once

#include <QPlainTextEdit>

#include "language.h"

class CalcView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CalcView(QWidget* parent = nullptr);

    // Evaluates the line that holds the start of the selection and inserts
    // its output, if any, on a new line directly below it; the caret ends
    // on the line after the output.
    void evaluateCurrentLine();

    // Inserts text at the caret as if it were typed: each CR LF, lone CR
    // or lone LF evaluates the line like Enter; the text after the last
    // break stays unevaluated on the input line.
    void pasteText(const QString& text);

    // The working precision of the evaluations, in significant digits.
    void setPrecision(int digits) { m_calc.set_precision(digits); }
    int precision() const { return m_calc.precision(); }

public slots:
    void pasteClipboard();
    void chooseFont();

signals:
    // Esc: the frame answers by hiding (or minimising) the window.
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void insertProgramText(QTextCursor& cursor, const QString& text);
    bool runEvaluator(const QByteArray& line, line_result& result);

    evaluator m_calc;
};
