#pragma once
#include <map>

namespace Tromlet {

// A dictionary of dictionaries: key1 → (key2 → value).
template <class T1, class T2, class T3>
class MultiKeyDictionary {
public:
    // The inner dictionary of key1, added empty when there is none.
    std::map<T2, T3>& operator[](const T1& key1) { return _entries[key1]; }

    // Whether key1 has an inner dictionary holding key2; adds nothing.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto inner = _entries.find(key1);
        return inner != _entries.end() && inner->second.count(key2) > 0;
    }

    size_t Count() const { return _entries.size(); }

private:
    std::map<T1, std::map<T2, T3>> _entries;
};

}  // namespace Tromlet
