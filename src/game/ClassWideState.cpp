#include "game/ClassWideState.h"

#include <vector>

namespace zalvora {
namespace {
// Function-local so that registrations from any translation unit's static
// initialisation find it built.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

ClassWideReset::ClassWideReset(void (*reset)()) { Resets().push_back(reset); }

void ResetClassWideState() {
    for (auto* reset : Resets()) reset();
}

}  // namespace zalvora
