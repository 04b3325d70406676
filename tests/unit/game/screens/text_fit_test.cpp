// Every text written in a screen template fits its box in both languages: English texts run longer
// than the Chinese ones, so a label without room to spare needs best fit or wrapping.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Translation.h"
#include "game/screens/common/ScreenCommon.h"
#include "game/screens/menus/MainPanel.h"

namespace pellorin::testing {
namespace {

using Json = nlohmann::ordered_json;
const std::filesystem::path kAssets = PELLORIN_DEFAULT_ASSETS;
const std::filesystem::path kLocaleDir = PELLORIN_TEST_LOCALE_DIR;

engine::Vec2 ReadVec(const Json& c, const char* key, engine::Vec2 fallback) {
    if (!c.contains(key)) return fallback;
    return {c[key][0].get<float>(), c[key][1].get<float>()};
}

struct Misfit {
    std::string where, text;
    float width, height;
    engine::Vec2 box;
};

size_t VisibleCharacters(const std::string& line) {
    static const std::u32string kPunctuation = U" \u3000。，！？、：；…,.!?:;)]」』】”’～";
    size_t n = 0;
    for (uint32_t c : engine::DecodeUtf8(line))
        if (kPunctuation.find(char32_t(c)) == std::u32string::npos) ++n;
    return n;
}

// The texts a screen sets while it runs, by object name (the template leaves them empty).
using RunTimeTexts = std::map<std::string, std::vector<std::string>>;

// Walks a template: each object's rectangle from its parent's (anchors and size delta), and the
// layout of its text (and of the texts set at run time) at that size.

// The player's text size the walk lays the texts out at.
float walkTextScale = 1.0f;

void Walk(const Json& node, engine::Vec2 parent, const std::string& path, const RunTimeTexts& runTime,
          std::vector<Misfit>& out) {
    engine::Vec2 size = parent;
    const Json* text = nullptr;
    bool fitted = false;  // a content size fitter sizes the box to the text
    static const Json kNone = Json::array();
    const Json& components = node.contains("components") ? node["components"] : kNone;
    const Json& children = node.contains("children") ? node["children"] : kNone;
    for (const Json& c : components) {
        const std::string type = c.value("type", "");
        if (type == "RectTransform") {
            engine::Vec2 amin = ReadVec(c, "anchorMin", {0.5f, 0.5f}), amax = ReadVec(c, "anchorMax", {0.5f, 0.5f});
            engine::Vec2 delta = ReadVec(c, "sizeDelta", {100, 100});
            size = {(amax.x - amin.x) * parent.x + delta.x, (amax.y - amin.y) * parent.y + delta.y};
        } else if (type == "UiText") {
            text = &c;
        } else if (type == "ContentSizeFitter") {
            fitted = true;
        }
    }
    const std::string where = path + "/" + node.value("name", "?");
    std::vector<std::string> shownTexts;
    if (text && text->contains("text")) shownTexts.push_back(engine::Tr(text->value("text", "")));
    if (auto it = runTime.find(node.value("name", "")); text && it != runTime.end())
        shownTexts.insert(shownTexts.end(), it->second.begin(), it->second.end());
    for (const std::string& shown : shownTexts) {
        if (!text || fitted) break;
        engine::TextSettings s;
        s.fontSize = text->value("fontSize", s.fontSize);
        const std::string style = text->value("fontStyle", "Normal");
        s.style = style == "Bold" ? engine::FontStyle::Bold : engine::FontStyle::Normal;
        s.wrap = text->value("wrap", s.wrap);
        s.lineSpacing = text->value("lineSpacing", s.lineSpacing);
        s.bestFit = text->value("bestFit", s.bestFit);
        s.minSize = text->value("minSize", s.minSize);
        s.maxSize = text->value("maxSize", s.maxSize);
        s.scale = walkTextScale;
        engine::TextLayout l = engine::LayoutText(shown, s, size);
        const bool tooWide = l.width > size.x + 2.0f;
        const bool tooTall = l.height > size.y * 1.15f + 2.0f;
        if (!shown.empty() && (tooWide || tooTall)) out.push_back({where, shown, l.width, l.height, size});
        // A wrapped text with a line of one character ("车" + "斗。") reads as a mistake.
        if (l.lines.size() > 1)
            for (const engine::TextLine& line : l.lines)
                if (VisibleCharacters(line.text) == 1) {
                    out.push_back({where + " (a line of one character: \"" + line.text + "\")", shown, l.width,
                                   l.height, size});
                    break;
                }
    }
    for (const Json& ch : children) Walk(ch, size, where, runTime, out);
}

// The longest texts screens set at run time, in the current language: level numbers run to two digits.
std::map<std::string, RunTimeTexts> RunTimeTextsByTemplate() {
    const auto level = [](const char* format) {
        return screens::FormatText(engine::Tr(format), {"88"});
    };
    return {
        {"MainPanel.json", {{"TxtWeaponLock", {level(MainPanel::kNoWeaponFormat)}}}},
    };
}

std::vector<Misfit> MisfitsIn(engine::Language lang, float textScale = 1.0f) {
    EXPECT_EQ(engine::SetLanguage(lang, kLocaleDir), "");
    std::vector<Misfit> out;
    walkTextScale = textScale;
    const auto runTime = RunTimeTextsByTemplate();
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "templates" / "ui")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string file = entry.path().filename().string();
        const auto texts = runTime.find(file);
        Walk(Json::parse(in), {1080, 1920}, file, texts != runTime.end() ? texts->second : RunTimeTexts{}, out);
    }
    engine::SetLanguage(engine::Language::Chinese, kLocaleDir);
    return out;
}

