#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

enum class ParameterKind { Integer, Bool, Trigger };

const char* ParameterKindName(ParameterKind kind);

// The named values an animator's transitions test. Booleans and triggers are kept as 0 or 1; a
// trigger stays set until a transition that tests it is taken, or it is reset.
class AnimatorParameters {
public:
    // Throws std::invalid_argument for a name that is already declared.
    void Declare(std::string name, ParameterKind kind, int initial = 0);

    // nullptr when there is no parameter of that name and kind.
    int* Find(std::string_view name, ParameterKind kind);
    const int* Find(std::string_view name, ParameterKind kind) const;
    bool Has(std::string_view name) const { return _values.find(name) != _values.end(); }

private:
    struct Parameter {
        ParameterKind kind;
        int value;
    };
    std::map<std::string, Parameter, std::less<>> _values;
};

}  // namespace engine
