#pragma once
// The bridge to the device's own runtime, as far as the game asks it: the
// current UI mode type (phone, television...) with the runtime's constant
// for a television.
//
// On Android the platform installs a bridge that reads these through the
// Java runtime. Where there is none (the desktop), Current() gives the
// desktop bridge, which answers "normal" unless the process was told to act
// as a TV box (Install(std::make_shared<DesktopDeviceBridge>(true))).
#include <memory>
#include <optional>

namespace platform {

class DeviceBridge {
public:
    // The UI mode types of the Android runtime that the game tells apart.
    static constexpr int kModeTypeNormal = 1;
    static constexpr int kModeTypeTelevision = 4;

    virtual ~DeviceBridge() = default;
    // The device's current UI mode type; none when the runtime cannot be
    // reached (no activity, no UI mode service).
    virtual std::optional<int> CurrentModeType() = 0;
    // The runtime's value for a television.
    virtual int TelevisionModeType() { return kModeTypeTelevision; }

    // The installed bridge, else the desktop one answering "normal".
    static DeviceBridge& Current();
    // Installs (or, with none, removes) this process's bridge.
    static void Install(std::shared_ptr<DeviceBridge> bridge);
};

// A desktop stands in for a phone or, when asked, for a TV box.
class DesktopDeviceBridge final : public DeviceBridge {
public:
    explicit DesktopDeviceBridge(bool television = false) : television_(television) {}
    std::optional<int> CurrentModeType() override {
        return television_ ? kModeTypeTelevision : kModeTypeNormal;
    }

private:
    bool television_;
};

}  // namespace platform