std::string Describe(const std::vector<Misfit>& misfits) {
    std::ostringstream o;
    for (const Misfit& m : misfits)
        o << "\n  " << m.where << ": \"" << m.text << "\" needs " << m.width << " x " << m.height << " in "
          << m.box.x << " x " << m.box.y;
    return o.str();
}

// At each of the player's text sizes: a larger text grows only where its box has room.
TEST(TemplateTexts, FitTheirBoxesInChineseAndInEnglishAtEveryTextSize) {
    if (!engine::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
    for (float scale : {1.0f, 1.25f, 1.5f})
        for (engine::Language lang : {engine::Language::Chinese, engine::Language::English}) {
            const auto misfits = MisfitsIn(lang, scale);
            EXPECT_TRUE(misfits.empty()) << engine::LanguageCode(lang) << " at " << scale * 100 << " %:"
                                         << Describe(misfits);
        }
    walkTextScale = 1.0f;
}

// A text box of a template: its layout settings and its size.
struct Box {
    engine::TextSettings settings;
    engine::Vec2 size;
};

bool FindBox(const Json& node, engine::Vec2 parent, const std::string& name, Box& out) {
    engine::Vec2 size = parent;
    static const Json kNone = Json::array();
    const Json& components = node.contains("components") ? node["components"] : kNone;
    const Json* text = nullptr;
    for (const Json& c : components) {
        const std::string type = c.value("type", "");
        if (type == "RectTransform") {
            engine::Vec2 amin = ReadVec(c, "anchorMin", {0.5f, 0.5f}), amax = ReadVec(c, "anchorMax", {0.5f, 0.5f});
            engine::Vec2 delta = ReadVec(c, "sizeDelta", {100, 100});
            size = {(amax.x - amin.x) * parent.x + delta.x, (amax.y - amin.y) * parent.y + delta.y};
        } else if (type == "UiText") {
            text = &c;
        }
    }
    if (text && node.value("name", "") == name) {
        engine::TextSettings& s = out.settings;
        s.fontSize = text->value("fontSize", s.fontSize);
        s.style = text->value("fontStyle", "Normal") == "Bold" ? engine::FontStyle::Bold : engine::FontStyle::Normal;
        s.wrap = text->value("wrap", s.wrap);
        s.lineSpacing = text->value("lineSpacing", s.lineSpacing);
        s.bestFit = text->value("bestFit", s.bestFit);
        s.minSize = text->value("minSize", s.minSize);
        s.maxSize = text->value("maxSize", s.maxSize);
        out.size = size;
        return true;
    }
    if (node.contains("children"))
        for (const Json& ch : node["children"])
            if (FindBox(ch, size, name, out)) return true;
    return false;
}

// The texts the screens write at run time, at their longest likely values, in the boxes they go to, at
// every text size.
TEST(RuntimeTexts, FitTheirBoxesInChineseAndInEnglish) {
    if (!engine::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
    struct Case {
        const char* file;
        const char* box;
        std::string format;  // the source text, translated before {0} and {1} are filled
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"TruckPanel.json", "TxtCapacityGain", "容量 {0} → {1}", {"170", "200"}},
        {"WeaponPanel.json", "TxtSizeGain", "尺寸 {0}% → {1}%", {"153", "160"}},
        {"WeaponPanel.json", "TxtDurationGain", "时长 {0}秒 → {1}秒", {"15.1", "16"}},
        {"WeaponPanel.json", "TxtWeaponName", "拍子", {}},
        {"WeaponPanel.json", "TxtWeaponDesc", "划过屏幕，切开路上的敌人", {}},
        {"WeaponPanel.json", "TxtWeaponDesc", "跟着手指移动，拍飞碰到的敌人", {}},
        {"WeaponPanel.json", "TxtWeaponDesc", "跟着手指移动，落进篮子的都算送达", {}},
        {"RadioPanel.json", "TxtProposalReward", "获得{0}小时离线收益：{1}金币！", {"2", "999.9K"}},
        {"SetUpPanel.json", "TxtMusicValue", "100%", {}},
    };
    for (float scale : {1.0f, 1.25f, 1.5f})
    for (engine::Language lang : {engine::Language::Chinese, engine::Language::English}) {
        ASSERT_EQ(engine::SetLanguage(lang, kLocaleDir), "");
        for (const Case& c : cases) {
            std::ifstream in(kAssets / "templates" / "ui" / c.file);
            Box box;
            ASSERT_TRUE(FindBox(Json::parse(in), {1080, 1920}, c.box, box)) << c.file << " " << c.box;
            std::string shown = engine::Tr(c.format);
            for (size_t i = 0; i < c.args.size(); ++i) {
                const std::string key = "{" + std::to_string(i) + "}";
                shown.replace(shown.find(key), key.size(), c.args[i]);
            }
            box.settings.scale = scale;
            const engine::TextLayout l = engine::LayoutText(shown, box.settings, box.size);
            EXPECT_LE(l.width, box.size.x + 2.0f) << engine::LanguageCode(lang) << " " << scale << " " << c.box << ": " << shown;
            EXPECT_LE(l.height, box.size.y * 1.15f + 2.0f) << engine::LanguageCode(lang) << " " << scale << " " << c.box << ": " << shown;
        }
    }
    engine::SetLanguage(engine::Language::Chinese, kLocaleDir);
}

}  // namespace
}  // namespace pellorin::testing
