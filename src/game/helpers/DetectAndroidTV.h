#pragma once
// Is the device a TV box? Asked of the device bridge once per process, at
// the first query, and kept. A bridge that cannot answer counts as "not a
// TV" (the phone behaviour), with one log line.
#include <memory>

namespace zalvora {

class DetectAndroidTV {
public:
    static bool AndroidTV();

    // Back to "not yet asked" (see ClassWideState.h).
    static void ResetClassWide();

    bool androidTV = false;

private:
    DetectAndroidTV();
    static std::unique_ptr<DetectAndroidTV> instance;
};

}  // namespace zalvora
