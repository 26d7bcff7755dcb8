/*
 * Turns the bytes of a font entry into an asset that holds only the path of a face. Decode looks
 * at the first four bytes: a face keeps the path it came from, and anything else is parsed as a
 * descriptor whose system path is checked before it is kept. Font later opens whichever path was
 * stored.
 */
#include "game/framework/FontAsset.h"

#include <fstream>
#include <stdexcept>

#include "engine/assets/AssetFile.h"
#include "engine/json/Json.h"
#include "engine/ui/Font.h"

namespace Tromlet {
namespace {

// The first four bytes of TrueType, OpenType (CFF), old Apple TrueType and collection files.
bool LooksLikeFace(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    std::string tag(bytes.begin(), bytes.begin() + 4);
    // The length is given because this tag begins with a zero byte; without it the string would
    // end there and be empty.
    return tag == std::string("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf";
}

std::string SystemFacePath(const std::vector<uint8_t>& descriptor) {
    engine::JsonValue tree = engine::ParseJson(engine::BytesAsText(descriptor));
    if (!tree.is_object() || !tree.contains("system") || !tree["system"].is_string()) {
        throw std::runtime_error("a font descriptor needs a \"system\" path");
    }
    std::string face = tree["system"].get<std::string>();
    // The first bytes tell a face; the whole file is read by the font library when it is used.
    std::ifstream in(face, std::ios::binary);
    std::vector<uint8_t> head(4);
    // A file shorter than four bytes ends up here too, since read reports failure when it cannot
    // fill the buffer.
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
        std::string package = tree.contains("package") && tree["package"].is_string()
                                  ? " (it comes with the package " + tree["package"].get<std::string>() + ")"
                                  : "";
        throw std::runtime_error("the system font " + face + " cannot be read" + package);
    }
    if (!LooksLikeFace(head)) throw std::runtime_error("the system font " + face + " is not a font file");
    return face;
}

}  // namespace

std::shared_ptr<engine::Font> FontAsset::Font() const { return engine::Font::Load(_facePath); }

std::shared_ptr<engine::Asset> FontAsset::Decode(const std::string& path, std::vector<uint8_t> bytes) {
    if (LooksLikeFace(bytes)) return std::make_shared<FontAsset>(path);
    return std::make_shared<FontAsset>(SystemFacePath(bytes));
}

}  // namespace Tromlet
