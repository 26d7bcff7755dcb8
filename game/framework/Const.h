#pragma once
#include <string>
#include <vector>

namespace engine {
class Settings;
}

namespace Tromlet {

// The game's named constants, and the deployment values read from the settings file at start-up.
class Const {
public:
    static constexpr bool DEBUG_LOG_ENABLED = false;
    static constexpr bool USE_POPUP_WARNING = true;
    static constexpr bool DEFAULT_CONSENT = true;
    static constexpr int TIMEOUT_DURATION = 10;
    static constexpr float DISTANCE_MINIMUM = 0.01f;

    inline static const std::string GAME_NAME = "Kickvane";
    inline static const std::string TROMLET_POLICY = "get_privacy";
    inline static const std::string UTILITY_GET_TIME = "utility.get_time";
    inline static const std::string AUTH_LOGIN = "auth.login";
    inline static const std::string AUTH_REFRESH_TOKEN = "auth.refresh_token";
    inline static const std::string USER_GET_PROFILE = "user.get_profile";
    inline static const std::string USER_CREATE_PROFILE = "user.create_profile";
    inline static const std::string USER_FINISH_TUTORIAL = "user.finish_tutorial";
    // Request types that only make sense once the player's id is known.
    inline static const std::vector<std::string> REQUEST_CHECK_ID{AUTH_LOGIN, USER_GET_PROFILE, USER_CREATE_PROFILE,
                                                                  USER_FINISH_TUTORIAL};
    inline static const std::string ADS_INTERSTITIAL = "video";
    inline static const std::string ADS_REWARDED_VIDEO = "rewardedVideo";

    // Deployment values: empty until LoadSettings.
    inline static std::string URL_REQUEST;
    inline static std::string URL_GET_CONTENT;
    inline static std::string AUTH_USERNAME;
    inline static std::string AUTH_PASSWORD;
    inline static std::string AUTH_CONTENT_USERNAME;
    inline static std::string AUTH_CONTENT_PASSWORD;
    inline static std::string GAME_SECRET;
    inline static std::string SERVER_KEY_SECRET;
    inline static std::string GAME_ID;
    inline static std::string ADS_GAME_ID;
    // The maker's web domain, sent as "app_id" to the content server.
    inline static std::string APP_ID;

    static constexpr const char* GAME_REQUEST_PATH = "api/v2/request";
    static constexpr const char* CONTENT_REQUEST_PATH = "api/v1/request";

    // Fills the deployment values and GPGSIds. A missing or empty game secret throws
    // engine::SettingsError: without it no save could be read or written. Values are never logged.
    static void LoadSettings(const engine::Settings& settings);
    // The save pass phrase alone, for tools that only read and write saves.
    static void LoadGameSecret(const engine::Settings& settings);

    // "https://" + host + "/" + path; a host that names its own scheme keeps it; empty for no host.
    static std::string Endpoint(const std::string& host, const std::string& path);
    // Whether an address is fit to carry credentials: https, or plain http to this machine only.
    static bool IsSafeEndpoint(const std::string& url);
    // The game server is used only with an address and a server key of 32, 48 or 64 hex digits;
    // otherwise every request is refused on the device and the game plays on its local save.
    static bool IsGameServerConfigured();
};

}  // namespace Tromlet
