#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"

namespace engine {

// The phrase lookup. Each language has one phrase table, <directory>/<Language>.json, named by the
// language's English name ("English.json"); see TextAsset for the file form.
//
// A component, so that the game can build it into a template and find it on the object. The
// tables are small and read on the calling thread, only by Rebuild and SetLanguage; until one of
// them has run every key reads empty.
class Localization : public Component {
public:
    using Listener = std::function<void()>;

    Localization();

    // Where the tables live; by default the "text" folder of the asset root.
    const std::string& Directory() const { return _directory; }
    void SetDirectory(std::string directory) { _directory = std::move(directory); }

    const std::string& CurrentLanguage() const { return _language; }
    // Switches to the language and reads its table. A language without a table, or a table that
    // does not read, keeps the current language and its phrases (with a warning or an error line).
    bool SetLanguage(const std::string& englishName);
    // Reads the current language's table again. On failure the phrases read before stay.
    bool Rebuild();
    // English names of the languages that have a table, in alphabetical order.
    std::vector<std::string> AvailableLanguages() const;

    // The phrase of the key in the current language; empty for a key the table lacks.
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const { return _phrases.count(key) > 0; }

    // Called after a switch of language or a rebuild, so that shown texts can be looked up again.
    int AddLanguageChangedListener(Listener listener);
    void RemoveLanguageChangedListener(int id);

private:
    std::string TablePath(const std::string& language) const;
    bool ReadTable(const std::string& language, PhraseMap& phrases) const;
    void NotifyLanguageChanged();

    std::string _directory;
    std::string _language = "English";
    PhraseMap _phrases;
    bool _built = false;
    std::map<int, Listener> _listeners;
    int _nextListenerId = 1;
};

}  // namespace engine
