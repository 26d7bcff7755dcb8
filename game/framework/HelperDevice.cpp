#include "game/framework/HelperDevice.h"

#include "engine/platform/DeviceInfo.h"
#include "game/framework/AppServices.h"

namespace Tromlet::Helper {
namespace {

// Without services (a test of one part) the device is an ordinary phone with Play services.
engine::DeviceInfo CurrentDevice() {
    AppServices* services = AppServices::Current();
    return services ? services->Device() : engine::DeviceInfo{};
}

}  // namespace

bool IsAndroidTv() { return CurrentDevice().IsTv(); }

bool IsPlayServicesAvailable() { return CurrentDevice().HasPlayServices(); }

}  // namespace Tromlet::Helper
