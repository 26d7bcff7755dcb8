// Writes the game's generated pictures and sounds into the asset folder:
//   asset_gen [ASSET_DIR]
// The output is the same on every run, so the committed files only change when this program does.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "tools/asset_gen/GamePictures.h"
#include "tools/asset_gen/Look.h"
#include "tools/asset_gen/Pictures.h"
#include "tools/asset_gen/Sounds.h"

namespace {

using asset_gen::kDisplayFont;  // the face the logo, the coin and all lettering are drawn in

// Missing parent folders are made first, since opening an ofstream creates none. If the open
// fails, the stream is already in a failed state, the write does nothing and the result is false.
bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The parent is taken from the complete path, so a name that contains a slash gets its subfolder
// too. The path is printed only after the save succeeded.
bool WritePicture(const std::filesystem::path& root, const std::string& name, const engine::Picture& picture) {
    std::filesystem::path path = root / "pictures" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    if (!engine::SavePng(picture, path.string())) return false;
    std::cout << path.string() << "\n";
    return true;
}

bool WriteSound(const std::filesystem::path& root, const std::string& name, const asset_gen::Samples& samples) {
    std::filesystem::path path = root / "sounds" / (name + ".wav");
    if (!WriteBytes(path, asset_gen::EncodeWav(samples))) return false;
    std::cout << path.string() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The first argument wins, and KV_ASSET_DIR serves when there is none.
    std::filesystem::path root = argc > 1 ? argv[1] : KV_ASSET_DIR;
    try {
        // The && chain stops at the first failure, so later pictures are not even drawn.
        bool ok = WritePicture(root, "SplashBackground", asset_gen::SplashBackground()) &&
                  WritePicture(root, "SplashLogo", asset_gen::SplashLogo(kDisplayFont)) &&
                  WritePicture(root, "Icon_TromletCoin", asset_gen::TromletCoin(kDisplayFont)) &&
                  WritePicture(root, "LoadingBall", asset_gen::LoadingBall());
        // The braced list compiles only while the three functions return the same type. Each
        // picture is drawn by make() just before it is written, and ok stands on the left so that
        // nothing more is drawn after a failure.
        for (const auto& group : {asset_gen::PitchPictures(), asset_gen::RoundPictures(), asset_gen::ScreenPictures()})
            for (const auto& picture : group) ok = ok && WritePicture(root, picture.name, picture.make());
        // The table holds functions, not samples, so a sound is synthesised only when its turn
        // comes. The text becomes the file name under sounds.
        const std::vector<std::pair<const char*, std::function<asset_gen::Samples()>>> sounds{
            {"MainBGM", asset_gen::MainBGM},     {"ClickButton", asset_gen::ClickButton},
            {"CloseButton", asset_gen::CloseButton}, {"GoalSound", asset_gen::GoalSound},
            {"DollarPopup", asset_gen::DollarPopup}, {"Shoot", asset_gen::Shoot},
            {"Dribble", asset_gen::Dribble},     {"HitCrossbar", asset_gen::HitCrossbar},
            {"GameOver", asset_gen::GameOver},   {"Play", asset_gen::Play},
            {"Countdown", asset_gen::Countdown}, {"KeeperSave", asset_gen::KeeperSave}};
        for (const auto& [name, make] : sounds) ok = ok && WriteSound(root, name, make());
        // The paths printed so far show how far the run got.
        if (!ok) {
            std::cerr << "asset_gen: a file could not be written under " << root.string() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        // create_directories reports failure by throwing, so an unusable folder ends here and not
        // in the ok check.
        std::cerr << "asset_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
