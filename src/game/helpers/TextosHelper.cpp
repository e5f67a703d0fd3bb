/*
 * Turns text keys into strings in the current language. Two constant tables hold one row per key
 * and one column per language; a TextosPool copies the column of the current language into two
 * arrays indexed by key, and GetTexto reads from there. The pool is built on first use and then
 * kept, so a language change shows only after AtualizarIdioma has replaced it and the labels are
 * set again. Building it calls IdiomaHelper::GetIdioma, which settles the language if nothing has
 * done so before.
 */
#include "game/helpers/TextosHelper.h"

#include <iterator>
#include <string_view>

#include "game/ClassWideState.h"
#include "game/helpers/IdiomaHelper.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace zalvora {

std::unique_ptr<TextosHelper::TextosPool> TextosHelper::textosPool;

namespace {
const ClassWideReset kReset{&TextosHelper::ResetClassWide};

// One row of a text table, shared by both key enums. The row carries its key, so the order of rows
// does not matter and unused slot numbers need no row. The order of the five strings does matter:
// the value of Idioma is used as the index, so ESPANHOL = 2 picks the third string.
template <class Chave>
struct Linha {
    Chave chave;
    // INGLES, PORTUGUES, ESPANHOL, ALEMAO, ITALIANO
    std::array<std::string_view, 5> texto;
};

// clang-format off
constexpr Linha<Textos> kTabela[] = {
    {Textos::AVALIAR, {"Rate", "Avaliar", "Evaluar", "Bewerten", "Valuta"}},
    {Textos::MAIS_JOGOS, {"More games", "Mais jogos", "Más juegos", "Mehr Spiele", "Più giocchi"}},
    {Textos::TROFEU, {"Trophy", "Troféu", "Trofeo", "Trophäe", "Coppa"}},
    {Textos::GOLS, {"Goals", "Gols", "Goles", "Tore", "Gols"}},
    {Textos::MELHOR, {"Best", "Melhor", "Mejor", "Beste", "Migliore"}},
    {Textos::NOVO, {"New", "Novo", "Nuevo", "Neue", "Nuovo"}},
    {Textos::TOCAR, {"Touch", "Toque", "Tocar", "Tippen", "Tocca"}},
    {Textos::GAME_OVER, {"Game Over", "Fim de Jogo", "Juego Terminado", "Spiel ist aus", "Gioco finito"}},
    {Textos::TROFEUS, {"Trophies", "Troféus", "Trofeos", "Trophäen", "I Trofei"}},
    {Textos::PLACARES, {"Leaderboards", "Placares", "Marcadores", "Spielstand", "Punteggio"}},
    {Textos::CONECTADO, {"Connected", "Conectado", "Conectado", "Verbunden", "Collegato"}},
    {Textos::SAIR_SOCIAL, {"Sign out", "Desconectar", "Salir", "Logout", "Esci"}},
    {Textos::ASSISTIR_VIDEO, {"Watch a short video completely\nand get 5 extra attempts", "Veja um pequeno vídeo por completo\ne ganhe 5 tentativas extras", "Ver un video corto por completo\ny obtener 5 intentos adicionales", "Sehen Sie sich ein kurzes\nVideo vollständig und Sie\nerhalten 5 zusätzliche Tritte", "Guarda un breve video completamente\ne ottenere 5 tentativi in più"}},
    {Textos::ASSISTIR, {"Watch", "Assistir", "Ver", "Sehen", "Guardare"}},
    {Textos::NAO, {"Cancel", "Não", "No", "Nein", "No"}},
    {Textos::AUDIO, {"Audio", "Áudio", "Audio", "Ton", "Audio"}},
    {Textos::MODO_ECONOMICO, {"Save Battery", "Poupar bateria", "Ahorrar batería", "Energiesparmodus", "Risparmiare batteria"}},
    {Textos::CONFIGURACOES, {"Settings", "Configurações", "Configuraciones", "Einstellungen", "Opzioni"}},
    {Textos::SIGN_IN_GOOGLE, {"Sign in with Google", "Faça login no Google", "Inicia sesión con Google", "Anmeldung mit Google", "Accedi con Google"}},
    {Textos::PAUSADO, {"Game Paused", "Jogo em Pausa", "Juego en Pausa", "Spiel Pausiert", "Gioco in pausa"}},
    {Textos::POR_FAVOR_AGUARDE, {"Please, wait.", "Por favor, aguarde.", "Por favor, espere", "Warten Sie mal.", "Attendere prego."}},
    {Textos::PRESS_SELECT, {"Press select to continue", "Pressione select para continuar", "Presione SELECT para continuar", "Press SELECT to continue", "Premere SELECT per continuare"}},
    {Textos::SAIR, {"Quit", "Sair", "Salir", "Verlassen", "Esci"}},
    {Textos::INSTRUCOES, {"How to play", "Instruções", "Instrucciones", "Anleitung", "Istruzioni"}},
    {Textos::JOGAR, {"Play", "Jogar", "Jugar", "Spielen", "Giocare"}},
    {Textos::NORMAL, {"Normal", "Normal", "Normal", "Normal", "Normale"}},
    {Textos::POR_TEMPO, {"Time Trial", "Por tempo", "Por tiempo", "Zeitfahren", "Cronometro"}},
    {Textos::CREDITOS, {"Credits", "Créditos", "Creditos", "Kredite", "Crediti"}},
    {Textos::VOLTAR, {"Back", "Voltar", "Volver", "Zurück", "Torna"}},
    {Textos::DESENVOLVIMENTO, {"Developed by", "Desenvolvimento", "Creado por", "Entwickelt von", "Creazione"}},
    {Textos::TRL_FX_AUDIO, {"Audio by", "Trilha e efeitos sonoros", "Audio por", "Audio von", "Audio"}},
    {Textos::SELECIONAR_MODO, {"Select the game mode", "Selecione o modo de jogo", "Selecciona el modo de juego", "Spielmodus auswählen", "Seleziona la modalità di gioco"}},
    {Textos::CONTINUAR, {"Continue", "Continuar", "Continuar", "Fortsetzen", "Continua"}},
    {Textos::RECOMECAR, {"Restart", "Recomeçar", "Reiniciar", "Neustart", "Ricomincia"}},
    {Textos::INSERIR_NOME, {"Insert your name", "Insira seu nome", "Inserta tu nombre", "Ihren Namen ein", "Inserisci tuo nome"}},
    {Textos::SALVAR, {"Save", "Salvar", "Salvar", "Sparen", "Salvare"}},
    {Textos::DE_NOVO, {"Play again", "De novo", "De nuevo", "Wieder", "Di nuovo"}},
    {Textos::P_SALVAR_PLACAR, {"Save to leaderboard?", "Salvar no placar?", "¿Guardar la clasificación?", "In der Bestenliste speichern?", "Salva in Punteggio?"}},
    {Textos::GOOOL, {"Goal!!!", "Goool!!!", "Goool!!!", "Tooor!!!", "Goool!!!"}},
    {Textos::TXT_COMO_JOGAR, {"How to play: use the directional buttons to place the crosshairs where you want to kick the ball.\n\n\nGame Modes\n\nNormal: the player loses with 5 kicks missed.\n\nTime trial: the player has a given time to score the goals.", "Como jogar: use os direcionais para colocar a mira onde deseja chutar a bola.\n\n\nModos de jogo\n\nNormal: o jogador perde se errar 5 chutes.\n\nTempo: o jogador tem um tempo determinado para fazer o máximo de gols que conseguir.", "Cómo jugar: usa los botones de dirección para colocar la mira donde quieras patear la pelota.\n\n\nModos de juego\n\nNormal: el jugador pierde con 5 tacadas fallidas.\n\nPor tiempo: el jugador tiene un tiempo determinado para marcar los goles.", "Wie zu spielen: Verwenden Sie die Richtungstasten, um das Fadenkreuz dort zu platzieren, wo Sie den Ball treten möchten.\n\n\nSpielmodi\n\nNormal: Der Spieler verliert mit 5 verpassten Tritten.\n\nZeitfahren: Der Spieler hat eine bestimmte Zeit, um die Tore zu erzielen.", "Come si gioca: usa i pulsanti direzionali per posizionare il mirino dove vuoi calciare il pallone.\n\n\nModi di gioco\n\nNormale: il giocatore perde con 5 calci persi.\n\nCronometro: il giocatore ha un tempo determinato per segnare gli obiettivi."}},
};

// Give each key exactly one row: of two rows with the same key the later one wins, and a key left
// out keeps an empty text.
constexpr Linha<TextosExtras> kTabelaExtras[] = {
    {TextosExtras::MENU, {"Menu", "Menu", "Menú", "Menü", "Menu"}},
    {TextosExtras::AJUSTE_TELA, {"Screen fit", "Ajuste da tela", "Ajuste de pantalla", "Bildschirmanpassung", "Adatta schermo"}},
    {TextosExtras::TROFEU_BRONZE, {"Bronze", "Bronze", "Bronce", "Bronze", "Bronzo"}},
    {TextosExtras::TROFEU_PRATA, {"Silver", "Prata", "Plata", "Silber", "Argento"}},
    {TextosExtras::TROFEU_OURO, {"Gold", "Ouro", "Oro", "Gold", "Oro"}},
    {TextosExtras::TROFEU_PLATINA, {"Platinum", "Platina", "Platino", "Platin", "Platino"}},
    {TextosExtras::TROFEU_CAI_COCO, {"Coconut!", "Coco!", "¡Coco!", "Kokosnuss!", "Cocco!"}},
    {TextosExtras::TROFEU_QUEBRAR_COCO, {"Broken ball", "Bola quebrada", "Balón roto", "Kaputter Ball", "Pallone rotto"}},
    {TextosExtras::TROFEU_AFUNDA_NAVIO, {"Ship sunk", "Navio afundado", "Barco hundido", "Schiff versenkt", "Nave affondata"}},
    {TextosExtras::DEFENDEU, {"Saved!", "Defendeu!", "¡Atajada!", "Gehalten!", "Parata!"}},
    {TextosExtras::FORA, {"Wide", "Para fora", "Afuera", "Daneben", "Fuori"}},
    {TextosExtras::POR_CIMA, {"Over", "Por cima", "Por encima", "Drüber", "Alto"}},
    {TextosExtras::NA_TRAVE, {"Off the woodwork!", "Na trave!", "¡Al palo!", "Ans Aluminium!", "Sul legno!"}},
    {TextosExtras::DICA_PRIMEIRO_CHUTE, {"Press on the ball, then release over the goal", "Toque na bola e solte sobre o gol", "Toca el balón y suelta sobre la portería", "Auf den Ball drücken, über dem Tor loslassen", "Premi sul pallone e rilascia sulla porta"}},
    {TextosExtras::RELOGIO_PRIMEIRO_CHUTE, {"The clock starts at your first kick", "O relógio começa no primeiro chute", "El reloj empieza con tu primer tiro", "Die Uhr startet mit dem ersten Schuss", "Il tempo parte al primo tiro"}},
    {TextosExtras::COMO_JOGAR_PONTEIRO, {"With a mouse or a finger: press on the ball and release over the point of the goal you aim at.", "Com o mouse ou o dedo: toque na bola e solte sobre o ponto do gol onde quer chutar.", "Con el ratón o el dedo: toca el balón y suelta sobre el punto de la portería al que apuntas.", "Mit Maus oder Finger: auf den Ball drücken und über der Stelle des Tors loslassen, auf die du zielst.", "Con il mouse o il dito: premi sul pallone e rilascia sul punto della porta che vuoi colpire."}},
};
// clang-format on
static_assert(std::size(kTabelaExtras) == static_cast<std::size_t>(TextosExtras::_CONTAGEM),
              "one row for every key of the game's own texts");
// Compares only the distance from the first to the last trophy in the two enums, not the names in
// between, so a new trophy must go to the same place in both. GetTextoTrofeu depends on this,
// since it finds the key by offset.
static_assert(static_cast<int>(TextosExtras::TROFEU_AFUNDA_NAVIO) - static_cast<int>(TextosExtras::TROFEU_BRONZE) ==
                  static_cast<int>(TrofeusEnum::AFUNDA_NAVIO) - static_cast<int>(TrofeusEnum::BRONZE),
              "the trophies' names follow TrofeusEnum");

// Get returns a reference, so the answer for an unknown key has to be an object that outlives the
// call.
const std::string kVazio;
}  // namespace

