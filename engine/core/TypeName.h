#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// The full name of a class with "." between namespaces, e.g. "Tromlet.Manager".
std::string DottedTypeName(const std::type_info& type);

template <class T>
std::string DottedTypeName() {
    return DottedTypeName(typeid(T));
}

}  // namespace engine
