#pragma once
// The engine's analytics service: custom events with named, typed parameters (integer, boolean, text).
// Events are recorded on the "engine" channel of the analytics records (AnalyticsRecorder.h).
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One parameter value. Integers, booleans and texts stay apart: "3" and 3 are different parameters.
class AnalyticsValue {
  public:
    // Exactly bool: a float or a pointer must not slip in as a boolean.
    template <class T>
    requires std::same_as<T, bool> AnalyticsValue(T v) : value_(v) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnalyticsValue(T v) : value_(static_cast<int64_t>(v)) {}
    AnalyticsValue(std::string v) : value_(std::move(v)) {}
    AnalyticsValue(const char* v) : value_(std::string(v)) {}
    AnalyticsValue(std::string_view v) : value_(std::string(v)) {}

    const std::variant<int64_t, bool, std::string>& Value() const { return value_; }
    nlohmann::ordered_json ToJson() const;

  private:
    std::variant<int64_t, bool, std::string> value_;
};

// In the order given; the recorded JSON object keeps that order.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsService {
  public:
    // Records a custom event; with no parameters the params column stays NULL.
    static void CustomEvent(std::string_view name, const AnalyticsParams& params = {});
};

}  // namespace engine