// With the pool gone, the next GetTexto builds a new one and asks IdiomaHelper for the language
// again.
void TextosHelper::ResetClassWide() { textosPool.reset(); }

TextosHelper::TextosPool::TextosPool() { Popular(); }

// Writes only the slots that have a row; the others, such as 17, 22 and 23, keep the empty string
// they were constructed with. It runs once per pool, from the constructor, so no text of an
// earlier language can remain.
void TextosHelper::TextosPool::Popular() {
    const Idioma idioma = IdiomaHelper::GetIdioma();
    auto coluna = static_cast<std::int32_t>(idioma);
    // The check is made on the signed value, before the cast to size_t, so that a negative number
    // is caught as well. A stored 4 passes and picks the Italian column; a stored 5 is the first
    // one past the end and falls back to column 0.
    if (coluna < 0 || coluna >= IdiomaHelper::MaxIdiomaDisponiveis()) {
        // Only a stored value can be out of range; empty texts everywhere
        // would leave the game unusable, and its name already reads English.
        platform::Log::Write("Idioma " + std::to_string(coluna) + " desconhecido: textos em ingles");
        // Changes only the local column: IdiomaHelper keeps the odd value, so every later rebuild
        // logs it again until a known language is set.
        coluna = static_cast<std::int32_t>(Idioma::INGLES);
    }
    const auto c = static_cast<std::size_t>(coluna);
    // Copies column c of each row into the slot numbered by its key. With Spanish, c is 2, and the
    // row of GOLS = 3 puts "Goles" into textos[3].
    for (const auto& linha : kTabela) textos[static_cast<std::size_t>(linha.chave)] = std::string(linha.texto[c]);
    for (const auto& linha : kTabelaExtras) extras[static_cast<std::size_t>(linha.chave)] = std::string(linha.texto[c]);
}

