/*
 * Gives trophy identifiers their text names and fills a catalogue entry from its constructor's
 * arguments.
 */
#include "game/social/Trofeu.h"

#include <utility>

namespace zalvora {

std::string NomeTrofeu(TrofeusEnum t) {
    // Without a default, compilers can warn when a new identifier has no case.
    switch (t) {
        case TrofeusEnum::BRONZE: return "BRONZE";
        case TrofeusEnum::PRATA: return "PRATA";
        case TrofeusEnum::OURO: return "OURO";
        case TrofeusEnum::PLATINA: return "PLATINA";
        case TrofeusEnum::CAI_COCO: return "CAI_COCO";
        case TrofeusEnum::QUEBRAR_COCO: return "QUEBRAR_COCO";
        case TrofeusEnum::AFUNDA_NAVIO: return "AFUNDA_NAVIO";
    }
    // Reached by a number cast to the enum without an enumerator: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(t));
}

Trofeu::Trofeu(std::string img_, TrofeusEnum codigo_, std::string codigoGooglePlay_, std::string codigoGameCenter_)
    : codigo(codigo_),
      codigoGooglePlay(std::move(codigoGooglePlay_)),
      codigoGameCenter(std::move(codigoGameCenter_)),
      img(std::move(img_)) {}

}  // namespace zalvora
