#pragma once
// The interface texts: one table, filled for the current language and
// rebuilt when it changes. A screen shows a new language only when it sets
// its labels again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/social/TrofeusEnum.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace zalvora {

// Keys of the texts. 17, 22 and 23 are slots without a text.
enum class Textos : std::int32_t {
    AVALIAR = 0,
    MAIS_JOGOS = 1,
    TROFEU = 2,
    GOLS = 3,
    MELHOR = 4,
    NOVO = 5,
    TOCAR = 6,
    GAME_OVER = 7,
    TROFEUS = 8,
    PLACARES = 9,
    CONECTADO = 10,
    SAIR_SOCIAL = 11,
    ASSISTIR_VIDEO = 12,
    ASSISTIR = 13,
    NAO = 14,
    AUDIO = 15,
    MODO_ECONOMICO = 16,
    CONFIGURACOES = 18,
    SIGN_IN_GOOGLE = 19,
    PAUSADO = 20,
    POR_FAVOR_AGUARDE = 21,
    PRESS_SELECT = 24,
    SAIR = 25,
    INSTRUCOES = 26,
    JOGAR = 27,
    NORMAL = 28,
    POR_TEMPO = 29,
    CREDITOS = 30,
    VOLTAR = 31,
    DESENVOLVIMENTO = 32,
    TRL_FX_AUDIO = 33,
    SELECIONAR_MODO = 34,
    CONTINUAR = 35,
    RECOMECAR = 36,
    INSERIR_NOME = 37,
    SALVAR = 38,
    DE_NOVO = 39,
    P_SALVAR_PLACAR = 40,
    GOOOL = 41,
    TXT_COMO_JOGAR = 42,
    _CONTAGEM = 43,  // the number of slots; names no text
};

// This game's own texts, beyond the 43 slots above: in the same table, in
// the same five languages, rebuilt with them. Add a key here and its row in
// TextosHelper.cpp; the table's test checks that every key has a text in
// every language.
enum class TextosExtras : std::int32_t {
    MENU = 0,         // the buttons that lead to the main menu
    AJUSTE_TELA,      // the settings' screen fit
    // The trophies' names, in the order of TrofeusEnum.
    TROFEU_BRONZE,
    TROFEU_PRATA,
    TROFEU_OURO,
    TROFEU_PLATINA,
    TROFEU_CAI_COCO,
    TROFEU_QUEBRAR_COCO,
    TROFEU_AFUNDA_NAVIO,
    // What became of a kick that did not score, sliding like the goal's text.
    DEFENDEU,
    FORA,
    POR_CIMA,
    NA_TRAVE,  // came back off a post or the crossbar
    // The match screen's hints until the first kick, and the instructions'
    // line for mouse and touch play.
    DICA_PRIMEIRO_CHUTE,
    RELOGIO_PRIMEIRO_CHUTE,
    COMO_JOGAR_PONTEIRO,
    _CONTAGEM,  // names no text
};

class TextosHelper {
public:
    class TextosPool {
    public:
        // The 43 slots, filled for the current language.
        TextosPool();
        // Slot t; empty for a slot without a text or a key outside 0..42.
        const std::string& Get(Textos t) const;
        // The game's own text t; empty for a key outside the list.
        const std::string& Get(TextosExtras t) const;

    private:
        void Popular();
        std::array<std::string, static_cast<std::size_t>(Textos::_CONTAGEM)> textos;
        std::array<std::string, static_cast<std::size_t>(TextosExtras::_CONTAGEM)> extras;
    };

    // The text of t in the current language (the pool is built on first use).
    static std::string GetTexto(Textos t);
    static std::string GetTexto(TextosExtras t);
    // A trophy's name in the current language (empty for an identifier without one).
    static std::string GetTextoTrofeu(TrofeusEnum t);

    // What every screen's manager uses to fill its labels: a label not set
    // (or gone) is skipped.
    static void SetTexto(const platform::Ref<platform::Text>& label, Textos chave);
    static void SetTexto(const platform::Ref<platform::Text>& label, TextosExtras chave);
    static void SetTexto(const platform::Ref<platform::Text>& label, std::string texto);
    // Rebuilds the pool for the current language.
    static void AtualizarIdioma();

    // Back to "no pool" (see ClassWideState.h).
    static void ResetClassWide();

private:
    static std::unique_ptr<TextosPool> textosPool;
};

}  // namespace zalvora
