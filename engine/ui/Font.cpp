/*
 * Locates a font face that has Chinese characters, keeps its file in memory, opens it at the sizes
 * asked for and lays text out with the measured widths. Finding and reading the file touch no
 * library state, so they may run on another thread; the result is adopted by the caller that needs
 * it. Open faces read from that one buffer, so they are closed before it is replaced. Layout turns
 * UTF-8 into code points, groups them into units and fills lines unit by unit; the box layouts
 * repeat this in a binary search over sizes.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

// ---- finding the face ----

namespace {
constexpr FcChar32 kProbeIdeograph = 0x4E00;  // 一

// Copies the strings out, because they belong to the pattern and go when Match destroys it. A
// match without the probe character gives nothing: fontconfig returns its closest font, which need
// not cover what was asked for.
std::optional<FontFace> FaceOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) != FcResultMatch || !cs ||
        !FcCharSetHasChar(cs, kProbeIdeograph))
        return std::nullopt;
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        face.family = reinterpret_cast<const char*>(family);
    return face;
}

std::optional<FontFace> Match(FcConfig* config, FcPattern* pattern) {
    // fontconfig expects both substitutions, the configured rules and then the defaults, before a
    // pattern is matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::optional<FontFace> face;
    if (match) {
        face = FaceOf(match);
        FcPatternDestroy(match);
    }
    return face;
}
}  // namespace

// Searches by family name first, then by character coverage and language. The error pointer may be
// null and is written only when nothing is returned.
std::optional<FontFace> FindCjkFont(const std::string& preferredFamily, std::string* error) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        if (error) *error = "fontconfig cannot load its configuration";
        return std::nullopt;
    }
    std::optional<FontFace> face;
    if (!preferredFamily.empty()) {
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(preferredFamily.c_str()));
        face = Match(config, p);
        FcPatternDestroy(p);
        // fontconfig answers with a substitute for a family it does not have; only keep the real one.
        if (face && face->family != preferredFamily) face.reset();
    }
    if (!face) {
        FcPattern* p = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, kProbeIdeograph);
        FcPatternAddCharSet(p, FC_CHARSET, cs);
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        face = Match(config, p);
        FcCharSetDestroy(cs);
        FcPatternDestroy(p);
    }
    FcConfigDestroy(config);
    if (!face && error) *error = "no installed font covers Chinese characters (install fonts-wqy-microhei)";
    return face;
}

// ---- the library ----

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // Faces have to be closed while SDL_ttf is still running.
    CloseAll();
    if (ttfStarted_) TTF_Quit();
}

void FontLibrary::CloseAll() {
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
    fonts_.clear();
}

// Drops the current face even when the new file turns out unusable; Available then reports false
// without a search, since looked_ is set.
void FontLibrary::UseFontFile(const std::string& file, int index) {
    if (prefetch_.valid()) prefetch_.wait();  // its answer is not wanted any more
    prefetch_ = {};
    CloseAll();
    data_.clear();
    looked_ = true;
    face_ = FontFace{file, index, ""};
    available_ = Adopt(Find(face_));
}

// Logs nothing and uses no members, so Prefetch can run it on another thread; the error text
// travels back in Found for Adopt to log. A face with empty data means its file could not be read.
FontLibrary::Found FontLibrary::Find(const std::optional<FontFace>& given) {
    Found out;
    out.face = given ? given : FindCjkFont(kPreferredFamily, &out.error);
    if (!out.face) return out;
    // Read whole in one go: a CJK font is several megabytes, too many to take a character at a time.
    std::ifstream in(out.face->file, std::ios::binary | std::ios::ate);
    const std::streamoff bytes = in ? std::streamoff(in.tellg()) : std::streamoff(-1);
    // SDL_RWFromConstMem takes the length as an int, hence the upper limit. An empty or oversized
    // file is reported as unreadable.
    if (bytes > 0 && bytes < std::streamoff(INT32_MAX)) {
        out.data.resize(size_t(bytes));
        in.seekg(0);
        if (!in.read(out.data.data(), bytes)) out.data.clear();
    }
    if (out.data.empty()) out.error = "cannot read the UI font " + out.face->file;
    return out;
}

void FontLibrary::Prefetch() {
    if (looked_ || prefetch_.valid()) return;
    // The async policy starts the search at once; the default policy could put it off until the
    // result is asked for.
    prefetch_ = std::async(std::launch::async, [] { return Find(std::nullopt); });
}

bool FontLibrary::Available() {
    if (!looked_) {
        // Set before the search, so a failure is remembered and not searched for again on later
        // calls.
        looked_ = true;
        Found found = prefetch_.valid() ? prefetch_.get() : Find(std::nullopt);
        const bool fromFontconfig = found.face && found.face->family != "";
        available_ = Adopt(std::move(found));
        if (available_ && fromFontconfig) log::Info("UI font: " + face_.family + " (" + face_.file + ")");
    }
    return available_;
}

// Calls Available for its side effect, the first lookup. If that finds no face, the result is a
// default FontFace with an empty file name.
const FontFace& FontLibrary::Face() {
    Available();
    return face_;
}

// The open faces must be closed beforehand, because data_ is replaced. A file that cannot be read
// or opened is still recorded in face_, but data_ is left filled only on success.
bool FontLibrary::Adopt(Found found) {
    if (!found.face) {
        log::Error("UI texts cannot be drawn: " + found.error);
        return false;
    }
    face_ = *found.face;
    if (found.data.empty()) {
        log::Error(found.error);
        return false;
    }
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return false;
        }
        ttfStarted_ = true;
    }
    data_ = std::move(found.data);
    // Open one size now, so a file SDL_ttf cannot use is reported here rather than on every text.
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
    // The second argument hands the stream to SDL_ttf, which closes it with the face, or at once
    // when opening fails; nothing here frees rw.
    TTF_Font* probe = rw ? TTF_OpenFontIndexRW(rw, 1, 16, face_.index) : nullptr;
    if (!probe) {
        log::Error("cannot open the UI font " + face_.file + ": " + TTF_GetError());
        data_.clear();
        return false;
    }
    TTF_CloseFont(probe);
    return true;
}

// The library keeps ownership: a returned pointer can be closed by a later call that needs room
// for another face, or by UseFontFile, so fetch it again for each use rather than storing it.
TTF_Font* FontLibrary::Get(int pixelSize, FontStyle style, int outline) {
    if (!Available()) return nullptr;
    // Clamping before the key is built lets out-of-range requests share an entry: sizes 600 and
    // 512 both end up at 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    auto key = std::make_tuple(pixelSize, int(style), outline);
    ++clock_;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUse = clock_;
        return it->second.font;
    }
    // Makes room before opening, so the map stays within kMaxFonts. The clock rises with each
    // request, so the smallest lastUse marks the face unused for longest.
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face_.index) : nullptr;
    if (!font) {
        log::Error("cannot open the UI font at size " + std::to_string(pixelSize) + ": " + TTF_GetError());
        return nullptr;
    }
    int s = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, s);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = Open{font, clock_};
    return font;
}

// Empty text measures as no width by one line height. The faces used here have no outline, so an
// outline's extra width is not included.
Vec2 FontLibrary::Measure(const std::string& utf8, int pixelSize, FontStyle style) {
    if (utf8.empty()) return {0.0f, float(LineHeight(pixelSize, style))};
    TTF_Font* f = Get(pixelSize, style);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return {};
    return {float(w), float(h)};
}

int FontLibrary::LineSkip(int pixelSize, FontStyle style) {
    TTF_Font* f = Get(pixelSize, style);
    return f ? TTF_FontLineSkip(f) : 0;
}

int FontLibrary::LineHeight(int pixelSize, FontStyle style) {
    TTF_Font* f = Get(pixelSize, style);
    return f ? TTF_FontHeight(f) : 0;
}

bool FontLibrary::HasGlyph(uint32_t codepoint) {
    TTF_Font* f = Get(16);
    return f && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

// ---- layout ----

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes the lead byte announces; its remaining bits begin the code
        // point. For E8 BD A6, n is 2 and cp goes from 8 to 0x23D to 0x8F66.
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            n = 0;
            cp = c;
        } else if ((c >> 5) == 0x6) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            n = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte has to lie inside the string, or s[i + k] would run past the
        // end.
        bool ok = i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so text after a broken sequence is kept: E8 41 gives
            // U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

namespace {
// Inverse of DecodeUtf8 for one code point: the thresholds are where 7, 11 and 16 payload bits run
// out. U+4E00 takes the third branch and becomes E4 B8 80.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Scripts written without spaces between words: a line may break next to any of these.
bool IsIdeographic(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool IsClosingPunctuation(uint32_t c) {
    static const uint32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B,
                                        0xFF09, 0x300D, 0x300F, 0x3011, 0x2026, 0x201D, 0x2019, 0xFF5E,
                                        ',',    '.',    '!',    '?',    ':',    ';',    ')',    ']'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

std::string Encode(const std::vector<uint32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) AppendUtf8(s, cps[i]);
    return s;
}

// Works on bytes, which UTF-8 permits because a space or tab byte cannot be part of a longer
// sequence.
std::string TrimRightSpaces(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Units that stay on one line: a word with its trailing spaces, or one ideograph with the closing
// punctuation after it.
std::vector<std::pair<size_t, size_t>> Segments(const std::vector<uint32_t>& cps) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t i = 0;
    while (i < cps.size()) {
        size_t start = i;
        if (IsIdeographic(cps[i]) && !IsClosingPunctuation(cps[i])) {
            ++i;
        } else {
            // A word runs on through punctuation until a space or an ideograph: "ab.cd 车" yields
            // "ab.cd " and "车". Leading spaces form a unit of their own, as the word part is then
            // empty.
            while (i < cps.size() && !IsSpace(cps[i]) &&
                   !(IsIdeographic(cps[i]) && !IsClosingPunctuation(cps[i])))
                ++i;
        }
        while (i < cps.size() && IsClosingPunctuation(cps[i])) ++i;
        while (i < cps.size() && IsSpace(cps[i])) ++i;
        if (i == start) ++i;
        out.emplace_back(start, i);
    }
    return out;
}
}  // namespace

namespace {

// Characters of a line that are not spaces or closing punctuation.
size_t VisibleCount(const std::vector<uint32_t>& cps) {
    return size_t(std::count_if(cps.begin(), cps.end(),
                                [](uint32_t c) { return !IsSpace(c) && !IsClosingPunctuation(c); }));
}

// A paragraph whose last line would hold a single character ("车" + "斗。") takes the last unit of the
// line before it down with it, when both still fit: a lone character reads as a mistake.
template <class Width>
void AvoidOrphan(TextLayout& out, size_t firstLine, const Width& width, float maxWidth) {
    // firstLine keeps the lines of an earlier paragraph from being touched.
    if (out.lines.size() < firstLine + 2) return;
    TextLine& last = out.lines.back();
    TextLine& before = out.lines[out.lines.size() - 2];
    if (VisibleCount(DecodeUtf8(last.text)) != 1) return;
    std::vector<uint32_t> cps = DecodeUtf8(before.text);
    auto segments = Segments(cps);
    // With a single unit there, moving it would leave the line before empty.
    if (segments.size() < 2) return;
    auto [a, b] = segments.back();
    std::string moved = Encode(cps, a, b);
    if (VisibleCount(DecodeUtf8(moved)) == 0) return;
    std::string head = TrimRightSpaces(Encode(cps, 0, a));
    // Lines are kept without their trailing spaces: words of a spaced script get theirs back.
    std::vector<uint32_t> lastCps = DecodeUtf8(last.text);
    // Between two words a space was trimmed at the line's end, whereas ideographs join directly:
    // "big red" over "x" turns into "big" over "red x".
    bool spaced = !IsIdeographic(cps[b - 1]) && !lastCps.empty() && !IsIdeographic(lastCps.front());
    std::string tail = moved + (spaced ? " " : "") + last.text;
    float tailWidth = width(TrimRightSpaces(tail));
    if (tailWidth > maxWidth + 0.01f) return;
    before = TextLine{head, width(head)};
    last = TextLine{TrimRightSpaces(tail), tailWidth};
    // The moved unit may have come from the widest line, so the width is taken again over all
    // lines.
    out.width = 0.0f;
    for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
}

}  // namespace

// Fills greedily: a unit joins the current line while it fits, otherwise it starts the next.
// Without a font all widths are 0, so only '\n' splits the text.
TextLayout LayoutTextAtSize(const std::string& text, int size, const TextSettings& settings, float maxWidth) {
    FontLibrary& fonts = FontLibrary::Instance();
    TextLayout out;
    out.fontSize = size;
    out.lineHeight = float(fonts.LineHeight(size, settings.style));
    out.lineAdvance = float(fonts.LineSkip(size, settings.style)) * settings.lineSpacing;
    auto width = [&](const std::string& s) {
        return s.empty() ? 0.0f : fonts.Measure(s, size, settings.style).x;
    };
    auto push = [&](std::string line) {
        line = TrimRightSpaces(std::move(line));
        float w = width(line);
        out.width = std::max(out.width, w);
        out.lines.push_back(TextLine{std::move(line), w});
    };

    // Paragraphs by '\n'.
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        // The negated comparison makes a NaN width, like zero or a negative one, mean no wrapping.
        if (!settings.wrap || !(maxWidth > 0.0f)) {
            push(para);
        } else {
            const size_t firstLine = out.lines.size();
            std::vector<uint32_t> cps = DecodeUtf8(para);
            std::string line;
            bool any = false;
            for (auto [a, b] : Segments(cps)) {
                std::string seg = Encode(cps, a, b);
                std::string candidate = line + seg;
                // Trailing spaces are left out of the comparison, so a word that fits is not
                // pushed down by the space after it. The 0.01 absorbs float rounding.
                if (width(TrimRightSpaces(candidate)) <= maxWidth + 0.01f) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) {
                    push(line);
                    any = true;
                    line.clear();
                    // With the line now empty the unit is tried again; one wider than a whole line
                    // goes on to be cut.
                    if (width(TrimRightSpaces(seg)) <= maxWidth + 0.01f) {
                        line = seg;
                        continue;
                    }
                }
                // A unit wider than the line: break it between characters.
                for (size_t k = a; k < b; ++k) {
                    std::string one = Encode(cps, k, k + 1);
                    // An empty line takes a character even when that alone is too wide, so a very
                    // narrow box gets one character per line instead of empty lines.
                    if (!line.empty() && width(TrimRightSpaces(line + one)) > maxWidth + 0.01f) {
                        push(line);
                        any = true;
                        line.clear();
                    }
                    line += one;
                }
            }
            // An empty paragraph has no units but still adds one empty line, so a blank line in
            // the text keeps its height.
            if (!line.empty() || !any) push(line);
            AvoidOrphan(out, firstLine, width, maxWidth);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    size_t n = out.lines.size();
    // The first line counts with its height, the others with their advance: three lines of height
    // 40 and advance 44 make 40 + 2 * 44 = 128.
    out.height = n == 0 ? 0.0f : out.lineHeight + float(n - 1) * out.lineAdvance;
    return out;
}

namespace {
TextLayout LayoutAtOwnSize(const std::string& text, const TextSettings& settings, Vec2 box);
}

TextLayout LayoutText(const std::string& text, const TextSettings& settings, Vec2 box) {
    TextLayout own = LayoutAtOwnSize(text, settings, box);
    // Largest size allowed, rounded down: 20 at scale 1.25 gives 25. The small addition keeps a
    // product just under a whole number from losing a size.
    const int most = int(std::floor(float(own.fontSize) * settings.scale + 0.001f));
    if (!(settings.scale > 1.0f) || text.empty() || most <= own.fontSize) return own;
    // Larger, as far as the box allows: a text that overflows at its own size may take the room it
    // took then, and no more.
    const float roomW = std::max(box.x, own.width) + 0.01f, roomH = std::max(box.y, own.height) + 0.01f;
    auto fits = [&](const TextLayout& l) { return l.width <= roomW && l.height <= roomH; };
    int lo = own.fontSize, hi = most;
    TextLayout best = std::move(own);
    // best holds the layout at lo throughout. From 20 to 25 the first try is 23; if that fits, 24
    // comes next.
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        TextLayout l = LayoutTextAtSize(text, mid, settings, box.x);
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

namespace {
TextLayout LayoutAtOwnSize(const std::string& text, const TextSettings& settings, Vec2 box) {
    if (!settings.bestFit) return LayoutTextAtSize(text, settings.fontSize, settings, box.x);
    // Bounds given the wrong way round collapse to the smaller one: minimum 50 and maximum 40 both
    // become 40.
    int lo = std::max(1, std::min(settings.minSize, settings.maxSize));
    int hi = std::max(lo, settings.maxSize);
    auto fits = [&](const TextLayout& l) { return l.height <= box.y + 0.01f && l.width <= box.x + 0.01f; };
    // Fitting only gets harder as the size grows: search for the largest size that fits.
    TextLayout best = LayoutTextAtSize(text, lo, settings, box.x);
    if (!fits(best)) return best;
    while (lo < hi) {
        // Rounded up, because with hi equal to lo + 1 a midpoint rounded down would be lo again
        // and a fit would loop forever. For 10..40 the first try is 25.
        int mid = lo + (hi - lo + 1) / 2;
        TextLayout l = LayoutTextAtSize(text, mid, settings, box.x);
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
}  // namespace

}  // namespace engine
