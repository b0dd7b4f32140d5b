#pragma once
// The Windows profile form that config.ini and the game's game.ini are written
// in: "[section]" lines and "key=value" lines. Names match ignoring ASCII case
// and surrounding blanks; the first of repeated keys counts (repeated sections
// count as one). Editing keeps every line it does not touch, so comments,
// other sections and keys the program does not know survive a save.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TVIniFile {
public:
    static TVIniFile Parse(std::string_view text);

    // The value, without surrounding blanks and without one pair of
    // surrounding quotes, as the system's profile reader gives it; nullopt
    // when the key is not there.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // Replaces the key's line, or adds the key at the end of its section, or
    // the section at the end of the file. Line breaks in key or value become
    // spaces: one entry stays one line.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    void Delete(std::string_view section, std::string_view key);

    // The lines joined with "\n", ending with one.
    std::string Text() const;

private:
    struct Line {
        std::string text;
        enum class Kind { Other, Section, Entry } kind = Kind::Other;
        std::string name;  // the section's or the key's, trimmed
    };
    static Line Classify(std::string text);
    // The index of the key's line, honouring the current section of each line.
    std::optional<std::size_t> FindEntry(std::string_view section, std::string_view key) const;

    std::vector<Line> m_lines;
};

// Integers as the profile reader's integer form takes them: optional sign,
// decimal, or hexadecimal after "0x" or "$"; nullopt for anything else.
std::optional<long long> ParseIniInteger(std::string_view text);

}  // namespace vt
