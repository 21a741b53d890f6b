// Bringing a top-level window to the user.
#pragma once

class QWidget;

// Shows the window in its normal state (also out of minimised or maximised),
// raises it and makes it the active window.
void showAndActivate(QWidget* window);
