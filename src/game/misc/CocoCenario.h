#pragma once
// A breakable coconut: after half a second of grace (so it can settle where
// it was created), a contact faster than 5 m/s swaps it for its broken copy.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace zalvora {

class CocoCenario final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> cocoQuebrado;  // template
    bool quebrou = false;
    bool iniciou = false;

    static constexpr double kAtraso = 0.5;     // seconds before contacts count
    static constexpr float kImpactoMinimo = 5;  // m/s; strictly faster breaks

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    platform::Sequence DelayInicial();
};

}  // namespace zalvora
