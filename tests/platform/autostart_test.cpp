// The autostart entry: where it lives, and the Exec value that names the
// program (what the options' check box does with it: tests/ui/autostart_test).
#include "platform/autostart.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(Autostart, EntryLivesInTheConfigFolder) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/tarvix-config");
    EXPECT_EQ(autostart_file(), QStringLiteral("/tmp/tarvix-config/autostart/tarvix.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(autostart_file(), QDir::homePath() + "/.config/autostart/tarvix.desktop");
    if (!config.isNull()) qputenv("XDG_CONFIG_HOME", config);
}

// A path is quoted when it needs to be, with % doubled; one with a line
// break, which would add keys of its own, is refused.
TEST(Autostart, TheCommandNamesTheProgramSafely) {
    const struct {
        const char* program;
        const char* command;
    } cases[] = {
        {"/opt/tarvix/tarvix", "/opt/tarvix/tarvix /s"},
        {"/opt/100%/tarvix", "\"/opt/100%%/tarvix\" /s"},
        {"/opt/%f x/tarvix", "\"/opt/%%f x/tarvix\" /s"},
        {"/opt/a \"$b\"/tarvix", "\"/opt/a \\\\\"\\\\$b\\\\\"/tarvix\" /s"},
        {"/tmp/x\nHidden=true/tarvix", ""},
        {"/tmp/x\rHidden=true/tarvix", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autostart_command(QString::fromUtf8(c.program)), QString::fromUtf8(c.command))
            << c.program;
}
