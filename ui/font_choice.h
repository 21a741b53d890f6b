// The console's font, chosen in a dialog and kept in the settings.
#pragma once

class QWidget;

// Offers the widget's font for a change; a chosen font goes to the widget
// and the settings.
void choose_console_font(QWidget* console);
