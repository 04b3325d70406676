#include "game/settings/EndlessLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Random.h"

namespace pellorin {

bool IsLastCity(const CitySetting& cities, int32_t city) {
    return !cities.cities.empty() && city == int32_t(cities.cities.size()) - 1;
}

int32_t AuthoredLevelCount(const CitySetting& cities, int32_t city) {
    if (city < 0 || size_t(city) >= cities.cities.size()) return 0;
    const auto& levels = cities.cities[size_t(city)].levelSetting;
    return levels ? int32_t(levels->levels.size()) : 0;
}

int32_t LevelNumber(const CitySetting& cities, int32_t city, int32_t index) {
    int64_t before = 0;
    for (int32_t c = 0; c < city && size_t(c) < cities.cities.size(); ++c) before += AuthoredLevelCount(cities, c);
    return int32_t(std::clamp<int64_t>(before + int64_t(index) + 1, INT32_MIN, INT32_MAX));
}

int32_t LastLevelIndex(const CitySetting& cities, int32_t city) {
    if (city < 0 || size_t(city) >= cities.cities.size()) return -1;
    const int32_t authoredLast = AuthoredLevelCount(cities, city) - 1;
    if (!IsLastCity(cities, city) || authoredLast < 0) return authoredLast;
    return std::max(authoredLast, kMaxLevelNumber - LevelNumber(cities, city, 0));
}

bool IsGeneratedLevel(const CitySetting& cities, int32_t city, int32_t index) {
    return IsLastCity(cities, city) && index >= AuthoredLevelCount(cities, city) &&
           index <= LastLevelIndex(cities, city);
}

std::optional<LevelData> CityLevel(const CitySetting& cities, int32_t city, int32_t index) {
    if (index < 0 || index > LastLevelIndex(cities, city)) return std::nullopt;
    if (index < AuthoredLevelCount(cities, city)) return cities.cities[size_t(city)].levelSetting->levels[size_t(index)];
    return GenerateLevel(cities, index);
}

namespace {

// Values in thousandths (of a second, of a factor) so that every rule below is integer arithmetic.
int64_t ToMilli(float v) {
    return std::llround(double(v) * 1000.0);
}
float FromMilli(int64_t m) {
    return float(double(m) / 1000.0);
}

// The splitmix64 finaliser: neighbouring level numbers get unrelated seeds.
uint64_t SeedOf(int32_t number) {
    uint64_t z = uint64_t(uint32_t(number)) + 0x9E3779B97F4A7C15ull * 37u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The level's own random choices: the generator's raw 64-bit outputs (a sequence the standard fixes)
// reduced by a remainder, never a std distribution, whose results differ between libraries.
class LevelDice {
  public:
    explicit LevelDice(int32_t number) : random_(SeedOf(number)) {}
    // An integer in [lo, hi].
    int64_t Between(int64_t lo, int64_t hi) {
        const uint64_t draw = random_.Generator()();
        if (hi <= lo) return lo;
        return lo + int64_t(draw % (uint64_t(hi - lo) + 1u));
    }

  private:
    engine::Random random_;
};

struct Key {
    int64_t time;   // ms
    int64_t value;  // thousandths
};

std::vector<Key> KeysOf(const engine::AnimationCurve& curve) {
    std::vector<Key> keys;
    for (const engine::Keyframe& k : curve.Keys()) keys.push_back({ToMilli(k.time), ToMilli(k.value)});
    return keys;
}

// A rush: the spawn curve dips and comes back up (keys a..b hold the lowest value, the keys on either
// side are higher).
struct Rush {
    size_t first = 0, last = 0;  // the keys that hold the dip
    int64_t rampIn = 0, hold = 0, rampOut = 0, depth = 0;
};

std::optional<Rush> FindRush(const std::vector<Key>& keys) {
    std::optional<Rush> found;
    for (size_t a = 1; a + 1 < keys.size(); ++a) {
        size_t b = a;
        while (b + 2 < keys.size() && keys[b + 1].value == keys[a].value) ++b;
        if (keys[a - 1].value > keys[a].value && keys[b + 1].value > keys[a].value) {
            found = Rush{a, b, keys[a].time - keys[a - 1].time, keys[b].time - keys[a].time,
                         keys[b + 1].time - keys[b].time, keys[a].value};
        }
        a = b;
    }
    return found;
}

// The curve's value at t, straight between its keys (only where a rush is cut in).
int64_t ValueAt(const std::vector<Key>& keys, int64_t t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (b.time == a.time) return b.value;
            return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
        }
    return keys.back().value;
}

bool IsCurve(const engine::MinMaxCurve& c) {
    return c.mode == engine::MinMaxCurveMode::Curve || c.mode == engine::MinMaxCurveMode::TwoCurves;
}

// The growth measured over the trend window, continued for the level's steps.
class Growth {
  public:
    Growth(int64_t pace, int64_t steps) : pace_(pace), steps_(steps) {}
    // How much a value that went from `from` to `to` over `span` levels has grown `steps` levels on.
    int64_t Of(int64_t from, int64_t to, int64_t span) const {
        if (span <= 0) return 0;
        return (to - from) * pace_ * steps_ / (span * 1000);
    }
    int64_t Up(int64_t from, int64_t to, int64_t span) const { return std::max<int64_t>(0, Of(from, to, span)); }
    int64_t Down(int64_t from, int64_t to, int64_t span) const { return std::min<int64_t>(0, Of(from, to, span)); }

