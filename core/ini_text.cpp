/*
 * Splits a text into sections of key and value strings, kept in order of appearance, and looks
 * them up by linear search. Parse builds the object in one pass; Read rests on Find, which rests
 * on FindSection.
 */
#include "core/ini_text.h"

#include "core/game_strings.h"

namespace vt {

namespace {

std::string_view Trim(std::string_view text)
{
    // Bytes up to 32 count as space, which also drops the carriage return of a CRLF line; the cast
    // keeps bytes from 128 up from comparing as negative.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

}  // namespace

TVIniText TVIniText::Parse(std::string_view text)
{
    TVIniText ini;
    Section* current = nullptr;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            auto close = line.find(']');
            if (close == std::string_view::npos)
                continue;
            std::string name(Trim(line.substr(1, close - 1)));
            current = nullptr;
            // A repeated section name, in any case, continues the earlier section instead of
            // opening a second one.
            for (auto& section : ini.m_sections)
                if (EqualsIgnoreCaseAscii(section.name, name))
                    current = &section;
            // Growing the vector may move its sections, so the pointer is taken anew from
            // emplace_back.
            if (current == nullptr)
                current = &ini.m_sections.emplace_back(Section{std::move(name), {}});
            continue;
        }
        auto equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr)
            continue;
        // Only the first equals sign splits: "a = b=c" stores key "a" with value "b=c".
        current->entries.push_back({std::string(Trim(line.substr(0, equals))),
                                    std::string(Trim(line.substr(equals + 1)))});
    }
    return ini;
}

const TVIniText::Section* TVIniText::FindSection(std::string_view section) const
{
    for (const auto& s : m_sections)
        if (EqualsIgnoreCaseAscii(s.name, section))
            return &s;
    return nullptr;
}

std::optional<std::string> TVIniText::Find(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (s == nullptr)
        return std::nullopt;
    for (const auto& entry : s->entries)
        if (EqualsIgnoreCaseAscii(entry.key, key))
            return entry.value;
    return std::nullopt;
}

std::string TVIniText::Read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto value = Find(section, key);
    // A key present with an empty value yields that empty string, not the fallback.
    return value ? *value : std::string(fallback);
}

}  // namespace vt
