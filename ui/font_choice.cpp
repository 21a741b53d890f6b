#include "ui/font_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>

#include "ui/settings.h"

namespace {

// The font dialog offers neither effects (underline, strike-out) nor the
// choice of a writing system: the console shows plain text in any script.
void hide_font_extras(QFontDialog& dialog) {
    // The sample shared its row with the effects; keep it readable alone.
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (!box->findChildren<QCheckBox*>().isEmpty())
            box->hide();
        else
            box->setMinimumHeight(box->fontMetrics().height() * 5);
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        combo->hide();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->buddy() == combo) label->hide();
        }
    }
}

}   // namespace

void choose_console_font(QWidget* console) {
    QFontDialog dialog(console->font(), console);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    hide_font_extras(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    QFont chosen = dialog.selectedFont();
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    console->setFont(chosen);
    settings::write_font(chosen);
}
