/*
 * Answers questions about the user's folders and language from a TVEnvironment, a function that
 * looks up one variable. ProcessEnvironment reads the real process and FixedEnvironment a table,
 * and the other functions work the same with either. The folder functions accept only absolute
 * paths from variables and fall back to places below the home folder; with no usable HOME the
 * fallback gives nullopt. The documents folder also needs the text of user-dirs.dirs, which
 * ParseUserDirsEntry picks apart.
 */
#include "platform/win/environment.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "platform/win/text_file.h"

namespace vt::win {

namespace {

// Unset, empty and relative values all come back as nullopt, so callers have a single case for
// "not usable".
std::optional<std::filesystem::path> AbsoluteVariable(const TVEnvironment& env, std::string_view name)
{
    auto value = env(name);
    if (!value || value->empty())
        return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> XdgFolder(const TVEnvironment& env, std::string_view variable,
                                               std::string_view belowHome)
{
    // A usable variable wins without HOME being looked at, so the folder can be known even when
    // the home folder is not.
    if (auto set = AbsoluteVariable(env, variable))
        return set;
    auto home = HomeFolder(env);
    if (!home)
        return std::nullopt;
    return *home / std::filesystem::path(belowHome);
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

TVEnvironment ProcessEnvironment()
{
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a zero-terminated string, which a string_view does not promise, hence the
        // temporary copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

TVEnvironment FixedEnvironment(std::map<std::string, std::string, std::less<>> values)
{
    // The closure owns the table, so it outlives the caller's map. The transparent comparator lets
    // find take the view directly.
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

std::optional<std::filesystem::path> HomeFolder(const TVEnvironment& env)
{
    return AbsoluteVariable(env, "HOME");
}

std::optional<std::filesystem::path> XdgConfigHome(const TVEnvironment& env)
{
    return XdgFolder(env, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> XdgStateHome(const TVEnvironment& env)
{
    return XdgFolder(env, "XDG_STATE_HOME", ".local/state");
}

std::optional<std::filesystem::path> ParseUserDirsEntry(std::string_view text, std::string_view name,
                                                        const std::filesystem::path& home)
{
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = TrimSpaces(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.substr(0, name.size()) != name)
            continue;
        line = TrimSpaces(line.substr(name.size()));
        // The name test above also passes for a longer name that starts the same way; requiring
        // '=' next rules that out.
        if (line.empty() || line.front() != '=')
            continue;
        line = TrimSpaces(line.substr(1));
        // The value is one double-quoted shell word: "$HOME/yyy" or "/yyy",
        // with backslash escapes.
        if (line.size() < 2 || line.front() != '"')
            return std::nullopt;
        std::string value;
        std::size_t i = 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            // Stepping over the backslash takes the next character as it is, so an escaped quote
            // does not end the value. If the loop runs off the line, the closing quote was
            // missing.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            value += line[i];
        }
        if (i >= line.size())
            return std::nullopt;
        constexpr std::string_view homeWord = "$HOME";
        if (value.substr(0, homeWord.size()) == homeWord) {
            std::string_view rest = std::string_view(value).substr(homeWord.size());
            if (rest.empty())
                return home;
            // "$HOMEDIR/x" would name another variable, so only a slash may follow "$HOME".
            if (rest.front() != '/')
                return std::nullopt;
            // The slash is cut off because joining an absolute path would replace home. With home
            // "/home/u", "$HOME/Docs" gives "/home/u/Docs".
            return home / std::filesystem::path(rest.substr(1));
        }
        if (value.empty() || value.front() != '/')
            return std::nullopt;
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> XdgDocumentsFolder(const TVEnvironment& env)
{
    auto home = HomeFolder(env);
    if (!home)
        return std::nullopt;
    if (auto config = XdgConfigHome(env)) {
        if (auto text = ReadTextFile(*config / "user-dirs.dirs"))
            if (auto documents = ParseUserDirsEntry(*text, "XDG_DOCUMENTS_DIR", *home))
                return documents;
    }
    return home;
}

std::uint16_t SystemDefaultLanguageId(const TVEnvironment& env)
{
    std::string locale;
    for (std::string_view variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty is passed over, like one that is not set.
        if (auto value = env(variable); value && !value->empty()) {
            locale = *value;
            break;
        }
    }
    // "de_DE.UTF-8@euro": the language is what comes before '_', '.' or '@'.
    std::string language;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-')
            break;
        language += LowerAscii(c);
    }
    constexpr std::uint16_t subLanguageDefault = 0x0400;
    static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 12> primaries{{
        {"en", 0x09}, {"de", 0x07}, {"es", 0x0A}, {"fr", 0x0C}, {"it", 0x10}, {"nl", 0x13},
        {"ja", 0x11}, {"pt", 0x16}, {"ru", 0x19}, {"pl", 0x15}, {"sv", 0x1D}, {"da", 0x06},
    }};
    // "de_DE.UTF-8" is cut to "de", and 0x0400 | 0x07 gives 0x0407.
    for (const auto& [code, primary] : primaries)
        if (language == code)
            return static_cast<std::uint16_t>(subLanguageDefault | primary);
    return 0x0409;
}

}  // namespace vt::win
