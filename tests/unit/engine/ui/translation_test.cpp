// The language of the texts: which one a locale asks for, the English catalogue the build makes, the
// UI texts translated as they are set, and a missing or damaged catalogue leaving the texts Chinese.
#include "engine/ui/Translation.h"

#include <cstdlib>
#include <fstream>

#include "tests/unit/engine/ui/UiTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/ui/UiComponents.h"

namespace ui_test {
namespace {

// The build passes this directory in as a macro. The English catalogue is looked for below it as
// en/LC_MESSAGES/pellorin.mo, the same layout the missing-catalogue test builds in a temporary
// directory.
const std::filesystem::path kLocaleDir = PELLORIN_TEST_LOCALE_DIR;

// Sets (or, with nullptr, unsets) an environment variable for the test's life.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before anything changes, because setenv and
        // unsetenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        // An empty optional means the variable did not exist, so it is removed again rather than
        // left behind as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class Translation : public UiFixture {
  protected:
    // The chosen language outlives a single test, so it goes back to Chinese here even when an
    // assertion ended the test early.
    void TearDown() override { SetLanguage(Language::Chinese, kLocaleDir); }
};

TEST(TranslationLocale, ChineseForZhAndForTheCLocaleEnglishForEveryOther) {
    const std::pair<const char*, Language> cases[] = {
        {"", Language::Chinese},           {"C", Language::Chinese},
        {"POSIX", Language::Chinese},      {"C.UTF-8", Language::Chinese},
        {"zh_CN.UTF-8", Language::Chinese}, {"zh_TW", Language::Chinese},
        {"zh", Language::Chinese},         {"en_US.UTF-8", Language::English},
        {"en_GB", Language::English},      {"de_DE.UTF-8", Language::English},
        {"fr", Language::English},
    };
    for (const auto& [locale, want] : cases) EXPECT_EQ(LanguageOfLocale(locale), want) << locale;
}

TEST(TranslationLocale, TheDesktopsLanguageIsTheFirstSetOfLcAllLcMessagesAndLang) {
    struct Case {
        const char *all, *messages, *lang;
        Language want;
    };
    // The first variable with a non-empty value decides alone. In the last row LC_ALL is "C",
    // which already means Chinese, so the English LANG is not consulted.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::Chinese},
        {nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
        {"", "", "de_DE.UTF-8", Language::English},  // empty ones count as not set
        {"C", nullptr, "en_US.UTF-8", Language::Chinese},
    };
    for (const Case& c : cases) {
        // All three are set or unset for each row, so the variables of the machine running the
        // tests cannot leak in. The guards end with the iteration, and the next row starts from
        // the real environment.
        EnvVar all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(DesktopLanguage(), c.want) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
                                             << " " << (c.lang ? c.lang : "-");
    }
}

TEST(TranslationLocale, OnlyZhAndEnAreLanguageCodes) {
    EXPECT_EQ(ParseLanguage("zh"), Language::Chinese);
    EXPECT_EQ(ParseLanguage("en"), Language::English);
    // Codes are matched whole and by case: "zh-CN" is refused here, although LanguageOfLocale
    // accepts "zh_CN.UTF-8".
    for (const char* bad : {"", "EN", "en_US", "fr", "zh-CN"}) EXPECT_EQ(ParseLanguage(bad), std::nullopt) << bad;
    EXPECT_STREQ(LanguageCode(Language::English), "en");
    EXPECT_STREQ(LanguageCode(Language::Chinese), "zh");
}

TEST_F(Translation, EnglishTranslatesTheGamesTextsAndLeavesEverythingElse) {
    // The C locale and no LANGUAGE, as on a fresh system without generated locales.
    EnvVar language("LANGUAGE", nullptr);
    // SetLanguage returns a description of the problem, so an empty string means success.
    ASSERT_EQ(SetLanguage(Language::English, kLocaleDir), "");
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(Tr("开始游戏"), "Play");
    EXPECT_EQ(Tr("第{0}关"), "Level {0}");
    EXPECT_EQ(Tr("放弃本关？\n本关的收获不会保留"), "Give up this level?\nYou'll lose what you earned here");
    // Texts without an entry come back unchanged. The empty one matters because a gettext
    // catalogue keeps its header under the empty key, and that header must not appear as a label.
    for (const char* kept : {"", "123", "Pellorin", "Play", "没有这句话"}) EXPECT_EQ(Tr(kept), kept) << kept;

    ASSERT_EQ(SetLanguage(Language::Chinese, kLocaleDir), "");
    EXPECT_EQ(Tr("开始游戏"), "开始游戏");
}

TEST_F(Translation, UiTextsAreTranslatedWhenSetInCodeOrReadFromATemplate) {
    ASSERT_EQ(SetLanguage(Language::English, kLocaleDir), "");
    UiText* t = MakeRect("Label", MakeCanvas())->AddComponent<UiText>();
    t->SetText("开始游戏");
    EXPECT_EQ(t->Text(), "Play");
    t->SetText("42");
    EXPECT_EQ(t->Text(), "42");

    ComponentRegistry registry;
    // The component types have to be registered before the library can build "UiText" from the
    // JSON by name.
    RegisterUiComponents(registry);
    TempDir assets;
    auto* lib = world.AddSubsystem<TemplateLibrary>(AssetRoot(assets.dir), &registry);
    SceneObject* o = lib->InstantiateJson(Json::parse(R"({"name": "Title", "components": [
        {"type": "RectTransform"}, {"type": "UiText", "text": "第1关"}]})"),
                                          "templates/t.json");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<UiText>()->Text(), "Level 1");
}

TEST_F(Translation, AMissingOrDamagedCatalogueSaysSoAndTheTextsStayChinese) {
    TempDir dir;
    std::string problem = SetLanguage(Language::English, dir.dir);
    EXPECT_NE(problem.find((dir.dir / "en" / "LC_MESSAGES" / "pellorin.mo").string()), std::string::npos) << problem;
    EXPECT_EQ(CurrentLanguage(), Language::Chinese);
    EXPECT_EQ(Tr("开始游戏"), "开始游戏");

    // After English worked, a damaged catalogue switches back rather than half-translating.
    ASSERT_EQ(SetLanguage(Language::English, kLocaleDir), "");
    dir.Write("en/LC_MESSAGES/pellorin.mo", "not a catalogue at all");
    problem = SetLanguage(Language::English, dir.dir);
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
    // The failed switch ends in Chinese, not in the English that was in force just before.
    EXPECT_EQ(CurrentLanguage(), Language::Chinese);
    EXPECT_EQ(Tr("开始游戏"), "开始游戏");
}

}  // namespace
}  // namespace ui_test
