#pragma once
// The UI's font: one system face that covers Chinese (found with fontconfig, "WenQuanYi Micro Hei"
// preferred, else any face with U+4E00), opened through SDL2_ttf once per pixel size, style and outline,
// and text layout (measuring, wrapping, best size) on top of it.
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// The face the UI uses, as fontconfig found it.
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
};

// Finds a face: the family asked for if it covers U+4E00, else the best face that does. Nothing when
// the system has none (`error` says why).
std::optional<FontFace> FindCjkFont(const std::string& preferredFamily, std::string* error = nullptr);

class FontLibrary {
  public:
    static constexpr const char* kPreferredFamily = "WenQuanYi Micro Hei";
    // Most open faces kept; the least recently used goes first.
    static constexpr size_t kMaxFonts = 32;

    // The process's library (SDL_ttf is process-wide).
    static FontLibrary& Instance();
    ~FontLibrary();

    // Uses this file instead of asking fontconfig (tests, tools). Closes the faces opened so far.
    void UseFontFile(const std::string& file, int index = 0);
    // Starts looking for the face and reading its file on a thread of its own, so that the first text
    // finds it ready; the first use waits for it. Does nothing once looked up or already started.
    void Prefetch();
    // Whether a face is available (looked up on first use; a failure is logged once).
    bool Available();
    const FontFace& Face();

    // The face at a pixel size (1..512), or nullptr when no font is available.
    TTF_Font* Get(int pixelSize, FontStyle style = FontStyle::Normal, int outline = 0);
    // Width and height in pixels of one line of UTF-8 text at a size (0, 0 without a font).
    Vec2 Measure(const std::string& utf8, int pixelSize, FontStyle style = FontStyle::Normal);
    // Recommended distance between baselines, and the height of one line, in pixels.
    int LineSkip(int pixelSize, FontStyle style = FontStyle::Normal);
    int LineHeight(int pixelSize, FontStyle style = FontStyle::Normal);
    // Whether the face has a glyph for the code point (false without a font).
    bool HasGlyph(uint32_t codepoint);

  private:
    // What finding the face and reading its file gave: the face and its bytes, or why there are none.
    struct Found {
        std::optional<FontFace> face;
        std::vector<char> data;
        std::string error;
    };
    static Found Find(const std::optional<FontFace>& given);

    FontLibrary();
    // Takes what Find gave (waiting for a prefetch) and opens one size to prove the file usable.
    bool Adopt(Found found);
    void CloseAll();

    struct Open {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    bool ttfStarted_ = false;
    bool looked_ = false;
    bool available_ = false;
    FontFace face_;
    std::vector<char> data_;  // the font file, shared by every size
    std::future<Found> prefetch_;
    std::map<std::tuple<int, int, int>, Open> fonts_;
    uint64_t clock_ = 0;
};

// ---- layout ----

struct TextSettings {
    int fontSize = 36;
    FontStyle style = FontStyle::Normal;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // The player's text size (1, 1.25, 1.5): the text grows up to this share of its size where its
    // box has room, never beyond the box.
    float scale = 1.0f;
    bool operator==(const TextSettings&) const = default;
};

struct TextLine {
    std::string text;
    float width = 0.0f;  // at the laid-out size, in reference units (= pixels of that size)
};

struct TextLayout {
    int fontSize = 0;          // the size used (best fit may pick a smaller one)
    float lineAdvance = 0.0f;  // baseline to baseline, with the line spacing
    float lineHeight = 0.0f;   // height of one line
    std::vector<TextLine> lines;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // all lines
};

// Splits UTF-8 text into lines no wider than maxWidth (when wrapping): at spaces between words, between
// Chinese characters (never before closing punctuation), and inside a word that is wider than the line.
// '\n' always breaks. Without wrapping only '\n' breaks. A paragraph never ends on a line of one
// character: the unit before it goes down too.
TextLayout LayoutTextAtSize(const std::string& text, int size, const TextSettings& settings, float maxWidth);
// The layout in a box: at the font size, or with best fit the largest size in minSize..maxSize whose
// lines fit the box (the smallest when none does). With a scale above 1 the size grows, up to scale
// times it, as far as the lines still fit the box (or, for a text that overflows it at its own size,
// take no more room than they did).
TextLayout LayoutText(const std::string& text, const TextSettings& settings, Vec2 box);
// Decodes UTF-8 into code points (invalid bytes read as U+FFFD).
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
