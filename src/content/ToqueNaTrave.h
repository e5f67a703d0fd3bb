#pragma once
// Whether the kick in flight has struck the goal's frame (a post or the
// crossbar): a ball that comes back off the woodwork is told as such, not
// as a kick that went wide. The posts and the bar carry PecaDaTrave; the
// ball carries ToqueNaTrave, whose flag the kick's feedback clears between kicks.
#include "platform/core/Component.h"

namespace platform {
struct Collision;
}

namespace content {

class PecaDaTrave final : public platform::Component {};

class ToqueNaTrave final : public platform::Component {
public:
    bool tocou = false;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace content
