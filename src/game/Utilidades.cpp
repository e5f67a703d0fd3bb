/*
 * Builds share phrases and store links out of fixed wording and build constants. The shorter
 * overloads look up the current language or store and forward to the ones that take it as an
 * argument, so the choice is made in one place. A phrase comes from picking a Frases table by
 * language and then a form by goal count; a link comes from picking a scheme by store and
 * appending an identifier.
 */
#include "game/Utilidades.h"

#include "game/BuildSettings.h"
#include "game/GameInfo.h"

namespace zalvora {
namespace {
// One language's wording. Plain pointers are enough because they point at string literals, which
// last as long as the program.
struct Frases {
    const char* nenhum;   // gols <= 0
    const char* um;       // gols == 1
    const char* prefixo;  // gols >= 2: prefixo + gols + sufixo
    const char* sufixo;
};

// The tables are static, so the returned reference stays valid after the call. A new language
// needs both a table and a case here, or it gets the English one.
const Frases& FrasesDe(Idioma idioma) {
    static const Frases pt{"Estou jogando um jogo muito divertido, o Zalvora, que baixei da",
                           "Acabei de marcar um gol no Zalvora que baixei da", "Acabei de marcar ",
                           " gols seguidos no Zalvora que baixei da"};
    static const Frases es{"Acabo de jugar un juego muy divertido de",
                           "Acabo de marcar un gol en este divertido juego de", "Acabo de marcar ",
                           " goles consecutivos en este divertido juego de"};
    static const Frases de{"Ich habe gerade ein sehr lustige Spiel von gespielt",
                           "Ich habe gerade ein Tor in dieses lustige Spiel von geschossen", "Ich habe gerade ",
                           " Tore hinteinander in dieses lustige Spiel von geschossen"};
    static const Frases it{"Ho appena giocato un gioco molto divertente da",
                           "Ho appena fatto un gol in questo gioco divertente da", "Ho appena fatto ",
                           " gol di seguito in questo gioco divertente da"};
    static const Frases en{"I'm playing Zalvora I downloaded for free from",
                           "I've just scored a goal playing Zalvora I downloaded for free from", "I've just scored ",
                           " goals in a row playing Zalvora I downloaded for free from"};
    switch (idioma) {
        case Idioma::PORTUGUES: return pt;
        case Idioma::ESPANHOL: return es;
        case Idioma::ALEMAO: return de;
        case Idioma::ITALIANO: return it;
        default: return en;
    }
}

// A literal and a string_view cannot be joined with +; a std::string makes the link expressions
// below work.
std::string Texto(std::string_view s) { return std::string(s); }
}  // namespace

std::string Utilidades::GetFraseTwitter(std::int32_t gols) { return GetFraseTwitter(gols, IdiomaHelper::GetIdioma()); }

std::string Utilidades::GetFraseTwitter(std::int32_t gols, Idioma idioma) {
    const Frases& f = FrasesDe(idioma);
    if (gols <= 0) return f.nenhum;
    if (gols == 1) return f.um;
    // The spaces around the number belong to prefixo and sufixo. With 5 goals in Portuguese:
    // "Acabei de marcar 5 gols seguidos no Zalvora que baixei da".
    return f.prefixo + std::to_string(gols) + f.sufixo;
}

std::string Utilidades::GetHashtagTwitter() { return GetHashtagTwitter(GameInfo::GetPlataformaAndroid()); }
std::string Utilidades::GetAppStoreLink() { return GetAppStoreLink(GameInfo::GetPlataformaAndroid()); }
std::string Utilidades::GetDevStoreLink() { return GetDevStoreLink(GameInfo::GetPlataformaAndroid()); }

std::string Utilidades::GetHashtagTwitter(PlataformaAndroid loja) {
    switch (loja) {
        case PlataformaAndroid::SAMSUNG: return "GalaxyApps";
        case PlataformaAndroid::AMAZON: return "AmazonAppstore";
        // GOOGLE_PLAY, OUTRA and any unlisted value end here; the link functions below fall back
        // the same way.
        default: return "GooglePlay";
    }
}

std::string Utilidades::GetAppStoreLink(PlataformaAndroid loja) {
    namespace B = BuildSettings;
    switch (loja) {
        case PlataformaAndroid::SAMSUNG: return "samsungapps://ProductDetail/" + Texto(B::kPacoteApp);
        case PlataformaAndroid::AMAZON: return "amzn://apps/android?p=" + Texto(B::kPacoteApp);
        default: return "market://details?id=" + Texto(B::kPacoteApp);
    }
}

std::string Utilidades::GetDevStoreLink(PlataformaAndroid loja) {
    namespace B = BuildSettings;
    // The stores identify a publisher differently: by seller id, by one item's id with showAll=1,
    // or by a search on the publisher name. The constants go in unescaped, so they must already be
    // fit for a URL.
    switch (loja) {
        case PlataformaAndroid::SAMSUNG: return "samsungapps://SellerDetail/" + Texto(B::kIdVendedorSamsung);
        case PlataformaAndroid::AMAZON: return "amzn://apps/android?asin=" + Texto(B::kIdItemAmazon) + "&showAll=1";
        default: return "market://search?q=pub:" + Texto(B::kNomePublicador);
    }
}

}  // namespace zalvora
