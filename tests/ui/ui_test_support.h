// Helpers shared by the widget tests.
#pragma once

#include <QColor>
#include <QString>
#include <QTextBlock>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/settings.h"

class CalcView;

// Waits until the console has evaluated every line handed to it; false if
// that takes more than a minute.
bool settle(CalcView* view);

// The colour a line was last drawn in, when one colour covers all of it;
// invalid for a line drawn in the text's own colour or not yet drawn (the
// view colours a line as it draws it).
QColor shown_color(const QTextBlock& line);

// WCAG 2's contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b);

// Empties the settings group and removes the saved session, so each test
// starts as on a first run.
void clear_settings();

// Writes a raw value under a setting's name, as a hand-edited file might.
void store(settings::key k, const QVariant& value);
// The stored integer, or -1 when none is stored.
int stored_int(settings::key k);

// Answers modal dialogs as they open: the first step runs on the first
// modal widget that shows, the next one on the next, and so on.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalScript(std::vector<Step> steps);
    ~ModalScript();
    // Steps that have not run yet.
    std::size_t pending() const;

private:
    struct State;
    State* state_;
};

// The text of a message box, for a step of a ModalScript.
QString message_text(QWidget* box);
