/*
 * Provides vectors, colours and rectangles as plain data with public fields, and the arithmetic on
 * them. Vec2 carries most of the maths, and Vec3 converts to and from it. Interpolation does not
 * clamp t, so a caller that must stay between the end points has to clamp it first.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, so vectors that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when comparing against a squared limit: (3, 4) gives 25, where Length
    // gives 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // Near zero length there is no usable direction, so the result is the zero vector, not a
        // unit one.
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Rotates by the given angle in degrees, counter-clockwise.
    Vec2 Rotated(float degrees) const {
        // With y up, (1, 0) turned by 90 gives about (0, 1); where y points down the same turn
        // looks clockwise.
        float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr bool operator==(const Vec3&) const = default;
};

// RGBA colour with float channels in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Tints channel by channel, alpha included; white leaves the other colour unchanged.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Parses "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); nothing for anything else.
    static std::optional<Color> Parse(const std::string& text);
    // "#RRGGBBAA"
    std::string ToHex() const;
};

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom (world) or top (screen), as the user of the rect defines
    float w = 0.0f;
    float h = 0.0f;
    // Edges count as inside, so a point on the border of two touching rects is in both. A negative
    // w or h contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

inline float Clamp(float v, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