  private:
    int64_t pace_, steps_;
};

// Where an entry of the last level (an item or an ability type) stood at the start of the trend
// window: the earliest level of the window that has it, and how many levels before the last that is.
template <class Entry, class ListOf>
std::pair<const Entry*, int64_t> TrendStart(const std::vector<LevelData>& levels, size_t windowStart,
                                            const Entry& e, ListOf listOf) {
    const size_t last = levels.size() - 1;
    for (size_t l = windowStart; l < last; ++l)
        for (const Entry& other : listOf(levels[l]))
            if (other.type == e.type) return {&other, int64_t(last - l)};
    return {nullptr, 0};
}

int32_t Spread(int32_t weight, LevelDice& dice, int64_t variation) {
    if (weight <= 0) return weight;
    const int64_t spread = dice.Between(-variation, variation);
    return int32_t(std::max<int64_t>(1, (int64_t(weight) * (1000 + spread) + 500) / 1000));
}

}  // namespace

LevelData GenerateLevel(const CitySetting& cities, int32_t index) {
    if (cities.cities.empty() || AuthoredLevelCount(cities, int32_t(cities.cities.size()) - 1) < 1) {
        // Nothing to grow from (the settings never allow it): a plain level of that index.
        LevelData plain;
        plain.id = index;
        plain.Items.push_back(ItemData{});
        return plain;
    }
    const int32_t cityId = int32_t(cities.cities.size()) - 1;
    const std::vector<LevelData>& authored = cities.cities.back().levelSetting->levels;
    const EndlessLevelSetting& E = cities.endless;
    const int32_t n = int32_t(authored.size());
    const int32_t number = LevelNumber(cities, cityId, index);
    const LevelData& last = authored.back();
    const int64_t window = std::clamp<int64_t>(E.trendLevels, 0, n - 1);
    const size_t windowStart = size_t(n - 1 - window);
    const LevelData& first = authored[windowStart];
    const Growth grow(ToMilli(E.pace), std::clamp<int64_t>(int64_t(index) - n + 1, 0, E.growthLevels));
    LevelDice dice(number);
    const int64_t variation = ToMilli(E.variation);

    LevelData L;
    L.id = index;
    L.name = "第" + std::to_string(number) + "关";

    // The clock grows up to its cap (an authored level longer than the cap keeps its length).
    const int64_t time = std::min<int64_t>(last.TotalTime + grow.Up(first.TotalTime, last.TotalTime, window),
                                           std::max(E.maxTotalTime, last.TotalTime));
    L.TotalTime = int32_t(time);

    // Damage grows up to its cap; the score factors grow with it, so the risk pays.
    const int64_t damage = ToMilli(last.multiplier) + grow.Up(ToMilli(first.multiplier), ToMilli(last.multiplier), window);
    L.multiplier = FromMilli(std::min(damage, std::max(ToMilli(E.maxMultiplier), ToMilli(last.multiplier))));
    L.bonusMultiplier = FromMilli(ToMilli(last.bonusMultiplier) +
                                  grow.Up(ToMilli(first.bonusMultiplier), ToMilli(last.bonusMultiplier), window));
    L.comboMultiple = FromMilli(ToMilli(last.comboMultiple) +
                                grow.Up(ToMilli(first.comboMultiple), ToMilli(last.comboMultiple), window));
    L.sourceMultiplier = last.sourceMultiplier;

    // The spawn pace: the interval only shrinks (down to its floor), the chance only rises.
    const int64_t lastInterval = ToMilli(last.Interval);
    const int64_t interval = lastInterval + grow.Down(ToMilli(first.Interval), lastInterval, window);
    L.Interval = FromMilli(std::max<int64_t>({interval, std::min(ToMilli(E.minInterval), lastInterval), 1}));
    L.Probability = FromMilli(std::min<int64_t>(
        1000, ToMilli(last.Probability) + grow.Up(ToMilli(first.Probability), ToMilli(last.Probability), window)));
    L.RescueInterval = last.RescueInterval;
    L.RescueProbability = last.RescueProbability;
    // The danger warning starts as far into the level as it did in the last one.
    L.DangerousTime = FromMilli(ToMilli(last.DangerousTime) * time / last.TotalTime);

    // The waves: the last level's spawn curve stretched over the new clock and lowered as the curves
    // of the window fell (down to the floor), with a rush in as many levels as the city had them.
    L.intervalCurve = last.intervalCurve;
    int64_t rushRoll = dice.Between(0, 999);
    int64_t rushAt = dice.Between(550, 800);
    if (IsCurve(last.intervalCurve)) {
        std::vector<Key> keys = KeysOf(last.intervalCurve.curveMax);
        if (auto own = FindRush(keys)) keys.erase(keys.begin() + ptrdiff_t(own->first), keys.begin() + ptrdiff_t(own->last) + 1);
        // The window's earliest spawn curve and how far its end value was from the last one's.
        int64_t fallFrom = 0, fallSpan = 0;
        for (size_t l = windowStart; l + 1 < authored.size(); ++l)
            if (IsCurve(authored[l].intervalCurve) && !authored[l].intervalCurve.curveMax.Empty()) {
                fallFrom = ToMilli(authored[l].intervalCurve.curveMax.Keys().back().value);
                fallSpan = int64_t(authored.size() - 1 - l);
                break;
            }
        const int64_t fall =
            keys.empty() ? 0 : grow.Down(fallFrom, KeysOf(last.intervalCurve.curveMax).back().value, fallSpan);
        const int64_t floor = ToMilli(E.minIntervalFactor);
        for (Key& k : keys) {
            k.time = k.time * time / last.TotalTime;
            k.value = std::max(k.value + fall, std::min(floor, k.value));
        }
        // The deepest-lying rush of the city's latest level that has one, and how many levels had one.
        std::optional<Rush> rush;
        int64_t rushLevels = 0;
        for (const LevelData& level : authored)
            if (IsCurve(level.intervalCurve))
                if (auto r = FindRush(KeysOf(level.intervalCurve.curveMax))) {
                    rush = r;
                    ++rushLevels;
                }
        if (rush && rushRoll < 1000 * rushLevels / n && !keys.empty()) {
            const int64_t length = rush->rampIn + rush->hold + rush->rampOut;
            const int64_t start = std::min(time * rushAt / 100 * 100, time * 1000 - length - 1000);
            if (start > keys.front().time) {
                const int64_t end = start + length;
                const int64_t before = ValueAt(keys, start), after = ValueAt(keys, end);
                std::erase_if(keys, [&](const Key& k) { return k.time >= start && k.time <= end; });
                for (Key k : {Key{start, before}, Key{start + rush->rampIn, rush->depth},
                              Key{start + rush->rampIn + rush->hold, rush->depth}, Key{end, after}})
                    keys.push_back(k);
                std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
            }
        }
        std::vector<std::pair<float, float>> points;
        for (const Key& k : keys) points.emplace_back(FromMilli(k.time), FromMilli(k.value));
        L.intervalCurve.curveMax = engine::AnimationCurve::Smooth(points);
    }

    // The animals come closer together and the heavier ones more often, as they did over the window;
    // the props keep their spacing. Every weight gets the level's own spread.
    for (const ItemData& e : last.Items) {
        ItemData item = e;
        if (IsEnemyType(e.type)) {
            auto [from, span] = TrendStart(authored, windowStart, e, [](const LevelData& l) -> const auto& { return l.Items; });
            if (from) {
                const int64_t spacing = ToMilli(e.interval);
                item.interval = FromMilli(std::max(spacing / 2, spacing + grow.Down(ToMilli(from->interval), spacing, span)));
                if (e.Weight > 0)
                    item.Weight = int32_t(std::clamp<int64_t>(e.Weight + grow.Of(int64_t(from->Weight) * 1000, int64_t(e.Weight) * 1000, span) / 1000,
                                                              std::max(1, e.Weight / 2), int64_t(e.Weight) * 2));
            }
        }
        item.Weight = Spread(item.Weight, dice, variation);
        L.Items.push_back(item);
    }
    for (const AbilityData& a : last.abilitys) {
        AbilityData ability = a;
        auto [from, span] = TrendStart(authored, windowStart, a, [](const LevelData& l) -> const auto& { return l.abilitys; });
        if (from) {
            const int64_t spacing = ToMilli(a.interval);
            ability.interval = FromMilli(std::max(spacing / 2, spacing + grow.Down(ToMilli(from->interval), spacing, span)));
        }
        ability.Weight = Spread(ability.Weight, dice, variation);
        L.abilitys.push_back(ability);
    }
    return L;
}

EndlessLevelSetting ReadEndlessLevelSetting(const engine::JsonReader& r) {
    EndlessLevelSetting s;
    s.trendLevels = ReadIntIn(r, "trendLevels", 1, 1000, s.trendLevels);
    s.pace = ReadFloatIn(r, "pace", 0.0f, 1.0f, s.pace);
    s.growthLevels = ReadIntIn(r, "growthLevels", 0, kMaxLevelNumber, s.growthLevels);
    s.maxTotalTime = ReadIntIn(r, "maxTotalTime", 1, kMaxLevelSeconds, s.maxTotalTime);
    s.maxMultiplier = ReadFloatIn(r, "maxMultiplier", 0.0f, 1000.0f, s.maxMultiplier);
    s.minInterval = ReadPositiveAtMost(r, "minInterval", kMaxSeconds, s.minInterval);
    s.minIntervalFactor = ReadPositiveAtMost(r, "minIntervalFactor", 10.0f, s.minIntervalFactor);
    s.variation = ReadFloatIn(r, "variation", 0.0f, 0.5f, s.variation);
    return s;
}

namespace {

// What an authored level must hold, for a generated one; empty when it does.
std::string FaultOf(const LevelData& L) {
    if (L.TotalTime < 1 || L.TotalTime > kMaxLevelSeconds) return "its clock is " + std::to_string(L.TotalTime) + " s";
    if (!(L.Interval > 0.0f) || L.Interval > kMaxSeconds) return "its spawn interval is not above 0";
    if (!(L.Probability >= 0.0f && L.Probability <= 1.0f)) return "its spawn chance is outside 0 to 1";
    if (!(L.sourceMultiplier > 0.0f)) return "its gold factor is not above 0";
    if (L.Items.empty()) return "it throws nothing";
    const engine::MinMaxCurve& c = L.intervalCurve;
    if (IsCurve(c)) {
        if (!(c.curveMultiplier > 0.0f)) return "its spawn curve's multiplier is not above 0";
        for (const engine::Keyframe& k : c.curveMax.Keys())
            if (!(k.value > 0.0f)) return "its spawn curve falls to 0 or below";
    } else if (!(c.constantMax > 0.0f)) {
        return "its spawn interval factor is not above 0";
    }
    bool throws = false;
    for (const ItemData& item : L.Items) throws = throws || item.Weight > 0;
    if (!throws) return "every item it throws has weight 0";
    return {};
}

}  // namespace

std::string CheckGeneratedLevels(const CitySetting& cities) {
    if (cities.cities.empty()) return {};
    const int32_t city = int32_t(cities.cities.size()) - 1;
    const int32_t n = AuthoredLevelCount(cities, city);
    const int32_t lastIndex = LastLevelIndex(cities, city);
    if (n < 1 || lastIndex < n) return {};
    const int64_t growth = cities.endless.growthLevels;
    std::vector<int64_t> indexes = {n, n + 1, n + 2, n + growth - 1, n + growth, n + growth + 37, lastIndex};
    for (int64_t index : indexes) {
        if (index < n || index > lastIndex) continue;
        const LevelData level = GenerateLevel(cities, int32_t(index));
        if (std::string fault = FaultOf(level); !fault.empty())
            return "generated level " + std::to_string(LevelNumber(cities, city, int32_t(index))) + ": " + fault;
    }
    return {};
}

}  // namespace pellorin
