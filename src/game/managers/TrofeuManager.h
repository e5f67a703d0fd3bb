#pragma once
// The trophy catalogue, class-wide, built on first use and kept for the
// process, and the one way trophies are reported to the achievements
// service.
#include <array>
#include <memory>

#include "game/social/Trofeu.h"

namespace zalvora {

class TrofeuManager {
public:
    using Catalogo = std::array<std::shared_ptr<const Trofeu>, 7>;

    // The catalogue (the same object on every call), built on the first.
    static const Catalogo& GetTrofeus();
    // The first entry with this identifier, or none.
    static std::shared_ptr<const Trofeu> GetTrofeu(TrofeusEnum codigo);

    // Reports the trophy as complete when the local user is signed in right
    // now; otherwise (or with no catalogue entry) does nothing. Nothing is
    // queued or retried. For the scenery events (the coconut, the rocks).
    static void ReportarTrofeu(TrofeusEnum codigo);
    static void ReportarTrofeu(const Trofeu& trofeu);

    // Back to "not built" (see ClassWideState.h).
    static void ResetClassWide();

private:
    static std::unique_ptr<Catalogo> trofeus;
};

}  // namespace zalvora
