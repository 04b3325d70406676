// The player's text size: a text grows up to the chosen share of its size where its box has room, and
// never beyond the box (nor beyond the room a text already overflowing at its own size took).
#include <gtest/gtest.h>

#include "engine/ui/Font.h"

namespace {

TEST(TextScale, TextsGrowOnlyAsFarAsTheirBoxesAllow) {
    if (!engine::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
    struct Case {
        const char* name;
        std::string text;
        engine::Vec2 box;
        bool bestFit;
        float scale;
        int lowest, highest;  // the size the layout may pick
    };
    const Case cases[] = {
        {"roomy box, 150 %", "设置", {600, 200}, false, 1.5f, 60, 60},
        {"roomy box, 125 %", "设置", {600, 200}, false, 1.25f, 50, 50},
        {"normal size", "设置", {600, 200}, false, 1.0f, 40, 40},
        {"a box just wide enough for the text", "Reduce motion: off", {0, 60}, false, 1.5f, 40, 40},
        {"best fit grows past its largest size", "OK", {600, 200}, true, 1.5f, 60, 60},
        {"a wrapped text in a tall box", "Every animal delivered scores points", {300, 400}, false, 1.5f, 41, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TextSettings s;
        s.fontSize = 40;
        s.bestFit = c.bestFit;
        s.minSize = 20;
        s.maxSize = 40;
        s.wrap = c.text.find(' ') != std::string::npos && c.box.y > 100;
        engine::Vec2 box = c.box;
        // A box sized to the text at its own size, as a tight label is.
        if (box.x == 0) box.x = engine::LayoutTextAtSize(c.text, 40, s, 0).width + 1;
        const engine::TextLayout own = engine::LayoutText(c.text, s, box);
        s.scale = c.scale;
        const engine::TextLayout l = engine::LayoutText(c.text, s, box);
        EXPECT_GE(l.fontSize, c.lowest);
        EXPECT_LE(l.fontSize, c.highest);
        EXPECT_LE(l.width, std::max(box.x, own.width) + 0.01f);
        EXPECT_LE(l.height, std::max(box.y, own.height) + 0.01f);
    }
}

}  // namespace
