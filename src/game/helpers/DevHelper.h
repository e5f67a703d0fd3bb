#pragma once
// A developer's tool: the H key saves a screenshot of the frame, named
// "screen" + the current time as a Windows file time + ".png", into the
// data folder's screenshots folder; the path goes to the log.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace zalvora {

class DevHelper final : public platform::Component {
public:
    void Update() override;

    // "screen" + fileTime + ".png"
    static std::string NomeDoArquivo(std::uint64_t fileTime);
    // Now, as 100-nanosecond intervals since 1601-01-01 UTC.
    static std::uint64_t FileTimeAgora();

private:
    platform::Sequence TakeScreenshot();
};

}  // namespace zalvora
