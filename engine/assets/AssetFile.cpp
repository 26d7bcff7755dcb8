#include "engine/assets/AssetFile.h"

#include <filesystem>
#include <cstdint>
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
    // Sized from the file, read in large blocks: growing the vector byte by byte costs time and
    // leaves up to twice the file's size allocated. The file may still change while it is read.
    std::uintmax_t expected = std::filesystem::file_size(path, error);
    bytes.resize(error ? 0 : static_cast<size_t>(expected));
    size_t got = 0;
    while (in) {
        if (got == bytes.size()) {
            if (in.peek() == std::char_traits<char>::eof()) break;
            bytes.resize(got + 64 * 1024);
        }
        in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(bytes.size() - got));
        got += static_cast<size_t>(in.gcount());
    }
    if (got != bytes.size()) {
        bytes.resize(got);
        bytes.shrink_to_fit();
    }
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
