/*
 * Reads asset files from disk and views their bytes as text. Failures come back as false with a
 * reason, so decoders and loaders can word their own errors.
 */
#include "engine/assets/AssetFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& failure) {
    bytes.clear();
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        failure = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        failure = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = "the file cannot be opened";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Bytes gathered before the read error are dropped, so no caller mistakes part of a file for
    // the whole.
    if (in.bad()) {
        bytes.clear();
        failure = "the file cannot be read";
        return false;
    }
    return true;
}

// The view points into bytes, so it must not outlive the vector or any change to it.
std::string_view BytesAsText(const std::vector<uint8_t>& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace engine
