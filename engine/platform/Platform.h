#pragma once

namespace engine {

enum class Platform { Linux, Windows, MacOs, Android };

// The platform this build runs on, fixed when it is compiled.
constexpr Platform CurrentPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__APPLE__)
    return Platform::MacOs;
#else
    return Platform::Linux;
#endif
}

const char* PlatformName(Platform platform);

}  // namespace engine
