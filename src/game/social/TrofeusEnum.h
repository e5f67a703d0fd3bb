#pragma once
// The trophy identifiers.
#include <cstdint>
#include <string>

namespace zalvora {

enum class TrofeusEnum : std::int32_t {
    BRONZE = 0,
    PRATA = 1,
    OURO = 2,
    PLATINA = 3,
    CAI_COCO = 4,
    QUEBRAR_COCO = 5,
    AFUNDA_NAVIO = 6,
};

// The identifier's name ("BRONZE"); a value without a name gives its number.
std::string NomeTrofeu(TrofeusEnum t);

}  // namespace zalvora
