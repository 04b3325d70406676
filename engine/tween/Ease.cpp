/*
 * Evaluates ease curves through tweeny and translates eases and loop types between enum values and
 * names. Each enum has one name table whose positions are the enum's values, so naming a value is
 * an index lookup and parsing a name is a search whose position is cast back. The JSON readers and
 * the error text use the same tables, so a new enumerator needs its name at the matching position,
 * and a new ease also needs a case in the evaluation switch.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include "engine/assets/Json.h"

namespace engine {

namespace {
// tweeny's easings interpolate between a start and an end; between 0 and 1 they give the fraction.
template <class E>
float Run(const E& easing, float t) {
    return easing.run(t, 0.0f, 1.0f);
}
}  // namespace

// Clamps the time first, then picks the curve. At t = 0.5, InQuad gives 0.25 and OutQuad gives
// 0.75.
float EaseValue(Ease ease, float t) {
    // The end points are exact for every curve (tweeny's Expo stops 2^-10 short of them).
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    // There is no default label, which lets compilers that check enum switches warn when an ease
    // has no case.
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Every enumerator returns inside the switch, so only a number cast from outside the enum,
    // such as Ease(99), gets here and is treated as linear.
    return t;
}

// The order must match the enum exactly: "OutQuad" sits at index 6, the value of Ease::OutQuad. A
// swapped or missing entry would silently rename eases in authored data. The function-local static
// is built on first use, so the table is ready even when called during another file's static
// initialisation.
const std::vector<std::string>& EaseNames() {
    static const std::vector<std::string> names = {
        "Unset",     "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
        "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
        "InQuint",   "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
        "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",
        "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};
    return names;
}

// A negative value becomes a huge size_t and fails the same bounds check as one that is too large.
// The returned pointer refers to the static table, so callers must not free it.
const char* EaseName(Ease ease) {
    size_t i = size_t(ease);
    return i < EaseNames().size() ? EaseNames()[i].c_str() : "?";
}

// Matching is exact, including case: "OutBack" is found at index 27, while "outback" gives
// nothing. "Unset" counts as a valid name.
std::optional<Ease> TryParseEase(std::string_view name) {
    const auto& names = EaseNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return Ease(i);
    return std::nullopt;
}

namespace {
// The separator is empty only before the first name, giving "Unset, Linear, InSine" and so on
// without a leading comma.
std::string KnownEases() {
    std::string list;
    for (const auto& n : EaseNames()) list += (list.empty() ? "" : ", ") + n;
    return list;
}
}  // namespace

UnknownEaseError::UnknownEaseError(const std::string& name)
    : std::invalid_argument("unknown ease \"" + name + "\" (known eases: " + KnownEases() + ")") {}

// The throwing form of TryParseEase, for callers that have no fallback for a wrong name.
Ease ParseEase(std::string_view name) {
    if (auto e = TryParseEase(name)) return *e;
    throw UnknownEaseError(std::string(name));
}

// ReadEnum works with plain integers, so the default goes in as its number and the result is cast
// back. This relies on table positions and enum values being the same.
Ease ReadEase(const JsonReader& r, const std::string& key, Ease def) {
    return Ease(ReadEnum(r, key, EaseNames(), int(def)));
}

// Same rule as for the ease names: Restart, Yoyo and Incremental must stay at 0, 1 and 2.
const std::vector<std::string>& LoopTypeNames() {
    static const std::vector<std::string> names = {"Restart", "Yoyo", "Incremental"};
    return names;
}

const char* LoopTypeName(LoopType type) {
    size_t i = size_t(type);
    return i < LoopTypeNames().size() ? LoopTypeNames()[i].c_str() : "?";
}

// An unknown name gives nothing, so the caller decides whether that is an error.
std::optional<LoopType> TryParseLoopType(std::string_view name) {
    const auto& names = LoopTypeNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return LoopType(i);
    return std::nullopt;
}

LoopType ReadLoopType(const JsonReader& r, const std::string& key, LoopType def) {
    return LoopType(ReadEnum(r, key, LoopTypeNames(), int(def)));
}

}  // namespace engine
