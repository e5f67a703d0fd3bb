/*
 * Checks the game's texts in five languages: the main table, the helper's own extra texts and the
 * trophy texts, each looked up by an enum key. The chosen language and the loaded texts are
 * separate state, so tests that switch language mostly go through Usar, which sets the one and
 * then rebuilds the other. Two tests leave the rebuild out at first, to show that the old texts
 * stay until AtualizarIdioma runs. Others cover the first lookup under a system locale, stored
 * language numbers out of range, and keys that have no text.
 */
#include "game/helpers/TextosHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameFixture.h"
#include "game/helpers/IdiomaHelper.h"

namespace zalvora_test {
namespace {

using platform::Store;
using zalvora::Idioma;
using zalvora::IdiomaHelper;
using zalvora::Textos;
using zalvora::TextosExtras;
using zalvora::TextosHelper;
using zalvora::TrofeusEnum;

class TextosTest : public GameFixture {
protected:
    // Both calls are needed, in this order: SetIdioma alone leaves the texts already loaded in
    // place, and AtualizarIdioma then rebuilds them for the language just set.
    void Usar(Idioma i) {
        IdiomaHelper::SetIdioma(i);
        TextosHelper::AtualizarIdioma();
    }
};

struct TextoCase {
    Idioma idioma;
    Textos chave;
    const char* texto;
};

TEST_F(TextosTest, TextsPerLanguage) {
    // NORMAL reads the same in four of the five languages, so those rows cannot tell one language
    // from another; the Italian row and distinctive texts such as the German "Zurück" can.
    const TextoCase tabela[] = {
        {Idioma::INGLES, Textos::NORMAL, "Normal"},
        {Idioma::PORTUGUES, Textos::NORMAL, "Normal"},
        {Idioma::ESPANHOL, Textos::NORMAL, "Normal"},
        {Idioma::ALEMAO, Textos::NORMAL, "Normal"},
        {Idioma::ITALIANO, Textos::NORMAL, "Normale"},
        {Idioma::INGLES, Textos::AVALIAR, "Rate"},
        {Idioma::PORTUGUES, Textos::CONFIGURACOES, "Configurações"},
        {Idioma::ESPANHOL, Textos::P_SALVAR_PLACAR, "¿Guardar la clasificación?"},
        {Idioma::ALEMAO, Textos::VOLTAR, "Zurück"},
        {Idioma::ITALIANO, Textos::MAIS_JOGOS, "Più giocchi"},
        {Idioma::ALEMAO, Textos::GOOOL, "Tooor!!!"},
        {Idioma::INGLES, Textos::TXT_COMO_JOGAR,
         "How to play: use the directional buttons to place the crosshairs where you want to kick the ball.\n\n\n"
         "Game Modes\n\nNormal: the player loses with 5 kicks missed.\n\nTime trial: the player has a given time to "
         "score the goals."},
        {Idioma::ALEMAO, Textos::ASSISTIR_VIDEO,
         "Sehen Sie sich ein kurzes\nVideo vollständig und Sie\nerhalten 5 zusätzliche Tritte"},
    };
    for (const auto& c : tabela) {
        Usar(c.idioma);
        EXPECT_EQ(TextosHelper::GetTexto(c.chave), c.texto)
            << static_cast<int>(c.idioma) << " " << static_cast<int>(c.chave);
    }
}

TEST_F(TextosTest, EverySlotWithATextIsFilledInEveryLanguageAndTheGapsStayEmpty) {
    for (int l = 0; l < 5; ++l) {
        Usar(static_cast<Idioma>(l));
        for (int k = 0; k < static_cast<int>(Textos::_CONTAGEM); ++k) {
            // Three slots of the enum hold no text. Comparing empty() with this flag checks both
            // directions: slot 17 must be empty, and slot 16 must not be.
            const bool lacuna = k == 17 || k == 22 || k == 23;
            EXPECT_EQ(TextosHelper::GetTexto(static_cast<Textos>(k)).empty(), lacuna) << l << " " << k;
        }
    }
}

TEST_F(TextosTest, EveryOwnTextIsFilledInEveryLanguage) {
    for (int l = 0; l < 5; ++l) {
        Usar(static_cast<Idioma>(l));
        for (int k = 0; k < static_cast<int>(TextosExtras::_CONTAGEM); ++k)
            EXPECT_FALSE(TextosHelper::GetTexto(static_cast<TextosExtras>(k)).empty()) << l << " " << k;
        // AFUNDA_NAVIO is itself a trophy, so the bound is inclusive, while _CONTAGEM above is not
        // a text key and is left out.
        for (int t = 0; t <= static_cast<int>(TrofeusEnum::AFUNDA_NAVIO); ++t)
            EXPECT_FALSE(TextosHelper::GetTextoTrofeu(static_cast<TrofeusEnum>(t)).empty()) << l << " " << t;
    }
}

TEST_F(TextosTest, OwnTextsPerLanguageAndTheirRebuild) {
    struct Caso {
        Idioma idioma;
        TextosExtras chave;
        const char* texto;
    };
    const Caso tabela[] = {
        {Idioma::INGLES, TextosExtras::MENU, "Menu"},
        {Idioma::ESPANHOL, TextosExtras::MENU, "Menú"},
        {Idioma::ALEMAO, TextosExtras::MENU, "Menü"},
        {Idioma::PORTUGUES, TextosExtras::AJUSTE_TELA, "Ajuste da tela"},
        {Idioma::ITALIANO, TextosExtras::TROFEU_AFUNDA_NAVIO, "Nave affondata"},
    };
    for (const auto& c : tabela) {
        Usar(c.idioma);
        EXPECT_EQ(TextosHelper::GetTexto(c.chave), c.texto) << static_cast<int>(c.idioma);
    }
    // Spanish is loaded first so that there are old texts to keep: after the switch to English,
    // MENU still reads "Menú", and it becomes "Menu" only with the rebuild.
    Usar(Idioma::ESPANHOL);
    EXPECT_EQ(TextosHelper::GetTextoTrofeu(TrofeusEnum::CAI_COCO), "¡Coco!");
    IdiomaHelper::SetIdioma(Idioma::INGLES);
    EXPECT_EQ(TextosHelper::GetTexto(TextosExtras::MENU), "Menú") << "still the old language";
    TextosHelper::AtualizarIdioma();
    EXPECT_EQ(TextosHelper::GetTexto(TextosExtras::MENU), "Menu");
}

TEST_F(TextosTest, HowToPlayHasRunsOfTwoAndThreeLineBreaks) {
    for (int l = 0; l < 5; ++l) {
        Usar(static_cast<Idioma>(l));
        const std::string t = TextosHelper::GetTexto(Textos::TXT_COMO_JOGAR);
        // In English the seven breaks are three after the opening paragraph, two after "Game
        // Modes" and two between the modes. The other languages must keep the same layout.
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 7) << l;
        EXPECT_NE(t.find(".\n\n\n"), std::string::npos) << l;
        // A backslash here would mean that a line break was stored as the two characters of its
        // escape sequence and would be shown as such.
        EXPECT_EQ(t.find('\\'), std::string::npos) << l;
    }
}

TEST_F(TextosTest, FirstUseSettlesTheLanguageAndARebuildIsNeededToChangeIt) {
    // The locale has to be in place before the first lookup, because that lookup picks the
    // language and loads the texts.
    SetSystemLocale("it_IT.UTF-8");
    EXPECT_EQ(TextosHelper::GetTexto(Textos::JOGAR), "Giocare");
    IdiomaHelper::SetIdioma(Idioma::PORTUGUES);
    EXPECT_EQ(TextosHelper::GetTexto(Textos::JOGAR), "Giocare") << "still the old language";
    TextosHelper::AtualizarIdioma();
    EXPECT_EQ(TextosHelper::GetTexto(Textos::JOGAR), "Jogar");
}

TEST_F(TextosTest, AStoredLanguageOutOfRangeGivesEnglishTextsWithOneLogLine) {
    // The five languages are numbered 0 to 4, so 5 is the first value past the end and -1 the
    // first below the start.
    for (int valor : {5, -1, 1000}) {
        // Without this reset the texts loaded in the previous round would stay in use, and the new
        // stored number would not be read.
        zalvora::ResetClassWideState();
        Store::SetInt("Idioma", valor);
        driver().ClearLog();
        EXPECT_EQ(TextosHelper::GetTexto(Textos::JOGAR), "Play") << valor;
        EXPECT_EQ(TextosHelper::GetTexto(Textos::SAIR), "Quit") << valor;
        // The whole log is compared after two lookups, so the fallback may be reported once when
        // the texts load, but not again for each text.
        EXPECT_EQ(Log(), std::vector<std::string>{"Idioma " + std::to_string(valor) + " desconhecido: textos em ingles"});
        EXPECT_EQ(IdiomaHelper::GetIdiomaLocalmente(), "English");
    }
}

// A key below the range, at the count or on an unused slot yields an empty string, so callers get
// no error to handle.
TEST_F(TextosTest, KeysOutsideTheTableGiveEmptyText) {
    EXPECT_EQ(TextosHelper::GetTexto(Textos::_CONTAGEM), "");
    EXPECT_EQ(TextosHelper::GetTexto(static_cast<Textos>(-1)), "");
    EXPECT_EQ(TextosHelper::GetTexto(static_cast<Textos>(17)), "");
    EXPECT_EQ(TextosHelper::GetTexto(TextosExtras::_CONTAGEM), "");
    EXPECT_EQ(TextosHelper::GetTexto(static_cast<TextosExtras>(-1)), "");
    EXPECT_EQ(TextosHelper::GetTextoTrofeu(static_cast<TrofeusEnum>(7)), "");
    EXPECT_EQ(TextosHelper::GetTextoTrofeu(static_cast<TrofeusEnum>(-1)), "");
}

}  // namespace
}  // namespace zalvora_test
