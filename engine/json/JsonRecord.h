#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Json.h"
#include "engine/json/JsonValueCodec.h"

// Makes a plain struct a JSON record. Place it after the struct, in the struct's namespace, listing
// the members in the order they are to be written:
//
//     struct DeviceData { float BGM = 1; float SFX = 1; int Language = 10; ... };
//     KV_JSON_RECORD(DeviceData, BGM, SFX, Language, ServerToken, IsConsentData)
//
// Derived records list the base members they want written too, in the order wanted.
#define KV_JSON_RECORD(Type, ...)                                                 \
    template <class KvSelf, class KvVisitor>                                      \
        requires std::is_same_v<std::remove_const_t<KvSelf>, Type>                \
    void KvVisitJsonMembers(KvSelf& record, KvVisitor&& visit) {                  \
        (void)record;                                                             \
        (void)visit;                                                              \
        KV_JSON_FOR_EACH(KV_JSON_VISIT_MEMBER __VA_OPT__(, ) __VA_ARGS__)         \
    }

#define KV_JSON_VISIT_MEMBER(member) visit(#member, record.member);

// A preprocessor loop over up to 256 arguments.
#define KV_JSON_PARENS ()
#define KV_JSON_EXPAND(...) KV_JSON_EXPAND3(KV_JSON_EXPAND3(KV_JSON_EXPAND3(KV_JSON_EXPAND3(__VA_ARGS__))))
#define KV_JSON_EXPAND3(...) KV_JSON_EXPAND2(KV_JSON_EXPAND2(KV_JSON_EXPAND2(KV_JSON_EXPAND2(__VA_ARGS__))))
#define KV_JSON_EXPAND2(...) KV_JSON_EXPAND1(KV_JSON_EXPAND1(KV_JSON_EXPAND1(KV_JSON_EXPAND1(__VA_ARGS__))))
#define KV_JSON_EXPAND1(...) __VA_ARGS__
#define KV_JSON_FOR_EACH(macro, ...) __VA_OPT__(KV_JSON_EXPAND(KV_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define KV_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(KV_JSON_FOR_EACH_AGAIN KV_JSON_PARENS(macro, __VA_ARGS__))
#define KV_JSON_FOR_EACH_AGAIN() KV_JSON_FOR_EACH_STEP

namespace engine {

// Writes a record (or any supported value: numbers, strings, optionals, vectors, records, JsonValue)
// as a token tree. Without nulls, record members that hold no value are left out; null elements of
// arrays are still written, since leaving them out would shift the rest.
template <class T>
JsonValue ToJson(const T& value, bool includeNulls = true) {
    return json_detail::Write(value, includeNulls);
}

// Reads members by name into value. Missing members keep what value held, unknown members are
// ignored, null leaves a non-optional member as it was. A member of the wrong type throws
// JsonError naming it, and then value is left untouched.
template <class T>
void FromJson(const JsonValue& json, T& value) {
    T copy = value;
    json_detail::Read(json, copy, json_detail::JsonPath{});
    value = std::move(copy);
}

template <class T>
std::string RecordToText(const T& value, bool includeNulls = true) {
    return ToCompactText(ToJson(value, includeNulls));
}

// Reads into a value-initialised T, so members missing from the text keep T's defaults.
template <class T>
T RecordFromText(std::string_view text) {
    T value{};
    FromJson(ParseJson(text), value);
    return value;
}

}  // namespace engine