// The reference points into this pool and is valid only as long as the pool lives; AtualizarIdioma
// and ResetClassWide both end it.
const std::string& TextosHelper::TextosPool::Get(Textos t) const {
    const auto i = static_cast<std::int32_t>(t);
    // The array has 43 entries, so 42 is the last key that passes and _CONTAGEM itself gets the
    // empty string.
    if (i < 0 || i >= static_cast<std::int32_t>(textos.size())) return kVazio;
    return textos[static_cast<std::size_t>(i)];
}

const std::string& TextosHelper::TextosPool::Get(TextosExtras t) const {
    const auto i = static_cast<std::int32_t>(t);
    // Here the bound is 16, the value of the extras' own _CONTAGEM, so 15 is the last valid key.
    if (i < 0 || i >= static_cast<std::int32_t>(extras.size())) return kVazio;
    return extras[static_cast<std::size_t>(i)];
}

// Returns a copy, so a text already handed out survives a later rebuild of the pool.
std::string TextosHelper::GetTexto(Textos t) {
    if (!textosPool) textosPool = std::make_unique<TextosPool>();
    return textosPool->Get(t);
}

std::string TextosHelper::GetTexto(TextosExtras t) {
    if (!textosPool) textosPool = std::make_unique<TextosPool>();
    return textosPool->Get(t);
}

