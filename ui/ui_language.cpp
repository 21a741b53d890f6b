/*
 * Settles the window's language once per run: the stored choice becomes a message_language, which
 * picks the default locale and the translator. window_language() reports the result, so it is only
 * meaningful after install_window_language().
 */
#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/settings.h"

namespace {

message_language installed = message_language::japanese;
bool done = false;

void install(const QString& name, const QString& folder) {
    // installTranslator() takes no ownership, so the application, which has to exist by now, is
    // made the parent and frees it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}   // namespace

message_language language_for(settings::language_choice choice) {
    switch (choice) {
    case settings::language_choice::japanese:
        return message_language::japanese;
    case settings::language_choice::english:
        return message_language::english;
    case settings::language_choice::automatic:
        break;
    }
    // Reached for the automatic choice.
    return desktop_language();
}

void install_window_language() {
    if (done) return;
    done = true;
    installed = language_for(settings::read_language());
    if (installed == message_language::english) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install(QStringLiteral("tarvix_en"), QStringLiteral(":/i18n"));
        return;
    }
    // Qt's own texts (standard buttons, the font dialog) in Japanese too.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Where this file is absent, Qt's texts stay in English.
    install(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

message_language window_language() {
    return installed;
}
