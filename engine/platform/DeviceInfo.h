#pragma once

namespace engine {

class Settings;

// Facts about the device the game adapts to. On the desktop they come from the settings
// ("device.isTv", "device.hasPlayServices"); "tvMode" also turns on the TV behaviour, for trying
// the remote-control navigation at a desk.
class DeviceInfo {
public:
    DeviceInfo() = default;
    explicit DeviceInfo(const Settings& settings);

    bool IsTv() const { return _isTv; }
    bool HasPlayServices() const { return _hasPlayServices; }

private:
    bool _isTv = false;
    bool _hasPlayServices = true;
};

}  // namespace engine
