/*
 * Keeps the widget tests apart from the user's files and from each other, and lets them wait on,
 * drive and measure the windows. The folder variables are set before main runs, so the settings
 * and session paths used later fall inside them. Within a test, clear_settings gives the empty
 * start, store and stored_int reach the settings directly, and ModalScript answers dialogs from a
 * timer while the code that opened them is still waiting.
 */
#include "tests/ui/ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ui/calc_view.h"
#include "ui/session_file.h"

namespace {

// ctest gives each test a config, a state and a runtime folder of its own; a test
// started by hand gets fresh temporary ones, so the user's own settings and
// saved session are never touched.
bool make_private(const char* variable) {
    if (std::getenv(variable) != nullptr) return true;
    std::string folder = "/tmp/tarvix-ui-test-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    setenv(variable, folder.c_str(), 1);
    return true;
}

// make_private returns true or aborts, so the && chain handles all three variables. A variable
// that is already set keeps its value.
const bool folders_are_private = make_private("XDG_CONFIG_HOME") &&
                                 make_private("XDG_STATE_HOME") && make_private("XDG_RUNTIME_DIR");

}   // namespace

bool settle(CalcView* view) {
    return QTest::qWaitFor([view] { return !view->isBusy(); }, 60000);
}

QColor shown_color(const QTextBlock& line) {
    const QList<QTextLayout::FormatRange> formats = line.layout()->formats();
    // A block's length counts its separator: the line "2" has length 2, so one format of length 1
    // from position 0 covers it.
    if (formats.size() != 1 || formats.front().start != 0 ||
        formats.front().length != line.length() - 1)
        return QColor();
    return formats.front().format.foreground().color();
}

void clear_settings() {
    QSettings(settings::ORGANIZATION, settings::APPLICATION).remove(QStringLiteral("Settings"));
    // The saved session too, and any left for an exit that could not save
    // it: each test starts with an empty console.
    QDir(QFileInfo(session_file::path()).absolutePath()).removeRecursively();
    for (const QString& fallback : session_file::fallback_paths(session_file::path()))
        QFile::remove(fallback);
}

void store(settings::key k, const QVariant& value) {
    QSettings(settings::ORGANIZATION, settings::APPLICATION)
        .setValue(QStringLiteral("Settings/") + settings::name(k), value);
}

int stored_int(settings::key k) {
    const QVariant value = settings::stored(k);
    // Text that is no number gives 0, not -1.
    return value.isValid() ? value.toInt() : -1;
}

struct ModalScript::State {
    std::vector<Step> steps;
    std::size_t next = 0;
    QPointer<QWidget> last;
    QTimer timer;
};

ModalScript::ModalScript(std::vector<Step> steps) : state_(new State) {
    state_->steps = std::move(steps);
    State* state = state_;
    QObject::connect(&state->timer, &QTimer::timeout, [state] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog stays active over many 10 ms ticks, and comparing it with the last one keeps it
        // from using up a second step. The QPointer turns null when that dialog is destroyed, so a
        // later one at the same address still counts as new.
        if (modal == nullptr || modal == state->last || state->next >= state->steps.size()) return;
        state->last = modal;
        state->steps[state->next++](modal);
    });
    state->timer.start(10);
}

ModalScript::~ModalScript() {
    // The timer goes with the state, so no tick can reach the freed steps.
    delete state_;
}

std::size_t ModalScript::pending() const {
    return state_->steps.size() - state_->next;
}

QString message_text(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    return message != nullptr ? message->text() : QString();
}

double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; the larger luminance goes on top, so the
    // order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
