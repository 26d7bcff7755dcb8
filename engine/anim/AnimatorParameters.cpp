/*
 * Keeps integers, booleans and triggers in one name-keyed map, each stored as an int tagged with
 * its kind. Declare fills the map, and both Find overloads match name and kind before handing out
 * a pointer to the stored value, through which the non-const one lets callers write.
 */
#include "engine/anim/AnimatorParameters.h"

#include <stdexcept>

namespace engine {

const char* ParameterKindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Integer: return "integer";
        case ParameterKind::Bool: return "boolean";
        case ParameterKind::Trigger: return "trigger";
    }
    return "?";
}

void AnimatorParameters::Declare(std::string name, ParameterKind kind, int initial) {
    if (Has(name)) throw std::invalid_argument("animator parameter '" + name + "' is declared twice");
    // Boolean conditions compare for equality with 0 or 1, so an initial 5 must become 1 to match.
    if (kind != ParameterKind::Integer) initial = initial != 0 ? 1 : 0;
    _values.emplace(std::move(name), Parameter{kind, initial});
}

int* AnimatorParameters::Find(std::string_view name, ParameterKind kind) {
    auto it = _values.find(name);
    return it != _values.end() && it->second.kind == kind ? &it->second.value : nullptr;
}

const int* AnimatorParameters::Find(std::string_view name, ParameterKind kind) const {
    auto it = _values.find(name);
    return it != _values.end() && it->second.kind == kind ? &it->second.value : nullptr;
}

}  // namespace engine
