/*
 * Chooses the process-wide device bridge: the installed one if there is one, else a static desktop
 * bridge that reports a normal device.
 */
#include "platform/services/DeviceBridge.h"

namespace platform {
namespace {
std::shared_ptr<DeviceBridge>& Slot() {
    static std::shared_ptr<DeviceBridge> bridge;
    return bridge;
}
}  // namespace

DeviceBridge& DeviceBridge::Current() {
    static DesktopDeviceBridge desktop;
    if (DeviceBridge* b = Slot().get()) return *b;
    return desktop;
}

void DeviceBridge::Install(std::shared_ptr<DeviceBridge> bridge) { Slot() = std::move(bridge); }

}  // namespace platform
