#pragma once
// One entry of the trophy catalogue.
#include <string>

#include "game/social/TrofeusEnum.h"

namespace zalvora {

class Trofeu {
public:
    Trofeu(std::string img, TrofeusEnum codigo, std::string codigoGooglePlay, std::string codigoGameCenter);

    // The achievement id the game reports to.
    const std::string& GetCodigoRedeSocial() const { return codigoGooglePlay; }

    TrofeusEnum codigo;
    std::string codigoGooglePlay;  // id on the achievements service we report to
    std::string codigoGameCenter;  // code for a second service; kept, not used
    std::string img;               // image name; kept, not used
};

}  // namespace zalvora
