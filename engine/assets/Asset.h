#pragma once
#include <string>

namespace engine {

// Something the loader hands out by address. Each kind of asset derives from it; callers check the
// type they expected with As<T>(), which answers nullptr for an asset of another type.
class Asset {
public:
    explicit Asset(std::string kind) : _kind(std::move(kind)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The catalogue kind it was decoded as: "data", "text", "template", "picture", ...
    const std::string& Kind() const { return _kind; }

    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }
    template <class T>
    bool Is() const {
        return As<T>() != nullptr;
    }

private:
    std::string _kind;
};

}  // namespace engine
