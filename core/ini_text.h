#pragma once
// The INI form of the game's settings texts (map settings, game.ini): sections
// of key=value lines. Section and key names match ignoring ASCII case, as on
// Windows; the first of duplicate keys wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TVIniText {
public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Lines that are neither "[section]" nor "key=value" (comments with ";",
    // blank lines, stray text) are ignored; entries before any section too.
    static TVIniText Parse(std::string_view text);

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;
    const Section* FindSection(std::string_view section) const;
    const std::vector<Section>& Sections() const { return m_sections; }

private:
    std::vector<Section> m_sections;
};

}  // namespace vt
