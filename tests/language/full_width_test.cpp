#include "tests/language/language_fixture.h"

namespace {

TEST(FullWidth, FoldsToAscii) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"１＋２", "1+2"},        {"ｘ＝ＳＱＲ（２）　＃ｎｏｔｅ", "x=SQR(2) #note"},
        {"3×4÷2", "3*4/2"},       {"5 − 3", "5 - 3"},   // U+2212, as web pages write minus
        {"！～", "!~"},                                 // U+FF01 and U+FF5E, the ends of the range
        {"｟｠￥", "｟｠￥"},                           // U+FF5F, U+FF60, U+FFE5: not ASCII forms
        {"1+2　", "1+2 "},        {"あ1", "あ1"},
        {"\xEF\xBC", "\xEF\xBC"},   // a cut sequence passes unchanged
        {"\xC3", "\xC3"},
    };
    for (const auto& c : cases) EXPECT_EQ(fold_full_width(c.text), c.folded) << c.text;
}

TEST_F(LanguageTest, FullWidthLinesEvaluate) {
    EXPECT_EQ(run("１＋２"), "3");
    EXPECT_EQ(run("1+2　"), "3");
    EXPECT_EQ(run("3×4"), "12");
    EXPECT_EQ(run("ａ＝７÷２"), "");
    EXPECT_EQ(run("a"), "3.5");
    EXPECT_EQ(run("１　＋"), "ERR1: 構文エラー: 行末");
}

// The limit holds for the line as written: 2666 full-width digits (7998
// bytes) evaluate, one more does not, although folded it would fit.
TEST_F(LanguageTest, LengthIsMeasuredBeforeFolding) {
    std::string line = "１";
    for (int i = 1; i < MAX_LINE_BYTES / 3; ++i) line += "０";
    EXPECT_EQ(line.size(), static_cast<std::size_t>(MAX_LINE_BYTES));
    EXPECT_EQ(run(line), "1.0e2665");
    EXPECT_EQ(run(line + "０"), "ERR2: 行が長すぎる(7998バイトまで)");
}

}   // namespace
