/*
 * Checks how the game's language is settled: a stored "Idioma" number wins, otherwise the system
 * locale decides, and the answer then holds for the rest of the process. The first GetIdioma call
 * fixes the value, so the tests set the locale before it and use the fixture's NewProcess to
 * forget it while keeping the same store folder. One test writes rows straight into the SQLite
 * file to get stored values of other types and sizes.
 */
#include "game/helpers/IdiomaHelper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/GameFixture.h"

namespace zalvora_test {
namespace {

using platform::Store;
using zalvora::Idioma;
using zalvora::IdiomaHelper;

class IdiomaTest : public GameFixture {};

struct SistemaCase {
    const char* locale;
    Idioma idioma;
};

class IdiomaFromSystem : public IdiomaTest, public ::testing::WithParamInterface<SistemaCase> {};

// The missing key matters: a language taken from the system stays out of the store, so a later run
// can follow a changed device language.
TEST_P(IdiomaFromSystem, SettledFromTheSystemLanguageAndNotStored) {
    SetSystemLocale(GetParam().locale);
    EXPECT_EQ(IdiomaHelper::GetIdioma(), GetParam().idioma);
    EXPECT_FALSE(Store::HasKey("Idioma"));
}

// French has no language of its own here and falls to INGLES, as does the bare "C" locale, which
// names no language.
INSTANTIATE_TEST_SUITE_P(Locales, IdiomaFromSystem,
                         ::testing::Values(SistemaCase{"pt_BR.UTF-8", Idioma::PORTUGUES},
                                           SistemaCase{"fr_FR.UTF-8", Idioma::INGLES},
                                           SistemaCase{"es_ES.UTF-8", Idioma::ESPANHOL},
                                           SistemaCase{"de_DE.UTF-8", Idioma::ALEMAO},
                                           SistemaCase{"it_IT.UTF-8", Idioma::ITALIANO},
                                           SistemaCase{"en_US.UTF-8", Idioma::INGLES},
                                           SistemaCase{"C", Idioma::INGLES}));

TEST_F(IdiomaTest, SettledOnceAndTheDeviceIsAskedAgainNextRun) {
    SetSystemLocale("pt_BR.UTF-8");
    EXPECT_EQ(IdiomaHelper::GetIdioma(), Idioma::PORTUGUES);
    SetSystemLocale("de_DE.UTF-8");
    EXPECT_EQ(IdiomaHelper::GetIdioma(), Idioma::PORTUGUES) << "settled once per process";
    NewProcess();
    EXPECT_EQ(IdiomaHelper::GetIdioma(), Idioma::ALEMAO);
}

TEST_F(IdiomaTest, AStoredChoiceWinsOverTheSystemInANewProcess) {
    SetSystemLocale("it_IT.UTF-8");
    IdiomaHelper::SetIdioma(Idioma::ALEMAO);
    EXPECT_EQ(IdiomaHelper::GetIdiomaLocalmente(), "Deutch");
    EXPECT_EQ(Store::GetInt("Idioma"), 3);
    Store::Save();
    NewProcess();
    // Differs from both the stored choice and the earlier it_IT, so ALEMAO can only come from the
    // store.
    SetSystemLocale("pt_BR.UTF-8");
    EXPECT_EQ(IdiomaHelper::GetIdioma(), Idioma::ALEMAO);
}

// A stored "Idioma" that is not a 32-bit int used to read as English with no
// word; it reads as absent now, so the system language applies, and the
// store names the key once.
TEST_F(IdiomaTest, AStoredValueOfAnotherTypeOrSizeFallsBackToTheSystemLanguage) {
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* valor;  // an SQL literal
    };
    // Each value would become 1, the number of PORTUGUES, if converted or cut to 32 bits
    // (4294967297 is 2^32 + 1), so the log line checked below is what shows the refusal.
    const Caso casos[] = {
        {"text", "text", "'1'"},
        {"float", "float", "1.0"},
        {"beyond 32 bits", "int", "4294967297"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string dir = driver().dataDir();
        NewProcess();  // the store file is closed and written; rows are put in by hand
        // Nothing may hold the file while the row is written. NewProcess below shuts this same
        // engine down again, so a second Shutdown has to be harmless.
        driver().Shutdown();
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((dir + "/store.db").c_str(), &db));
        // All cases share one store file, so the row of the case before is replaced.
        const std::string sql = std::string("INSERT OR REPLACE INTO store(key, type, value) VALUES('Idioma', '") +
                                c.tipo + "', " + c.valor + ");";
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
        sqlite3_close(db);
        NewProcess();
        SetSystemLocale("pt_BR.UTF-8");
        EXPECT_EQ(IdiomaHelper::GetIdioma(), Idioma::PORTUGUES);
        ASSERT_EQ(Log().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(Log()[0].rfind("store: 'Idioma' ", 0), 0u) << Log()[0];
        EXPECT_NE(Log()[0].find("read as absent"), std::string::npos) << Log()[0];
    }
}

TEST_F(IdiomaTest, DisplayNames) {
    const std::pair<int, const char*> tabela[] = {{0, "English"},  {1, "Português"}, {2, "Español"},
                                                  {3, "Deutch"},   {4, "Italiano"},  {5, "English"},
                                                  {-1, "English"}, {99, "English"}};
    for (const auto& [valor, nome] : tabela) {
        IdiomaHelper::SetIdioma(static_cast<Idioma>(valor));
        EXPECT_EQ(IdiomaHelper::GetIdiomaLocalmente(), nome) << valor;
    }
    // Five languages, numbered 0 to 4; 5 itself already reads as English in the table.
    EXPECT_EQ(IdiomaHelper::MaxIdiomaDisponiveis(), 5);
}

// Asking for the name does not settle the language, so GetIdioma or SetIdioma has to come first.
TEST_F(IdiomaTest, NameBeforeSettlingReadsEnglish) {
    SetSystemLocale("pt_BR.UTF-8");
    EXPECT_EQ(IdiomaHelper::GetIdiomaLocalmente(), "English");
}

// 7 is a proper int, so the system language does not step in; only the name lookup falls back.
TEST_F(IdiomaTest, AStoredValueOutOfRangeIsKeptAsItIs) {
    Store::SetInt("Idioma", 7);
    EXPECT_EQ(static_cast<int>(IdiomaHelper::GetIdioma()), 7);
    EXPECT_EQ(IdiomaHelper::GetIdiomaLocalmente(), "English");
}

}  // namespace
}  // namespace zalvora_test
