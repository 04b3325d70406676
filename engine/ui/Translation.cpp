#include "engine/ui/Translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
// gettext's choice is process-wide; this mirrors it.
Language g_language = Language::Chinese;

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// glibc ignores the LANGUAGE list while the messages locale is "C", and a fresh Debian system has no
// en_US.UTF-8 generated: C.UTF-8 comes with libc-bin everywhere and lets LANGUAGE choose the catalogue.
// Only LC_MESSAGES changes, so numbers are still read and written the C way.
bool UseMessagesLocale() {
    for (const char* name : {"C.UTF-8", "C.utf8"})
        if (std::setlocale(LC_MESSAGES, name)) return true;
    return false;
}
}  // namespace

std::optional<Language> ParseLanguage(std::string_view code) {
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

const char* LanguageCode(Language lang) {
    return lang == Language::English ? "en" : "zh";
}

Language LanguageOfLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") ||
        locale.starts_with("zh"))
        return Language::Chinese;
    return Language::English;
}

Language DesktopLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return LanguageOfLocale(value);
    }
    return Language::Chinese;
}

std::string SetLanguage(Language lang, const std::filesystem::path& localeDir) {
    if (lang == Language::Chinese) {
        g_language = Language::Chinese;
        return {};
    }
    const std::filesystem::path mo =
        localeDir / LanguageCode(lang) / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mo, ec)) {
        g_language = Language::Chinese;
        return "the " + std::string(LanguageCode(lang)) + " texts were not found (" + mo.string() + ")";
    }
    if (!UseMessagesLocale()) {
        g_language = Language::Chinese;
        return "the C.UTF-8 locale is missing, so the translated texts cannot be shown";
    }
    setenv("LANGUAGE", LanguageCode(lang), 1);
    bindtextdomain(kTextDomain, localeDir.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    // Naming the domain again also drops what gettext remembered from an earlier language.
    textdomain(kTextDomain);
    // A loaded catalogue answers the empty id with its header.
    const char* header = dgettext(kTextDomain, "");
    if (!header || !*header) {
        g_language = Language::Chinese;
        return "the catalogue " + mo.string() + " cannot be read";
    }
    g_language = lang;
    return {};
}

Language CurrentLanguage() {
    return g_language;
}

std::string Tr(std::string_view text) {
    // Every id is a Chinese text: plain ASCII (numbers, names) is never looked up.
    if (g_language == Language::Chinese || text.empty() || IsAscii(text)) return std::string(text);
    const std::string id(text);
    return dgettext(kTextDomain, id.c_str());
}

}  // namespace engine
