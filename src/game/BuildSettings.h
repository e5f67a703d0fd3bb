#pragma once
// Every setting of the build in one place: store, achievement ids, store
// links, ad units, credits. The version comes from the build system
// (platform::Application::version()).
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

// ---- Advertising ------------------------------------------------------------------
// The game's own rewarded unit for the revive, and the advertising service's
// published test unit for rewarded video.
inline constexpr std::string_view kAdUnitReviver = "ca-app-pub-0000000000000000/0000000001";
inline constexpr std::string_view kAdUnitRewardedTest = "ca-app-pub-3940256099942544/5224354917";
inline constexpr std::string_view kAdUnitBanner = "ca-app-pub-0000000000000000/0000000002";

// ---- Credits (the settings page's credits) -------------------------------------------
inline constexpr std::string_view kCreditoDesenvolvedor = "The Zalvora game team";
inline constexpr std::string_view kSiteDesenvolvedor = "www.zalvora.example";
inline constexpr std::string_view kCreditoAudio = "The Zalvora sound studio";
inline constexpr std::string_view kSiteAudio = "sound.zalvora.example";

}  // namespace zalvora::BuildSettings
