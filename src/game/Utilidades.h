#pragma once
// Share phrases about the player's goals, in the current language, and the
// store links of the store this build targets. No state, no side effects;
// nothing opens a link or shares a phrase.
#include <cstdint>
#include <string>

#include "game/PlataformaAndroid.h"
#include "game/helpers/IdiomaHelper.h"

namespace zalvora {

class Utilidades {
public:
    static bool TouchPresente() { return true; }

    // In the current language; any language other than the four named
    // ones (so INGLES and unknown values) takes English. No hashtag or link.
    static std::string GetFraseTwitter(std::int32_t gols);
    static std::string GetFraseTwitter(std::int32_t gols, Idioma idioma);

    // For this build's store (GameInfo::GetPlataformaAndroid), or a given one.
    static std::string GetHashtagTwitter();
    static std::string GetHashtagTwitter(PlataformaAndroid loja);
    static std::string GetAppStoreLink();
    static std::string GetAppStoreLink(PlataformaAndroid loja);
    static std::string GetDevStoreLink();
    static std::string GetDevStoreLink(PlataformaAndroid loja);
};

}  // namespace zalvora
