#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Picture.h"

namespace engine {

// A TrueType or OpenType face read from a file, opened at each pixel size (and boldness) it is
// asked for and kept open for the life of the process. Sizes are pixels of the em.
class Font {
public:
    // The face at path, shared by everyone who loads the same path; nullptr (logged with the
    // reason) when the file is missing or is not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The face labels use when they are given none.
    static std::shared_ptr<Font> Default();
    static const char* DefaultPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }

    // Advance width of one line of UTF-8 text.
    int Width(std::string_view text, int size, bool bold = false, bool italic = false);
    // Distance from one baseline to the next; the height of one rendered line; above the baseline.
    int LineSkip(int size);
    int LineHeight(int size);
    int Ascent(int size);

    // One line drawn white on transparent (colour comes from the tint when it is drawn); an empty
    // picture for empty text or text the face cannot draw.
    Picture Render(std::string_view text, int size, bool bold = false, bool italic = false);

private:
    struct Face;
    explicit Font(std::string path);
    Face* At(int size, bool bold = false, bool italic = false);

    std::string _path;
    std::map<int, std::unique_ptr<Face>> _faces;
    bool _broken = false;
    // Widths measured before, by face key and text: layouts and best fit measure the same words
    // over and over.
    std::unordered_map<std::string, int> _widths;
};

}  // namespace engine
