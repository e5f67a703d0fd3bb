// The leaderboard's lines: the format counted in UTF-16 code units, the
// leader, and names that would break the list (long, emoji, control
// characters, malformed bytes), cut for the line with the stored name untouched.
#include <gtest/gtest.h>

#include "game/interface/TelaPlacares.h"

namespace {

using zalvora::TelaPlacares;

std::string Pairs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ". ";
    return s;
}

struct LineCase {
    const char* label;
    std::size_t posicao;
    std::string nome;
    int gols;
    std::string linha;
};

class LinhaTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinhaTest, FormatsTheLine) {
    const LineCase& c = GetParam();
    EXPECT_EQ(TelaPlacares::FormatarLinha(c.posicao, c.nome, c.gols), c.linha);
}

const std::string kNbsp = "\u00A0";
INSTANTIATE_TEST_SUITE_P(
    Lines, LinhaTest,
    ::testing::Values(
        LineCase{"Short", 1, "Ana", 12, "01. Ana " + Pairs(15) + "12"},
        LineCase{"EighteenLettersGetASingleSpace", 2, "Abcdefghijklmnopqr", 10, "02. Abcdefghijklmnopqr 10"},
        LineCase{"EmptyName", 3, "", 0, "03. " + std::string(" ") + Pairs(19) + "0"},
        LineCase{"AccentsCountOne", 4, "\u00C9lise", 7, "04. \u00C9lise " + Pairs(14) + "7"},
        // An emoji is two UTF-16 units: "Jo😀" counts 4.
        LineCase{"EmojiCountsTwo", 5, "Jo\U0001F600", 3, "05. Jo\U0001F600 " + Pairs(15) + "3"},
        LineCase{"LongNameCutWithEllipsis", 6, "Maximiliano de Souza Pereira", 15,
                 "06. Maximiliano" + kNbsp + "de" + kNbsp + "Souz\u2026 15"},
        // As many letters as the name field takes show whole, whatever the goal count.
        LineCase{"TwentyLettersShowWhole", 6, "Abcdefghijklmnopqrst", 8, "06. Abcdefghijklmnopqrst 8"},
        LineCase{"TwentyLettersBesideThreeDigits", 6, "Abcdefghijklmnopqrst", 120, "06. Abcdefghijklmnopqrst 120"},
        LineCase{"EmojiNeverHalved", 7, "abcdefghijklmnopqr\U0001F600\U0001F600", 1,
                 "07. abcdefghijklmnopqr\u2026 1"},
        LineCase{"ControlCharactersShowAsSpaces", 8, "a\nb\tc", 2, "08. a" + kNbsp + "b" + kNbsp + "c " + Pairs(14) + "2"},
        LineCase{"MalformedBytesShowAsReplacement", 9, "x\xff", 1, "09. x\uFFFD " + Pairs(17) + "1"},
        LineCase{"HundredthLine", 100, "Z", 1, "100. Z " + Pairs(18) + "1"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LinhaLongaTest, TenThousandLettersKeepTheLineWidth) {
    const std::string nome(10000, 'w');
    const std::string linha = TelaPlacares::FormatarLinha(1, nome, 42);
    EXPECT_EQ(linha, "01. " + std::string(19, 'w') + "\u2026 42");
    EXPECT_EQ(TelaPlacares::TamanhoUtf16(linha), 4u + 20 + 1 + 2);
}

TEST(PontilhadoTest, OneSpaceThenPairsUpToTwenty) {
    EXPECT_EQ(TelaPlacares::GetPontilhado(5), " " + Pairs(15));
    EXPECT_EQ(TelaPlacares::GetPontilhado(20), " ");
    EXPECT_EQ(TelaPlacares::GetPontilhado(35), " ");
    EXPECT_EQ(TelaPlacares::GetPontilhado(0), " " + Pairs(20));
}

TEST(PontilhadoTest, EmptyLineIsSixtyDots) { EXPECT_EQ(TelaPlacares::kLinhaVazia, std::string(60, '.')); }

}  // namespace
