/*
 * Checks the phrase shared after a game and the links and hashtag that depend on the Android
 * store. The phrase depends on the current language and on the number of goals, and the tables
 * below cover both. The store functions are called in two ways: with a store passed in, so that
 * each column can be tested in any build, and without one, where the build's own platform decides.
 */
#include "game/Utilidades.h"

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/GameInfo.h"

namespace zalvora_test {
namespace {

using zalvora::Idioma;
using zalvora::IdiomaHelper;
using zalvora::PlataformaAndroid;
using zalvora::Utilidades;

class UtilidadesTest : public GameFixture {};

struct FraseCase {
    Idioma idioma;
    int gols;
    const char* frase;
};

TEST_F(UtilidadesTest, SharePhrases) {
    // The goal count selects one of three forms: zero or less gives the plain phrase, 1 the
    // singular, and larger counts the plural with the number in it. So -3 reads like 0, while 2 in
    // Italian already gives "2 gol di seguito". The last row uses a language number outside the
    // enum, which falls back to the English phrases.
    const FraseCase tabela[] = {
        {Idioma::INGLES, 0, "I'm playing Zalvora I downloaded for free from"},
        {Idioma::INGLES, -3, "I'm playing Zalvora I downloaded for free from"},
        {Idioma::INGLES, 1, "I've just scored a goal playing Zalvora I downloaded for free from"},
        {Idioma::INGLES, 12, "I've just scored 12 goals in a row playing Zalvora I downloaded for free from"},
        {Idioma::PORTUGUES, 0, "Estou jogando um jogo muito divertido, o Zalvora, que baixei da"},
        {Idioma::PORTUGUES, -3, "Estou jogando um jogo muito divertido, o Zalvora, que baixei da"},
        {Idioma::PORTUGUES, 1, "Acabei de marcar um gol no Zalvora que baixei da"},
        {Idioma::PORTUGUES, 12, "Acabei de marcar 12 gols seguidos no Zalvora que baixei da"},
        {Idioma::ESPANHOL, 0, "Acabo de jugar un juego muy divertido de"},
        {Idioma::ESPANHOL, 1, "Acabo de marcar un gol en este divertido juego de"},
        {Idioma::ESPANHOL, 12, "Acabo de marcar 12 goles consecutivos en este divertido juego de"},
        {Idioma::ALEMAO, -3, "Ich habe gerade ein sehr lustige Spiel von gespielt"},
        {Idioma::ALEMAO, 1, "Ich habe gerade ein Tor in dieses lustige Spiel von geschossen"},
        {Idioma::ALEMAO, 12, "Ich habe gerade 12 Tore hinteinander in dieses lustige Spiel von geschossen"},
        {Idioma::ITALIANO, 0, "Ho appena giocato un gioco molto divertente da"},
        {Idioma::ITALIANO, 1, "Ho appena fatto un gol in questo gioco divertente da"},
        {Idioma::ITALIANO, 2, "Ho appena fatto 2 gol di seguito in questo gioco divertente da"},
        {static_cast<Idioma>(9), 12, "I've just scored 12 goals in a row playing Zalvora I downloaded for free from"},
    };
    for (const auto& c : tabela) {
        // Setting the language is enough here: the phrase follows it at once, with no rebuild of
        // the text tables in between.
        IdiomaHelper::SetIdioma(c.idioma);
        EXPECT_EQ(Utilidades::GetFraseTwitter(c.gols), c.frase) << static_cast<int>(c.idioma) << " " << c.gols;
    }
}

TEST_F(UtilidadesTest, ThePhraseFollowsTheSettledLanguage) {
    // No language is set in this test, so the phrase has to settle it from the system locale. The
    // region does not matter: es_AR selects the same Spanish phrase as in the table above.
    SetSystemLocale("es_AR.UTF-8");
    EXPECT_EQ(Utilidades::GetFraseTwitter(1), "Acabo de marcar un gol en este divertido juego de");
}

// OUTRA has no column of its own and shares the Google Play one, so a build for an unlisted store
// still gets usable values.
TEST_F(UtilidadesTest, ThisBuildTargetsOtherStoresAndGetsTheGooglePlayColumn) {
    EXPECT_EQ(zalvora::GameInfo::GetPlataformaAndroid(), PlataformaAndroid::OUTRA);
    EXPECT_EQ(Utilidades::GetHashtagTwitter(), "GooglePlay");
    EXPECT_EQ(Utilidades::GetAppStoreLink(), "market://details?id=com.zalvora.penaltis");
    EXPECT_EQ(Utilidades::GetDevStoreLink(), "market://search?q=pub:Zalvora Games");
    EXPECT_TRUE(Utilidades::TouchPresente());
}

struct LojaCase {
    PlataformaAndroid loja;
    const char* hashtag;
    const char* app;
    const char* dev;
};

// Passing the store explicitly reaches the Samsung and Amazon columns, which the calls without an
// argument cannot return in this build.
TEST_F(UtilidadesTest, StoreColumns) {
    const LojaCase tabela[] = {
        {PlataformaAndroid::SAMSUNG, "GalaxyApps", "samsungapps://ProductDetail/com.zalvora.penaltis",
         "samsungapps://SellerDetail/zalvora0001"},
        {PlataformaAndroid::AMAZON, "AmazonAppstore", "amzn://apps/android?p=com.zalvora.penaltis",
         "amzn://apps/android?asin=B0ZALVORA1&showAll=1"},
        {PlataformaAndroid::GOOGLE_PLAY, "GooglePlay", "market://details?id=com.zalvora.penaltis",
         "market://search?q=pub:Zalvora Games"},
        {PlataformaAndroid::OUTRA, "GooglePlay", "market://details?id=com.zalvora.penaltis",
         "market://search?q=pub:Zalvora Games"},
    };
    for (const auto& c : tabela) {
        EXPECT_EQ(Utilidades::GetHashtagTwitter(c.loja), c.hashtag);
        EXPECT_EQ(Utilidades::GetAppStoreLink(c.loja), c.app);
        EXPECT_EQ(Utilidades::GetDevStoreLink(c.loja), c.dev);
    }
}

}  // namespace
}  // namespace zalvora_test
