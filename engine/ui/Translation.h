#pragma once
// The language of the texts the player sees. The game is written in Chinese: its Chinese texts are
// the message ids of GNU gettext (glibc's libintl), and the catalogue of another language
// (<locale dir>/<lang>/LC_MESSAGES/pellorin.mo, built from po/<lang>.po) translates them. Every UI
// text passes through Tr when it is set (UiText does it), so code only marks its own texts: N_("...")
// for a constant, Tr("...") where a format is translated before its numbers are filled in.
//
// The language is one per process, as gettext's own state is.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Marks a constant text for the catalogue extraction (scripts/update-po.sh) without translating it.
#define N_(text) text

namespace engine {

enum class Language { Chinese, English };

// "zh" or "en" (the --lang option and the stored choice); nullopt for anything else.
std::optional<Language> ParseLanguage(std::string_view code);
// "zh" or "en".
const char* LanguageCode(Language lang);
// The language a locale name asks for: one starting with "zh" is Chinese; "C", "POSIX" or none keep
// the game's own Chinese texts (so scripts and tests compare what the design says); any other is English.
Language LanguageOfLocale(std::string_view locale);
// The desktop's language for messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, as the C library chooses it.
Language DesktopLanguage();

// Shows the texts in `lang` from now on, reading its catalogue from `localeDir`. Chinese needs no
// catalogue. Returns an empty text on success, else what went wrong; the texts then stay Chinese.
std::string SetLanguage(Language lang, const std::filesystem::path& localeDir);
// The language the texts are shown in.
Language CurrentLanguage();

// The text to show for `text`: its translation in the current language, else `text` as it is (a
// number, a name, a text that is already translated).
std::string Tr(std::string_view text);

// The catalogue's domain, the .mo file's name.
inline constexpr const char* kTextDomain = "pellorin";

}  // namespace engine
