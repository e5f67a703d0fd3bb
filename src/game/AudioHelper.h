#pragma once
// A scene component with no fields and no behaviour of its own.
#include "platform/core/Component.h"

namespace zalvora {

class AudioHelper final : public platform::Component {};

}  // namespace zalvora
