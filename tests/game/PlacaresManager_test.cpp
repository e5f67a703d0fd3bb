/*
 * Checks the leaderboard, one list for both game modes that is kept best first and stored as JSON
 * under "placares". SalvarPlacar puts a result in its place, writes the text to disk and leaves
 * out the lowest results if it would grow too long; GetPlacaresPorModo then filters the list by
 * mode. A text that cannot be read gives an empty list and is copied to "placares.bak". Tests that
 * care about the file restart with NewProcess, which makes GetInstance read the store again.
 */
#include "game/social/PlacaresManager.h"

#include <gtest/gtest.h>

#include <regex>

#include "game/GameFixture.h"
#include "platform/store/Json.h"

namespace zalvora_test {
namespace {

using platform::Store;
using zalvora::ModoDeJogo;
using zalvora::Placar;
using zalvora::PlacaresManager;

// The JSON texts below rely on the stored numbers: NORMAL is "mj":0 and POR_TEMPO is "mj":1.
constexpr ModoDeJogo N = ModoDeJogo::NORMAL;
constexpr ModoDeJogo T = ModoDeJogo::POR_TEMPO;

class PlacaresTest : public GameFixture {
protected:
    // An absent list and an empty one both come out as an empty vector here, so tests that need
    // the difference check has_value themselves.
    static std::vector<int> Gols(const std::optional<std::vector<Placar>>& l) {
        std::vector<int> g;
        for (const auto& p : l.value_or(std::vector<Placar>{})) g.push_back(p.GetGols());
        return g;
    }
    static std::vector<std::string> Nomes(const std::optional<std::vector<Placar>>& l) {
        std::vector<std::string> n;
        for (const auto& p : l.value_or(std::vector<Placar>{})) n.push_back(p.GetNomeJogador());
        return n;
    }
};

TEST_F(PlacaresTest, NothingStoredLogsAndAnswersNone) {
    auto m = PlacaresManager::GetInstance();
    EXPECT_EQ(LogCount("nao possui save"), 1);
    EXPECT_FALSE(m->GetPlacaresPorModo(N).has_value());
    EXPECT_FALSE(m->GetPlacaresPorModo(T).has_value());
    EXPECT_EQ(PlacaresManager::GetInstance(), m);
}

TEST_F(PlacaresTest, FirstSaveStoresOneObjectAndTheOtherModeIsEmpty) {
    auto m = PlacaresManager::GetInstance();
    m->SalvarPlacar(Placar(N, "Ana", 12, "12/23/2026 9:29:04 AM"));
    EXPECT_EQ(Store::GetString("placares"),
              R"({"listaPlacares":[{"mj":0,"nj":"Ana","gs":12,"dt":"12/23/2026 9:29:04 AM"}]})");
    EXPECT_EQ(Store::instance().pendingChanges(), 0u) << "written to disk";
    // Once something is stored, a mode without results answers with an empty list; no value at all
    // means that nothing was stored.
    auto outro = m->GetPlacaresPorModo(T);
    ASSERT_TRUE(outro.has_value());
    EXPECT_TRUE(outro->empty());
    EXPECT_EQ(Nomes(m->GetPlacaresPorModo(N)), std::vector<std::string>{"Ana"});
}

TEST_F(PlacaresTest, BestFirstWithBothModesInterleaved) {
    auto m = PlacaresManager::GetInstance();
    // "c" and "e" tie at 7, and the one saved first stays ahead. Over both modes the order becomes
    // b 10, f 8, c 7, e 7, a 3, d 0.
    const std::tuple<ModoDeJogo, const char*, int> resultados[] = {
        {N, "a", 3}, {T, "b", 10}, {N, "c", 7}, {T, "d", 0}, {N, "e", 7}, {T, "f", 8}};
    for (const auto& [modo, nome, gols] : resultados) m->SalvarPlacar(Placar(modo, nome, gols, "d"));
    EXPECT_EQ(Gols(m->GetPlacaresPorModo(N)), (std::vector<int>{7, 7, 3}));
    EXPECT_EQ(Nomes(m->GetPlacaresPorModo(N)), (std::vector<std::string>{"c", "e", "a"})) << "earlier first";
    EXPECT_EQ(Gols(m->GetPlacaresPorModo(T)), (std::vector<int>{10, 8, 0}));
    // Reads the raw text to show that the stored list is sorted across both modes and not grouped
    // by mode.
    const auto j = platform::JsonParse(Store::GetString("placares"));
    ASSERT_TRUE(j);
    std::vector<int> todos;
    for (const auto& e : (*j)["listaPlacares"]) todos.push_back(e["gs"].get<int>());
    EXPECT_EQ(todos, (std::vector<int>{10, 8, 7, 7, 3, 0}));
}

TEST_F(PlacaresTest, ThreeTenSevenGivesTenSevenThree) {
    auto m = PlacaresManager::GetInstance();
    // Covers each kind of place: 3 into an empty list, 10 in front of it, 7 between the two.
    for (int g : {3, 10, 7}) m->SalvarPlacar(Placar(N, "x", g, "d"));
    EXPECT_EQ(Gols(m->GetPlacaresPorModo(N)), (std::vector<int>{10, 7, 3}));
}

// Names are kept exactly as typed, whatever they contain.
TEST_F(PlacaresTest, NamesRoundTripAsTypedThroughTheFile) {
    // The name with a nul gives its length, 3 + 1 + 4 = 8, because the literal would otherwise end
    // at the nul.
    const std::vector<std::string> nomes = {
        "",
        "João Ñandú Größe",
        "quote \" and backslash \\",
        "new\nline\ttab",
        R"({"listaPlacares":[]})",
        std::string("nul\0byte", 8),
        "emoji 😀 ⚽",
        "'; DROP TABLE store; --",
        std::string(500, 'x'),
        "\x7f\x01 control",
    };
    {
        auto m = PlacaresManager::GetInstance();
        // All results have one goal, so the rule for ties keeps them in saving order, and entry i
        // of the list matches name i. The date carries the name as well, which puts that field
        // through the same round trip.
        for (const auto& n : nomes) m->SalvarPlacar(Placar(N, n, 1, "dt " + n));
    }
    NewProcess();
    auto m = PlacaresManager::GetInstance();
    const auto lista = m->GetPlacaresPorModo(N);
    ASSERT_TRUE(lista.has_value());
    ASSERT_EQ(lista->size(), nomes.size());
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        EXPECT_EQ((*lista)[i].GetNomeJogador(), nomes[i]) << i;
        EXPECT_EQ((*lista)[i].GetDataCriado(), "dt " + nomes[i]) << i;
    }
    EXPECT_TRUE(Log().size() == 0) << "read back without complaint";
}

// Bytes that are not UTF-8 cannot be a JSON string: they are written as
// U+FFFD, and the leaderboard stays readable.
TEST_F(PlacaresTest, ANameThatIsNotUtf8IsStoredWithReplacementCharacters) {
    auto m = PlacaresManager::GetInstance();
    // Each of the two bad bytes becomes its own U+FFFD, which is EF BF BD in UTF-8, so two of them
    // are expected after the "a".
    m->SalvarPlacar(Placar(N, "a\xff\xfe", 3, "d"));
    m->SalvarPlacar(Placar(N, "ok", 1, "d"));
    NewProcess();
    EXPECT_EQ(Nomes(PlacaresManager::GetInstance()->GetPlacaresPorModo(N)),
              (std::vector<std::string>{"a\xef\xbf\xbd\xef\xbf\xbd", "ok"}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(PlacaresTest, ResultsSurviveANewProcessUnchanged) {
    // Without a date argument the result is dated when it is made. Reading it back must keep that
    // date and not take the time of loading.
    PlacaresManager::GetInstance()->SalvarPlacar(Placar(T, "Bia", 5));
    PlacaresManager::GetInstance()->SalvarPlacar(Placar(N, "Caio", 9));
    // Kept for the last check. Davi's single goal sorts behind 9 and 5, so the new text must be
    // this one without its closing "]}", followed by the new entry.
    const std::string texto = Store::GetString("placares");
    const std::string data = PlacaresManager::GetInstance()->GetPlacaresPorModo(T)->at(0).GetDataCriado();
    NewProcess();
    auto m = PlacaresManager::GetInstance();
    EXPECT_EQ(m->GetPlacaresPorModo(T)->at(0).GetDataCriado(), data);
    EXPECT_EQ(m->GetPlacaresPorModo(N)->at(0).GetGols(), 9);
    m->SalvarPlacar(Placar(N, "Davi", 1, "x"));
    NewProcess();
    EXPECT_EQ(Gols(PlacaresManager::GetInstance()->GetPlacaresPorModo(N)), (std::vector<int>{9, 1}));
    // The earlier entries are stored again byte for byte, the new one after them.
    EXPECT_EQ(Store::GetString("placares"),
              texto.substr(0, texto.size() - 2) + R"(,{"mj":0,"nj":"Davi","gs":1,"dt":"x"}]})");
}

TEST_F(PlacaresTest, ANewResultIsDatedNowInTheDocumentedForm) {
    // The time is not under the test's control, so only the form is matched: no leading zero in
    // month, day and hour, two digits for minutes and seconds. DateForm below checks exact texts.
    const Placar p(N, "x", 1);
    EXPECT_TRUE(std::regex_match(p.GetDataCriado(),
                                 std::regex(R"(([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01])/\d{4} ([1-9]|1[0-2]):[0-5]\d:[0-5]\d (AM|PM))")))
        << p.GetDataCriado();
}

struct DataCase {
    int ano, mes, dia, hora, min, seg;
    const char* texto;
};

// The rows cover the turns of the 12-hour clock: hour 0 is 12 AM, 12 is 12 PM, 13 is 1 PM and 23
// is 11 PM.
TEST_F(PlacaresTest, DateForm) {
    const DataCase tabela[] = {
        {2026, 12, 23, 9, 29, 4, "12/23/2026 9:29:04 AM"},
        {2026, 1, 5, 0, 0, 0, "1/5/2026 12:00:00 AM"},
        {2026, 7, 31, 12, 0, 9, "7/31/2026 12:00:09 PM"},
        {1999, 2, 28, 23, 59, 59, "2/28/1999 11:59:59 PM"},
        {2030, 10, 1, 13, 5, 0, "10/1/2030 1:05:00 PM"},
    };
    for (const auto& c : tabela) {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0, so December 2026 is 126 and 11.
        tm.tm_year = c.ano - 1900;
        tm.tm_mon = c.mes - 1;
        tm.tm_mday = c.dia;
        tm.tm_hour = c.hora;
        tm.tm_min = c.min;
        tm.tm_sec = c.seg;
        EXPECT_EQ(Placar::FormatarData(tm), c.texto);
    }
}

// Stored "placares" texts that are not a SaveInfo.
struct IlegivelCase {
    // Becomes part of the test's name, so it has to be unique in its suite and made of letters and
    // digits.
    const char* nome;
    std::string texto;
};

// Nesting far deeper than the format holds (it once overflowed the stack).
std::string Fundo(int niveis) { return std::string(niveis, '[') + std::string(niveis, ']'); }

class PlacaresUnreadable : public PlacaresTest, public ::testing::WithParamInterface<IlegivelCase> {};

TEST_P(PlacaresUnreadable, EmptyListOneLogLineAndTheTextKeptAside) {
    const std::string& texto = GetParam().texto;
    Store::SetString("placares", texto);
    Store::Save();
    // Drops whatever was logged so far, so the single line counted below comes from reading the
    // leaderboard.
    driver().ClearLog();
    auto m = PlacaresManager::GetInstance();
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("placares ilegivel (", 0), 0u) << Log()[0];
    // An unreadable text counts as stored: the answer is an empty list, unlike the missing value
    // when there is no text.
    ASSERT_TRUE(m->GetPlacaresPorModo(N).has_value());
    EXPECT_TRUE(m->GetPlacaresPorModo(N)->empty());
    EXPECT_EQ(Store::GetString("placares.bak"), texto);

    // This save replaces the damaged "placares", so from here on the backup is the only copy of
    // the old text and has to survive it.
    m->SalvarPlacar(Placar(N, "Ana", 2, "d"));
    NewProcess();
    EXPECT_EQ(Store::GetString("placares.bak"), texto);
    EXPECT_EQ(Nomes(PlacaresManager::GetInstance()->GetPlacaresPorModo(N)), std::vector<std::string>{"Ana"});
    EXPECT_TRUE(Log().empty());
}

// The text is taken whole or not at all: in OneBadAmongGood the valid three-goal entry is dropped
// along with the bad one. 4294967296 is 2^32, whose low 32 bits are 0, so cutting it to an int
// would turn it into a believable score instead of a refusal.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlacaresUnreadable,
    ::testing::Values(
                      IlegivelCase{"DeepEntry", R"({"listaPlacares":[{"mj":0,"nj":"a","gs":1,"dt":"","x":)" +
                                                    Fundo(100000) + "}]}"},
                      IlegivelCase{"NotJson", R"({"listaPlacares":[{"mj":0,)"}, IlegivelCase{"Empty", ""},
                      IlegivelCase{"Array", R"([{"mj":0,"nj":"a","gs":1,"dt":""}])"},
                      IlegivelCase{"NoList", R"({})"}, IlegivelCase{"ListNotArray", R"({"listaPlacares":{}})"},
                      IlegivelCase{"EntryNotObject", R"({"listaPlacares":[1]})"},
                      IlegivelCase{"MissingName", R"({"listaPlacares":[{"mj":0,"gs":1,"dt":""}]})"},
                      IlegivelCase{"GoalsText", R"({"listaPlacares":[{"mj":0,"nj":"a","gs":"1","dt":""}]})"},
                      IlegivelCase{"GoalsFraction", R"({"listaPlacares":[{"mj":0,"nj":"a","gs":1.5,"dt":""}]})"},
                      IlegivelCase{"GoalsTooLarge",
                                   R"({"listaPlacares":[{"mj":0,"nj":"a","gs":4294967296,"dt":""}]})"},
                      IlegivelCase{"ModeNull", R"({"listaPlacares":[{"mj":null,"nj":"a","gs":1,"dt":""}]})"},
                      IlegivelCase{"DateNumber", R"({"listaPlacares":[{"mj":1,"nj":"a","gs":1,"dt":5}]})"},
                      IlegivelCase{"OneBadAmongGood",
                                   R"({"listaPlacares":[{"mj":0,"nj":"a","gs":3,"dt":""},{"mj":0,"nj":7,"gs":1,"dt":""}]})"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A board just under the reader's limit used to grow past it at the next
// save: the next start refused it and the save after that kept one result.
// A save now leaves out the lowest results past the writer's bound.
TEST_F(PlacaresTest, ASaveNeverWritesATextTheReaderRefuses) {
    // Entries of 4,000-letter names and four-digit goals, all of one size,
    // written out as the serializer writes them.
    const std::string nome(4000, 'n');
    std::string texto = R"({"listaPlacares":[)";
    std::size_t quantos = 0;
    // Goals count down so the text is already in the order the manager keeps. The loop stops
    // before the entry that, with the two closing characters, would pass the reader's limit.
    for (int gols = 9999;; --gols, ++quantos) {
        const std::string entrada = std::string(quantos ? "," : "") + R"({"mj":0,"nj":")" + nome + R"(","gs":)" +
                                    std::to_string(gols) + R"(,"dt":"d"})";
        if (texto.size() + entrada.size() + 2 > platform::kJsonMaxBytes) break;
        texto += entrada;
    }
    texto += "]}";
    // An entry with its comma is 4,036 bytes, so stopping at the first one that does not fit
    // leaves less than 5,000 unused. This guards the setup: a shorter board would not test the
    // limit.
    ASSERT_GT(texto.size(), platform::kJsonMaxBytes - 5000);
    Store::SetString("placares", texto);
    Store::Save();
    driver().ClearLog();
    auto m = PlacaresManager::GetInstance();
    ASSERT_EQ(Gols(m->GetPlacaresPorModo(N)).size(), quantos) << "read whole";

    // The highest score goes to the front, so the cut has to fall on the far end of the list and
    // not on the result just saved.
    m->SalvarPlacar(Placar(N, "best", 20000, "d"));
    EXPECT_LE(Store::GetString("placares").size(), PlacaresManager::kTamanhoMaximo);
    // The manager reloads what it stored, with the reader of the next start.
    EXPECT_FALSE(Store::HasKey("placares.bak")) << "the stored text was refused";
    const auto nomes = Nomes(m->GetPlacaresPorModo(N));
    const auto gols = Gols(m->GetPlacaresPorModo(N));
    const std::size_t ficaram = gols.size();
    ASSERT_GT(ficaram, 1u);
    EXPECT_EQ(nomes.front(), "best");
    // The list is "best" plus the scores from 9999 downwards. With three left it would be 20000,
    // 9999, 9998, and 9999 - 3 + 2 gives that last 9998.
    EXPECT_EQ(gols.back(), 9999 - static_cast<int>(ficaram) + 2) << "the lowest went";
    // The entries read plus the new one, less those still there, is the number cut, which the log
    // line must name.
    const std::size_t fora = quantos + 1 - ficaram;
    EXPECT_EQ(LogCount("placares acima de 8388608 bytes: " + std::to_string(fora) +
                       " placares mais baixos deixados de fora"),
              1);
}

// The bound is on the text as written, to the byte.
TEST_F(PlacaresTest, TheBoundCountsTheTextAsWritten) {
    std::vector<PlacaresManager::PlacarSaveInfo> tres(3);
    for (int i = 0; i < 3; ++i) tres[i].gs = 3 - i;
    // Measures the first n entries with the real serializer, so the limits below follow the
    // format. The list is passed by value, which leaves the caller's entries alone when it is
    // resized.
    const auto tamanho = [](std::vector<PlacaresManager::PlacarSaveInfo> l, std::size_t n) {
        l.resize(n);
        return PlacaresManager::ParaJson({l}).size();
    };
    // A text of exactly the limit stays whole, and one byte less costs an entry: the size of two
    // keeps two, that size minus one keeps one. With a limit of 0 all entries go.
    const struct {
        std::size_t maximo;
        std::size_t ficam;
    } casos[] = {{tamanho(tres, 3), 3}, {tamanho(tres, 2), 2}, {tamanho(tres, 2) - 1, 1}, {tamanho(tres, 0), 0},
                 {0, 0}};
    for (const auto& c : casos) {
        auto lista = tres;
        EXPECT_EQ(PlacaresManager::CortarAoTamanho(lista, c.maximo), 3 - c.ficam) << c.maximo;
        EXPECT_EQ(lista.size(), c.ficam) << c.maximo;
        // Cutting removes entries but not the object around them, so the text of an empty list is
        // the smallest result even when the limit is below it.
        EXPECT_LE(PlacaresManager::ParaJson({lista}).size(), std::max<std::size_t>(c.maximo, tamanho(tres, 0)));
    }
}

// Unknown members, at the top or inside an entry, neither make the text unreadable nor log
// anything.
TEST_F(PlacaresTest, ExtraMembersAreIgnored) {
    Store::SetString("placares", R"({"v":2,"listaPlacares":[{"mj":1,"nj":"a","gs":4,"dt":"x","extra":true}]})");
    driver().ClearLog();
    auto m = PlacaresManager::GetInstance();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Gols(m->GetPlacaresPorModo(T)), std::vector<int>{4});
}

}  // namespace
}  // namespace zalvora_test