// Takes the trophy's numeric value as its distance from TROFEU_BRONZE in the list of extra texts.
std::string TextosHelper::GetTextoTrofeu(TrofeusEnum t) {
    const auto i = static_cast<std::int32_t>(t);
    // Both ends count, hence the + 1: TROFEU_BRONZE is 2 and TROFEU_AFUNDA_NAVIO is 8, which makes
    // 7 trophies.
    constexpr auto kTrofeus = static_cast<std::int32_t>(TextosExtras::TROFEU_AFUNDA_NAVIO) -
                              static_cast<std::int32_t>(TextosExtras::TROFEU_BRONZE) + 1;
    // Without this check a value of 7 would give key 9, which is DEFENDEU, a text that names no
    // trophy.
    if (i < 0 || i >= kTrofeus) return {};
    // For the value 2 this gives key 2 + 2 = 4, TROFEU_OURO.
    return GetTexto(static_cast<TextosExtras>(static_cast<std::int32_t>(TextosExtras::TROFEU_BRONZE) + i));
}

// The text is looked up only once the label is known to exist, so a missing label does not cause
// the pool to be built.
void TextosHelper::SetTexto(const platform::Ref<platform::Text>& label, Textos chave) {
    if (platform::Text* t = label.Get()) t->text = GetTexto(chave);
}

void TextosHelper::SetTexto(const platform::Ref<platform::Text>& label, TextosExtras chave) {
    if (platform::Text* t = label.Get()) t->text = GetTexto(chave);
}

// For text put together by the caller, such as the two-line caption in AvisoTrofeu. It is taken by
// value and moved into the label, and it does not touch the pool.
void TextosHelper::SetTexto(const platform::Ref<platform::Text>& label, std::string texto) {
    if (platform::Text* t = label.Get()) t->text = std::move(texto);
}

// Call it after IdiomaHelper::SetIdioma, since the new pool reads the language while it is being
// built. The new pool is complete before the assignment destroys the old one.
void TextosHelper::AtualizarIdioma() { textosPool = std::make_unique<TextosPool>(); }

}  // namespace zalvora
