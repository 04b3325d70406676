#pragma once
// The standard ease curves (Penner's set, computed by tweeny), their names for authored data, and the
// loop kinds of tweens.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonReader;

// Numbered like the common tween libraries, so authored data may give an ease by name or by number.
// Unset means "the tween system's default" (OutQuad unless changed).
enum class Ease {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for time fraction t: exactly 0 at t <= 0 and exactly 1 at t >= 1 (Back and
// Elastic leave 0..1 in between). Unset evaluates as Linear here; tweens resolve it to their default.
float EaseValue(Ease ease, float t);

// "OutBack" for Ease::OutBack.
const char* EaseName(Ease ease);
// Every name, indexed by the enum's value (for ReadEnum and error messages).
const std::vector<std::string>& EaseNames();
std::optional<Ease> TryParseEase(std::string_view name);

// An ease name that is not one of EaseNames().
class UnknownEaseError : public std::invalid_argument {
  public:
    explicit UnknownEaseError(const std::string& name);
};
// The ease of that name; throws UnknownEaseError listing the known names.
Ease ParseEase(std::string_view name);
// Reads an ease member written by name ("OutBack") or by number; bad values are AssetErrors.
Ease ReadEase(const JsonReader& r, const std::string& key, Ease def);

// How a tween with several loops repeats: from the start again, back and forth, or each loop
// continuing from where the last one ended.
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
const char* LoopTypeName(LoopType type);
const std::vector<std::string>& LoopTypeNames();
std::optional<LoopType> TryParseLoopType(std::string_view name);
LoopType ReadLoopType(const JsonReader& r, const std::string& key, LoopType def);

}  // namespace engine
