/*
 * Gives widget tests private settings, a way to wait for the calculator view and a way to answer
 * dialogs that block their caller. The settings folder is chosen during static initialisation, so
 * it is in place before a test runs. ModalScript polls from a timer, which keeps firing inside a
 * dialog's own event loop, so it must be created before the blocking call.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "calc_view.h"

namespace {

// ctest gives each test a config folder of its own; a test started by hand
// gets a fresh temporary one, so the user's own settings are never touched.
const bool config_folder_is_private = [] {
    if (std::getenv("XDG_CONFIG_HOME") != nullptr)
        return true;
    std::string folder = "/tmp/tarvix-ui-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so folder then holds the real name.
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return true;
}();

}  // namespace

bool settle(CalcView* view) {
    return QTest::qWaitFor([view] { return !view->isBusy(); }, 60000);
}

void clear_settings() {
    QSettings(settings::ORGANIZATION, settings::APPLICATION).remove(QStringLiteral("Settings"));
}

void store(settings::key k, const QVariant& value) {
    QSettings(settings::ORGANIZATION, settings::APPLICATION)
        .setValue(QStringLiteral("Settings/") + settings::name(k), value);
}

int stored_int(settings::key k) {
    const QVariant value = settings::stored(k);
    return value.isValid() ? value.toInt() : -1;
}

struct ModalScript::State {
    std::vector<Step> steps;
    std::size_t next = 0;
    // Becomes null when its widget is destroyed, so a new dialog at the same address still counts
    // as new.
    QPointer<QWidget> last;
    QTimer timer;
};

ModalScript::ModalScript(std::vector<Step> steps) : state_(new State) {
    state_->steps = std::move(steps);
    State* state = state_;
    QObject::connect(&state->timer, &QTimer::timeout, [state] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == state->last || state->next >= state->steps.size())
            return;
        // The widget and the step count are both updated before the step runs, since a step may
        // itself open a dialog and let the timer fire again.
        state->last = modal;
        state->steps[state->next++](modal);
    });
    state->timer.start(10);
}

ModalScript::~ModalScript() {
    delete state_;
}

std::size_t ModalScript::pending() const {
    return state_->steps.size() - state_->next;
}

QString message_text(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    return message != nullptr ? message->text() : QString();
}
