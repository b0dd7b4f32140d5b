/*
 * Checks TVIniFile as a reader of settings and as an editor that changes single lines in place.
 * Parse takes the text, Read and Write find a line by section and key without regard to case, and
 * Text gives the lines back for comparison. ParseIniInteger is tested apart, on bare strings.
 */
#include "core/file/ini_file.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

constexpr std::string_view kText =
    "; the user's own note\r\n"
    "orphan=before any section\r\n"
    "[Graphics]\r\n"
    "  Meshes = 0  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "meshes=1\r\n"
    "Empty=\r\n"
    "\r\n"
    "[ audio ]\r\n"
    "Sounds=1\r\n"
    "[Graphics]\r\n"
    "Flares=0\r\n"
    "[Unclosed\r\n"
    "Key=v\r\n"
    "novalue\r\n"
    "=nokey\r\n";

TEST(IniFile, ReadsAsTheProfileReaderDoes)
{
    const TVIniFile ini = TVIniFile::Parse(kText);
    const struct {
        const char* section;
        const char* key;
        const char* value;  // nullptr: not there
    } cases[] = {
        {"graphics", "MESHES", "0"},  // blanks trimmed, the first of repeated keys
        {"Graphics", "Quoted", "  spaced  "},
        {"Graphics", "Single", "x"},
        {"Graphics", "Half", "\"open"},
        {"Graphics", "Empty", ""},
        {"Audio", "Sounds", "1"},
        {"Graphics", "Flares", "0"},  // a repeated section counts as one
        {"Unclosed", "Key", "v"},
        {"Graphics", "orphan", nullptr},
        {"Graphics", "novalue", nullptr},
        {"Graphics", "", nullptr},
        {"Audio", "Meshes", nullptr},
        {"Missing", "Meshes", nullptr},
    };
    for (const auto& c : cases) {
        // Read returns an optional, which keeps "Empty=" (an empty value) apart from a line
        // without '=' (no value).
        auto value = ini.Read(c.section, c.key);
        if (c.value == nullptr)
            EXPECT_FALSE(value) << c.section << "/" << c.key;
        else
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
}

TEST(IniFile, EditingKeepsEveryOtherLine)
{
    TVIniFile ini = TVIniFile::Parse(
        "; note\n"
        "[Graphics]\n"
        "Meshes=1\n"
        "Unknown=keep\n"
        "\n"
        "[Other]\n"
        "x=1\n");
    ini.Write("GRAPHICS", "meshes", "0");  // the file's spelling of the key stays
    // A new key goes after the last line of its section that is not blank, so Flares lands above
    // the empty line; a new section such as Camera goes to the end of the file.
    ini.Write("Graphics", "Flares", "1");
    ini.Write("Camera", "Speed", "0.5");
    // A line break inside a key or value would split the line and read back as something else.
    // Each CR and LF becomes one blank, so the value here is stored with two.
    ini.Write("Other", "line\nbreak", "a\r\nb");
    ini.Delete("Other", "x");
    ini.Delete("Other", "missing");
    EXPECT_EQ(ini.Text(),
              "; note\n"
              "[Graphics]\n"
              "Meshes=0\n"
              "Unknown=keep\n"
              "Flares=1\n"
              "\n"
              "[Other]\n"
              "line break=a  b\n"
              "[Camera]\n"
              "Speed=0.5\n");
    EXPECT_EQ(TVIniFile::Parse(ini.Text()).Read("other", "LINE BREAK"), "a  b");

    TVIniFile empty = TVIniFile::Parse("");
    empty.Write("Global", "UseD3D", "1");
    EXPECT_EQ(empty.Text(), "[Global]\nUseD3D=1\n");
}

TEST(IniFile, IntegersOfTheProfileReader)
{
    // Hexadecimal values are taken as 32-bit patterns, so $FFFFFFFF is -1, while a decimal must
    // fit the signed range: 2147483648 has no value. $100000000 needs 33 bits and is refused.
    const struct {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"0", 0},           {"1", 1},          {" 42 ", 42},       {"-7", -7},     {"+3", 3},
        {"$1F", 31},        {"0x10", 16},      {"0X10", 16},       {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},            {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},          {"$100000000", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.0", std::nullopt}, {"1 2", std::nullopt},
        {"0x", std::nullopt}, {"$", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace vt
