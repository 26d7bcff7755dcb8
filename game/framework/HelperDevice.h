#pragma once

namespace Tromlet::Helper {

// Whether the device is a TV. Android asks its UI-mode service; the desktop builds take the
// device facts of the settings ("device.isTv", or "tvMode" to try TV navigation at a desk).
bool IsAndroidTv();

// Whether Google Play services are usable on the device; on the desktop from the settings
// ("device.hasPlayServices").
bool IsPlayServicesAvailable();

}  // namespace Tromlet::Helper
