/*
 * Shows a window first, since a hidden one cannot become active; null is ignored.
 */
#include "platform/window_activation.h"

#include <QWidget>

void showAndActivate(QWidget* window) {
    if (!window) return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}
