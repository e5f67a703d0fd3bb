#pragma once
// Every setting of the build in one place: store, achievement ids, store
// links. Other settings (ad units, credits, version) join this file.
#include <string_view>

#include "game/PlataformaAndroid.h"

namespace zalvora::BuildSettings {

// ---- Store --------------------------------------------------------------------
inline constexpr PlataformaAndroid kPlataformaAndroid = PlataformaAndroid::OUTRA;

// ---- Achievement ids (one per trophy; distinct, sharing one prefix) -----------
inline constexpr std::string_view kConquistaPrefixo = "CgkI7ZalvoraEAIQ";
inline constexpr std::string_view kConquistaBronze = "CgkI7ZalvoraEAIQAQ";
inline constexpr std::string_view kConquistaPrata = "CgkI7ZalvoraEAIQAg";
inline constexpr std::string_view kConquistaOuro = "CgkI7ZalvoraEAIQAw";
inline constexpr std::string_view kConquistaPlatina = "CgkI7ZalvoraEAIQBA";
inline constexpr std::string_view kConquistaAfundaNavio = "CgkI7ZalvoraEAIQBQ";
inline constexpr std::string_view kConquistaCaiCoco = "CgkI7ZalvoraEAIQBg";
inline constexpr std::string_view kConquistaQuebrarCoco = "CgkI7ZalvoraEAIQBw";

// ---- Store links (written into the links as they are, unescaped) ---------------
inline constexpr std::string_view kPacoteApp = "com.zalvora.penaltis";
inline constexpr std::string_view kIdVendedorSamsung = "zalvora0001";
inline constexpr std::string_view kIdItemAmazon = "B0ZALVORA1";
inline constexpr std::string_view kNomePublicador = "Zalvora Games";

}  // namespace zalvora::BuildSettings
