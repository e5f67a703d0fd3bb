#pragma once
// The interface texts: one table, filled for the current language and
// rebuilt when it changes. A screen shows a new language only when it sets
// its labels again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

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
    TXT_COMO_JOGAR = 42,    _CONTAGEM = 43,  // the number of slots; names no text
};

class TextosHelper {
public:
    class TextosPool {
    public:
        // The 43 slots, filled for the current language.
        TextosPool();
        // Slot t; empty for a slot without a text or a key outside 0..42.
        const std::string& Get(Textos t) const;

    private:
        void Popular();
        std::array<std::string, static_cast<std::size_t>(Textos::_CONTAGEM)> textos;
    };

    // The text of t in the current language (the pool is built on first use).
    static std::string GetTexto(Textos t);
    // Rebuilds the pool for the current language.
    static void AtualizarIdioma();

    // Back to "no pool" (see ClassWideState.h).
    static void ResetClassWide();

private:
    static std::unique_ptr<TextosPool> textosPool;
};

}  // namespace zalvora
