/*
 * Both facts are read once, at construction; later changes to the settings do not reach an
 * existing object.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/platform/Settings.h"

namespace engine {

DeviceInfo::DeviceInfo(const Settings& settings)
    : _isTv(settings.GetBool("device.isTv", false) || settings.GetBool("tvMode", false)),
      _hasPlayServices(settings.GetBool("device.hasPlayServices", true)) {}

}  // namespace engine
