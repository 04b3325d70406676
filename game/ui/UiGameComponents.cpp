/*
 * Tells the component registry how to build the UI components. Most types here are registered by
 * name alone, while DialogBox and DialogText bring a reader that fills their fields from the
 * template's JSON. ReadStrings serves the text lists of DialogText.
 */
#include "game/ui/UiGameComponents.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/DialogBox.h"
#include "game/ui/ShowDialogPanel.h"
#include "game/ui/TransitionPanel.h"
#include "game/ui/UIManager.h"

namespace pellorin {

namespace {

// An optional list of texts: absent reads as empty.
std::vector<std::string> ReadStrings(const engine::JsonReader& r, const std::string& key) {
    // Entries keep their array order. One that is not a text is reported by key and zero-based
    // index, so a bad third entry shows as element 2.
    std::vector<std::string> out;
    if (!r.Has(key)) return out;
    const engine::Json& arr = r.Array(key);
    for (size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_string()) r.Fail(key, "element " + std::to_string(i) + " is not a text");
        out.push_back(arr[i].get<std::string>());
    }
    return out;
}

}  // namespace

void RegisterUiGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIManager>("UIManager");
    registry.Register<TransitionPanel>("TransitionPanel");
    registry.Register<ShowDialogPanel_0Btn>("ShowDialogPanel_0Btn");
    registry.Register<ShowDialogPanel_2Btn>("ShowDialogPanel_2Btn");
    registry.Register<ILocalization>("ILocalization");
    registry.Register<DialogBox>(
        "DialogBox", [](DialogBox& d, const engine::JsonReader& r, const engine::TemplateContext& ctx) {
            engine::ReadComponentRef(d.TxtContent, d, r, "TxtContent", ctx, "UiText");
            engine::ReadComponentRef(d.ImgBG, d, r, "ImgBG", ctx, "UiImage");
            d.paddingX = r.Float("paddingX", 0.0f);
            d.paddingY = r.Float("paddingY", 0.0f);
            d.fontCountMin = r.Float("fontCountMin", 0.0f);
            d.fontCountMax = r.Float("fontCountMax", 10.0f);
            // An absent key falls back to 10 above and passes; an explicit 0 or a negative value
            // is reported.
            if (d.fontCountMax <= 0.0f) r.Fail("fontCountMax", "expected a positive number of font sizes");
        });
    registry.Register<DialogText>(
        "DialogText", [](DialogText& t, const engine::JsonReader& r, const engine::TemplateContext&) {
            t.truck = ReadStrings(r, "truck");
            t.character = ReadStrings(r, "character");
            t.billboard = ReadStrings(r, "billboard");
            t.shop = ReadStrings(r, "shop");
            // Emptied first because entries are appended below, while the four lists above are
            // replaced whole by assignment. An entry without "strs" still adds an empty list, so
            // positions match the template.
            t.chicken.clear();
            for (const engine::JsonReader& e : r.OptionalObjectArray("chicken"))
                t.chicken.push_back(StringListObj{ReadStrings(e, "strs")});
        });
}

}  // namespace pellorin
