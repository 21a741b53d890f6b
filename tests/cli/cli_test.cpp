// Runs the built tarvix-cli with arguments and standard input, and looks at
// what it writes and how it exits.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run of the program leaves behind; status is its exit code, or -1 when the shell did not
// exit normally.
struct result {
    std::string out;
    std::string err;
    int status;
};

// Wraps an argument in single quotes for the shell. A quote inside closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads bytes unchanged, so line endings can be compared exactly. A file that cannot be opened
// gives an empty string, the same as empty output.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // The process id keeps test processes running at the same time apart; tests within one
        // process reuse the path, so TearDown must empty it.
        dir = fs::temp_directory_path() / ("tarvix-cli-test-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned.
    fs::path file(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The locale the program runs in; the error lines' language follows it.
    std::string locale = "C.UTF-8";

    result run(std::initializer_list<std::string> args, const std::string& input = "") {
        std::string command =
            "env -u LANGUAGE -u LC_MESSAGES LC_ALL=" + locale + " " + quoted(TARVIX_CLI);
        for (const std::string& arg : args) command += " " + quoted(arg);
        command += " <" + quoted(file("in", input)) + " >" + quoted(dir / "out") + " 2>" +
                   quoted(dir / "err");
        int status = std::system(command.c_str());
        return {slurp(dir / "out"), slurp(dir / "err"),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
};

// What the window would insert below each line of a script.
TEST_F(CliTest, WritesWhatTheWindowInsertsBelowEachLine) {
    const char* script =
        "1+2\n"
        "x = 5\n"
        "\n"
        "   \n"
        "# a note\n"
        "x*2\r\n"
        "1/0\n"
        "2+3)\n"
        "y\n"
        "x - 1";   // the last line may lack its line feed
    result r = run({}, script);
    EXPECT_EQ(r.out,
              "3\n10\nERR3001: 0除算\nERR1: 構文エラー: 4文字目\nERR3101: 初期化されていない変数: "
              "y\n4\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);   // some lines ended in an error
}

// The error lines speak the locale's language; the numbers stay.
TEST_F(CliTest, ErrorLinesFollowTheLocale) {
    const char* script = "1/0\nsqrt(2)\n";
    for (const char* japanese : {"C", "POSIX", "C.UTF-8", "ja_JP.UTF-8"}) {
        locale = japanese;
        EXPECT_EQ(run({}, script).out,
                  "ERR3001: 0除算\nERR3101: 初期化されていない変数: sqrt (SQRのことですか?)\n")
            << japanese;
    }
    locale = "en_US.UTF-8";
    EXPECT_EQ(
        run({}, script).out,
        "ERR3001: division by zero\nERR3101: uninitialized variable: sqrt (did you mean SQR?)\n");
}

// Scripts learn from the status whether every line went through.
TEST_F(CliTest, ExitStatusTellsWhetherAnyLineFailed) {
    EXPECT_EQ(run({}, "1+2\nx = 3\n").status, 0);
    // The good line after the failure must not reset the status.
    EXPECT_EQ(run({}, "1+2\n1/0\n3\n").status, 1);
    EXPECT_EQ(run({"-e", "1/0", "-e", "2"}).status, 1);
    EXPECT_EQ(run({"-e", "2"}).status, 0);
}

// Editors on some systems start UTF-8 files with a byte-order mark.
TEST_F(CliTest, ByteOrderMarkAtTheStartIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(run({}, bom + "1+2\n").out, "3\n");
    fs::path script = file("bom.txt", bom + "x = 4\r\nx*x\r\n");
    result r = run({script.string()});
    EXPECT_EQ(r.out, "16\n");
    EXPECT_EQ(r.status, 0);
    // Only at the very start, and only the whole mark; an empty file stays empty.
    EXPECT_EQ(run({}, "1\n" + bom + "2\n").out, "1\nERR1: 構文エラー: 1文字目\n");
    EXPECT_EQ(run({},
                  "\xEF\xBB"
                  "1\n")
                  .out,
              "ERR1: 構文エラー: 1文字目\n");
    EXPECT_EQ(run({}, bom).out, "");
}

TEST_F(CliTest, FullWidthFormsAreFolded) {
    result r = run({}, "１＋２\n3×4\n8÷2　\n");
    EXPECT_EQ(r.out, "3\n12\n4\n");
    EXPECT_EQ(r.status, 0);
}

// ANS: the last value printed, across -e lines and standard input.
TEST_F(CliTest, AnsIsTheLastValuePrinted) {
    EXPECT_EQ(run({"-e", "ANS", "-e", "2*3", "-e", "x = 1", "-"}, "ANS+1\nANS*2\n").out,
              "ERR3101: 初期化されていない変数: ANS\n6\n7\n14\n");
}

TEST_F(CliTest, AlignedAndTranscriptLayouts) {
    const char* script = "x = 2\n\nx/4\n1 +\n";
    EXPECT_EQ(run({"--aligned"}, script).out, "\n\n0.5\nERR1: 構文エラー: 行末\n");
    EXPECT_EQ(run({"--transcript"}, script).out,
              "x = 2\n\nx/4\n0.5\n1 +\nERR1: 構文エラー: 行末\n");
    EXPECT_EQ(run({"--transcript", "--aligned"}, "a = 1\na\n").out, "a = 1\n\na\n1\n");
}

// -e lines and files run in the order given, with one set of variables.
TEST_F(CliTest, SourcesRunInOrderSharingState) {
    fs::path first = file("first.txt", "a = 10\r\nb = a*2\r\n");
    result r = run({"-e", "k = 1", first.string(), "-e", "a + b + k", "-"}, "b/4\n");
    // a + b + k is 10 + 20 + 1 = 31; then "-" reads standard input, where b/4 is 5.
    EXPECT_EQ(r.out, "31\n5\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(CliTest, PrecisionOption) {
    EXPECT_EQ(run({"-p", "6", "-e", "2/3"}).out, "0.666667\n");
    EXPECT_EQ(run({"-p20", "-e", "2/3"}).out, "0.66666666666666666667\n");
    EXPECT_EQ(run({"-e", "2/3"}).out, "0.666666666666667\n");
    // "0." and 2000 digits and the line feed make 2003 bytes.
    EXPECT_EQ(run({"-p", "2000", "-e", "1/3"}).out.size(), 2003u);
}

TEST_F(CliTest, BadOptionsExitWithStatusTwo) {
    for (auto args : {std::initializer_list<std::string>{"-p", "5"},
                      {"-p", "2001"},
                      {"-p", "15x"},
                      {"-p", ""},
                      {"-p"},
                      {"-e"},
                      {"--frobnicate"},
                      {"-x"}}) {
        result r = run(args);
        EXPECT_EQ(r.status, 2) << *args.begin();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("tarvix-cli: "), std::string::npos);
        EXPECT_NE(r.err.find("--help"), std::string::npos);
    }
    EXPECT_NE(run({"-p", "5"}).err.find("from 6 to 2000"), std::string::npos);
}

TEST_F(CliTest, UnreadableFileIsReportedAndTheRestRuns) {
    // A missing file and a directory surround a good line, which must still run.
    result r = run({(dir / "missing.txt").string(), "-e", "1+1", dir.string()});
    EXPECT_EQ(r.out, "2\n");
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos);
    EXPECT_NE(r.err.find("cannot read " + dir.string() + ":"), std::string::npos);
    EXPECT_EQ(r.status, 1);
}

// The evaluator takes 7998 bytes; a longer line is reported, never cut.
// A value that the work budget leaves undecided is printed as the rules
// give it, and said on standard error with its line and bound: standard
// output stays one result per line, and the exit status counts no error.
TEST_F(CliTest, UndecidedValuesAreSaidOnStandardError) {
    result r = run({"--aligned"}, "SQR(2)\nSIN(PI)\nINT(SQR(2)^2)\n");
    EXPECT_EQ(r.out, "1.4142135623731\n0\n2\n");
    EXPECT_NE(r.err.find("tarvix-cli: standard input:2: SIN(PI): |x| < 1e-"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("standard input:3: INT(SQR(2)^2): |x - 2| < 1e-"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("standard input:1"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 0);
}

// So is an assignment's value, and the lines that read it until it is
// assigned again, and an error that the rules at the end of the budget
// raised for a ball they took as its point (the pole of TAN); a decided
// error is said as always.
TEST_F(CliTest, UndecidedAssignmentsAndErrorsAreSaidOnStandardError) {
    result r =
        run({"--aligned"}, "x = SIN(PI)\nTAN(PI/2)\n1/0\n1/x\nx = 2\nx\nHEX(x*INT(SQR(2)^2))\n");
    EXPECT_EQ(r.out, "\nERR11: tan()の評価\nERR3001: 0除算\nERR3001: 0除算\n\n2\n0x4\n");
    EXPECT_NE(r.err.find("standard input:1: x = SIN(PI): |x| < 1e-"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("standard input:2: TAN(PI/2): |x - 1.570796326794896619"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("standard input:4: 1/x: x: |x| < 1e-"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("standard input:7: HEX(x*INT(SQR(2)^2)): |x - 2| < 1e-"),
              std::string::npos)
        << r.err;
    for (const char* decided : {"input:3", "input:5", "input:6"})
        EXPECT_EQ(r.err.find(decided), std::string::npos) << r.err;
}

// The evaluator takes 7998 bytes; a longer line is reported, never cut.
TEST_F(CliTest, OverlongLinesAreReportedNotCut) {
    // 7997 spaces and "1" make exactly 7998 bytes. The second line adds "2" for 7999; cut to the
    // limit it would print another 1, so the empty line in the output shows it was not evaluated.
    std::string longest(7997, ' ');
    longest += "1";
    std::string script = longest + "\n" + longest + "2\n3\n";
    result r = run({"--aligned"}, script);
    EXPECT_EQ(r.out, "1\n\n3\n");
    EXPECT_NE(r.err.find("standard input:2"), std::string::npos);
    EXPECT_EQ(r.status, 1);
}

// Only the longest line the evaluator takes is kept; the rest of a longer
// one is skipped up to its line feed. 100 MB without a line feed leave the
// peak resident size far below their own (a limit on the address space
// would stop a sanitizer build from starting at all).
TEST_F(CliTest, AnEndlessLineNeedsNoMoreMemoryThanTheLongest) {
    fs::path huge = dir / "huge";
    {
        std::ofstream out(huge, std::ios::binary);
        std::string block(1 << 20, '7');
        for (int i = 0; i < 100; ++i) out << block;
        // then the longest line with a CR before its line feed, still taken
        out << "\n1+1\n" << std::string(7997, ' ') << "5\r\n";
    }
    std::string command = quoted(TARVIX_CLI) + " --aligned " + quoted(huge) + " >" +
                          quoted(dir / "out") + " 2>" + quoted(dir / "err");
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(slurp(dir / "out"), "\n2\n5\n");
    struct rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "KiB at the peak";
    EXPECT_NE(slurp(dir / "err").find(":1: line of 104857600 bytes not evaluated"),
              std::string::npos)
        << slurp(dir / "err");
}

// Output that cannot be written is an error whatever the lines gave, said
// once; evaluation stops there. An unreadable standard input is reported
// as a file is.
TEST_F(CliTest, FailuresToWriteOrReadAreReported) {
    const std::string many_lines = [] {
        std::string lines;
        for (int i = 0; i < 20000; ++i) lines += "2^0.5\n";
        return lines;
    }();
    const struct {
        const char* name;
        std::string command;
        int status;
        const char* said;
    } cases[] = {
        {"-e to a full disk", quoted(TARVIX_CLI) + " -e 1+1 >/dev/full", 2,
         "tarvix-cli: cannot write the output: No space left on device\n"},
        {"a script to a full disk",
         quoted(TARVIX_CLI) + " <" + quoted(file("many", many_lines)) + " >/dev/full", 2,
         "tarvix-cli: cannot write the output: No space left on device\n"},
        {"the help to a full disk", quoted(TARVIX_CLI) + " --help >/dev/full", 2,
         "tarvix-cli: cannot write the output: No space left on device\n"},
        {"a closed output", quoted(TARVIX_CLI) + " -e 1+1 >&-", 2,
         "tarvix-cli: cannot write the output: Bad file descriptor\n"},
        {"a folder as standard input", quoted(TARVIX_CLI) + " <" + quoted(dir.string()), 1,
         "tarvix-cli: cannot read standard input: Is a directory\n"},
    };
    for (const auto& c : cases) {
        const int status = std::system((c.command + " 2>" + quoted(dir / "err")).c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.name;
        EXPECT_EQ(slurp(dir / "err"), c.said) << c.name;
    }
}

TEST_F(CliTest, HelpAndVersion) {
    result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tarvix-cli"), std::string::npos);
    result version = run({"--version"});
    EXPECT_EQ(version.out, "tarvix-cli 1.12\n");
    EXPECT_EQ(version.status, 0);
}

}   // namespace
