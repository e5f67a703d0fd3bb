/*
 * Answers the TV question from a lazily built singleton whose constructor does the asking.
 * AndroidTV creates it on the first call and afterwards returns the stored flag; ResetClassWide
 * drops it, so the next call asks the bridge again.
 */
#include "game/helpers/DetectAndroidTV.h"

#include "game/ClassWideState.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceBridge.h"

namespace zalvora {

std::unique_ptr<DetectAndroidTV> DetectAndroidTV::instance;

namespace {
const ClassWideReset kReset{&DetectAndroidTV::ResetClassWide};
}

void DetectAndroidTV::ResetClassWide() { instance.reset(); }

bool DetectAndroidTV::AndroidTV() {
    if (!instance) instance = std::unique_ptr<DetectAndroidTV>(new DetectAndroidTV());
    return instance->androidTV;
}

DetectAndroidTV::DetectAndroidTV() {
    platform::DeviceBridge& bridge = platform::DeviceBridge::Current();
    const auto mode = bridge.CurrentModeType();
    if (!mode) platform::Log::Write("device bridge: no UI mode type, taken as a phone");
    // The empty case is tested first, so mode is not dereferenced without a value.
    androidTV = mode && *mode == bridge.TelevisionModeType();
    platform::Log::Write(androidTV ? "############ This is an AndroidTV device"
                                   : "@@@@@@@@@@@@ This is NOT an AndroidTV device");
}

}  // namespace zalvora
