#pragma once
// Scenery that should not stay: the object lies as it is for `seconds`
// (scaled time), then shrinks away over `shrinkSeconds` and is destroyed.
// Used on the broken ball, whose pieces would otherwise lie on the sand all
// match.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace content {

class VanishAfter final : public platform::Component {
public:
    float seconds = 3.0f;
    float shrinkSeconds = 0.6f;

    void Start() override;

private:
    platform::Sequence Vanish();
};

}  // namespace content
