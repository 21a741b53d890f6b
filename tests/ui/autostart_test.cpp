// Starting at login: the options' check box writes and removes the
// autostart entry when the options are applied, and shows what the entry on
// disk says, also when it was made or switched off by hand (the entry's
// command and place: tests/platform/autostart_test).
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/autostart.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main_frame.h"

namespace {

QCheckBox* autostart_box(QWidget* dialog) {
    return dialog->findChild<QCheckBox*>(QStringLiteral("autostart"));
}

// A file that cannot be opened reads as empty, the same as an empty entry.
QByteArray entry_text() {
    QFile file(autostart_file());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The autostart folder may not exist yet, so it is created first. The file is flushed and closed
// when it goes out of scope, before the caller looks at the entry.
void write_entry(const QByteArray& text) {
    QDir().mkpath(QFileInfo(autostart_file()).path());
    QFile file(autostart_file());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Opens the options, sets the box and confirms (or cancels); answers what
// the box showed.
bool confirm_with(bool checked, bool confirm = true) {
    MainFrame frame;
    bool shown = false;
    ModalScript script({[&](QWidget* dialog) {
        shown = autostart_box(dialog)->isChecked();
        autostart_box(dialog)->setChecked(checked);
        if (confirm)
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        else
            dialog->close();
    }});
    frame.runOptions();
    return shown;
}

}   // namespace

class AutostartTest : public QObject {
    Q_OBJECT

private slots:
    // Deletes whatever entry is at that path, so the run needs XDG_CONFIG_HOME set to a folder of
    // its own.
    void init() { QFile::remove(autostart_file()); }

    void checkingWritesAndUncheckingRemovesTheEntry() {
        QVERIFY(!confirm_with(true));
        const QString entry = QString::fromUtf8(entry_text());
        QVERIFY2(entry.startsWith(QStringLiteral("[Desktop Entry]\n")), qPrintable(entry));
        QVERIFY(entry.contains(QStringLiteral("\nType=Application\n")));
        // Not installed here, so the entry names the program by its path.
        QVERIFY2(entry.contains(QStringLiteral("\nExec=") +
                                QCoreApplication::applicationFilePath() + QStringLiteral(" /s\n")),
                 qPrintable(entry));
        QVERIFY(autostart_enabled());

        QVERIFY(confirm_with(false));
        QVERIFY(!QFile::exists(autostart_file()));
        QVERIFY(!confirm_with(false));
    }

    void cancellingChangesNothing() {
        confirm_with(true, false);
        QVERIFY(!QFile::exists(autostart_file()));
    }

    void anEntryMadeByHandIsShownAndKept() {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        write_entry(text);
        QCOMPARE(confirm_with(enabled), enabled);
        QCOMPARE(entry_text(), text);
    }

    void anEntryMadeByHandIsShownAndKept_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("own command")
            << QByteArray(
                   "[Desktop Entry]\nType=Application\nName=Tarvix\nExec=/opt/tarvix/tarvix /s\n")
            << true;
        QTest::newRow("Hidden")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=tarvix /s\nHidden=true\n")
            << false;
        QTest::newRow("GNOME switch")
            << QByteArray("[Desktop Entry]\nExec=tarvix /s\nX-GNOME-Autostart-enabled=false\n")
            << false;
    }

    // The file exists but counts as off, so checking the box must replace it. Leaving it alone
    // because it is already there would keep the Hidden line and the program would not start at
    // login.
    void aSwitchedOffEntryIsRewrittenWhenChecked() {
        write_entry("[Desktop Entry]\nExec=tarvix /s\nHidden=true\n");
        QVERIFY(!confirm_with(true));
        QVERIFY(autostart_enabled());
        QVERIFY(!entry_text().contains("Hidden"));
    }
};

QTEST_MAIN(AutostartTest)
#include "autostart_test.moc"
