/*
 * Checks reading of Wine's text registry files into a hive of keys and typed values, and the test
 * writer that produces such files. Text goes through the parser, which returns a hive and a list
 * of problems; lookups then walk key paths without regard to case and follow links between keys. A
 * handwritten sample anchors both directions, and later tests use the writer to build input.
 * Damage inside a file is expected to cost single entries, while a bad header or an absent file
 * yields no hive at all.
 */
#include "platform/win/registry_hive.h"

#include <gtest/gtest.h>

#include "testkit/support/temp_dir.h"
#include "testkit/wine_prefix_writer.h"

namespace vt::win {
namespace {

// std::byte has no implicit conversion from integers, so each value is cast; this lets tests spell
// expected data as plain numbers and characters.
std::vector<std::byte> Bytes(std::initializer_list<unsigned> values)
{
    std::vector<std::byte> bytes;
    for (unsigned v : values)
        bytes.push_back(static_cast<std::byte>(v));
    return bytes;
}

// Parses text that is expected to have a valid header. A caller that passes no problem list also
// asserts that the text is clean; one that passes a list gets the problems and must check them
// itself.
TVRegistryHive Parse(std::string_view text, std::vector<std::string>* problemsOut = nullptr)
{
    std::vector<std::string> problems;
    auto hive = ParseWineRegistry(text, "system.reg", problems);
    EXPECT_TRUE(hive.has_value());
    // The streamed problems.front() is evaluated only when the expectation fails, which means the
    // list is not empty, so a clean parse never touches it.
    if (problemsOut != nullptr)
        *problemsOut = problems;
    else
        EXPECT_TRUE(problems.empty()) << problems.front();
    // EXPECT_TRUE does not stop the test, so a failed parse still reaches this line; a default
    // hive is returned because an empty optional must not be dereferenced.
    return hive ? std::move(*hive) : TVRegistryHive();
}

// Text as Wine saves a 64-bit prefix's machine hive, written out by hand so
// that reader and writer are each held to Wine's form, not to each other.
constexpr std::string_view kWineText =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Wow6432Node\\\\DORAZUD\\\\Vidi IV - Vantorhune\\\\1] 1700000000\n"
    "#time=1d9e8c6a1b2c3d4\n"
    "\"Product_Language\"=\"french\"\n"
    "\"Product_Path\"=\"C:\\\\Program Files (x86)\\\\DORAZUD\\\\Vidi IV - Vantorhune\"\n"
    "\n"
    "[System\\\\ControlSet001\\\\Control\\\\Session Manager\\\\Environment] 1700000000\n"
    "#time=1d9e8c6a1b2c3d4\n"
    "\"windir\"=str(2):\"%SystemRoot%\"\n"
    "\n"
    "[System\\\\CurrentControlSet] 1700000000\n"
    "#time=1d9e8c6a1b2c3d4\n"
    "#link\n"
    "\"SymbolicLinkValue\"=hex(6):5c,00,52,00,45,00,47,00,49,00,53,00,54,00,52,00,59,\\\n"
    "  00,5c,00,4d,00,61,00,63,00,68,00,69,00,6e,00,65,00,5c,00,53,00,79,00,73,00,\\\n"
    "  74,00,65,00,6d,00,5c,00,43,00,6f,00,6e,00,74,00,72,00,6f,00,6c,00,53,00,65,\\\n"
    "  00,74,00,30,00,30,00,31,00\n";

TEST(WineRegistry, ReadsWinesOwnTextAndFollowsLinks)
{
    TVRegistryHive hive = Parse(kWineText);
    EXPECT_EQ(hive.RootName(), "\\Machine");
    EXPECT_EQ(hive.Arch(), "win64");
    // The spelling differs in case from the file on purpose, for both the keys and the value names
    // below.
    const TVRegistryKey* key = hive.FindKey("SOFTWARE\\wow6432node\\dorazud\\VIDI IV - VANTORHUNE\\1");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadString("product_path"), "C:\\Program Files (x86)\\DORAZUD\\Vidi IV - Vantorhune");
    EXPECT_EQ(key->ReadString("Product_Language"), "french");
    // Parents that the file spells only inside longer paths exist too.
    EXPECT_NE(hive.FindKey("Software\\Wow6432Node\\DORAZUD"), nullptr);
    // The 32-bit branch is not searched on the caller's behalf: a key below Wow6432Node must be
    // asked for by its full path.
    EXPECT_EQ(hive.FindKey("Software\\DORAZUD"), nullptr);

    // The file has Environment only below ControlSet001. The path reaches it because
    // CurrentControlSet is a link, so this lookup fails if links are not followed in the middle of
    // a path.
    const TVRegistryKey* environment = hive.FindKey("System\\CurrentControlSet\\Control\\Session Manager\\Environment");
    ASSERT_NE(environment, nullptr);
    const TVRegistryValue* windir = environment->FindValue("WINDIR");
    ASSERT_NE(windir, nullptr);
    EXPECT_EQ(windir->type, registry_type::kExpandString);
    // Expand strings come back with their %...% references intact; substitution is not part of
    // reading.
    EXPECT_EQ(windir->AsString(), "%SystemRoot%");
}

TEST(WineRegistry, WriterTextIsWinesForm)
{
    testkit::WineRegistryWriter writer("\\Machine", "win64");
    writer.Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1")
        .String("Product_Language", "french")
        .String("Product_Path", "C:\\Program Files (x86)\\DORAZUD\\Vidi IV - Vantorhune");
    writer.Key("System\\ControlSet001\\Control\\Session Manager\\Environment").ExpandString("windir", "%SystemRoot%");
    writer.Key("System\\CurrentControlSet").Link("System\\ControlSet001");
    // The comparison is byte for byte, so key stamps, escaping, the link entry and the wrapping of
    // long hex data must all match the sample. Changing the writer's layout means checking it
    // against Wine's form first.
    EXPECT_EQ(writer.Text(), kWineText);
}

TEST(WineRegistry, ValuesRoundTripThroughTheWriter)
{
    // The literal is split so that C++ does not take the following f or 7 into the hex escape
    // before it. The file format has the same trap: byte 1 followed by the character 7 must not be
    // read back as one character 0x17.
    const std::string awkward = "a\\b \"q\" tab\t nl\n \xC3\xA9" "f \xE6\x97\xA5\xE6\x9C\xAC \x01" "7 end";
    // 200 bytes take about 600 characters as hex, far more than one line of the sample, so this
    // value exercises wrapped lines.
    std::vector<std::byte> longBinary;
    for (unsigned i = 0; i < 200; ++i)
        longBinary.push_back(static_cast<std::byte>(i));
    const auto qword = Bytes({1, 2, 3, 4, 5, 6, 7, 8});

    testkit::WineRegistryWriter writer("\\Machine", "win32");
    // The brackets inside the name must not end the key line early.
    writer.Key("Software\\Key [with] brackets")
        .String("", "default value")
        .String("Awkward \"name\"", awkward)
        .ExpandString("Expand", "%ProgramFiles%\\x")
        .MultiString("Multi", {"one", "two"})
        .Dword("Number", 0xDEADBEEF)
        .Hex("Binary", registry_type::kBinary, longBinary)
        .Hex("Qword", registry_type::kQword, qword);
    TVRegistryHive hive = Parse(writer.Text());

    const TVRegistryKey* key = hive.FindKey("software\\key [WITH] brackets");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadString(""), "default value");
    EXPECT_EQ(key->ReadString("awkward \"NAME\""), awkward);
    EXPECT_EQ(key->ReadString("Expand"), "%ProgramFiles%\\x");
    EXPECT_EQ(key->ReadDword("Number"), 0xDEADBEEFu);
    // Typed reads do not convert: a number asked for as a string, or a string as a number, gives
    // nullopt.
    EXPECT_EQ(key->ReadString("Number"), std::nullopt);
    EXPECT_EQ(key->ReadDword("Expand"), std::nullopt);
    ASSERT_NE(key->FindValue("Binary"), nullptr);
    EXPECT_EQ(key->FindValue("Binary")->data, longBinary);
    ASSERT_NE(key->FindValue("Qword"), nullptr);
    EXPECT_EQ(key->FindValue("Qword")->type, registry_type::kQword);
    EXPECT_EQ(key->FindValue("Qword")->data, qword);
    const TVRegistryValue* multi = key->FindValue("multi");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->type, registry_type::kMultiString);
    // Multi-strings are stored as UTF-16 little-endian. Each string ends in a NUL and one more
    // closes the list, so "one" and "two" take 4 + 4 + 1 units, or 18 bytes.
    EXPECT_EQ(multi->data, Bytes({'o', 0, 'n', 0, 'e', 0, 0, 0, 't', 0, 'w', 0, 'o', 0, 0, 0, 0, 0}));
}

TEST(WineRegistry, RepeatedKeysMergeAndLaterValuesWin)
{
    // The two key lines differ in case and only the second has a time stamp, yet both name one
    // key. The later X replaces x instead of joining it, which leaves two values. The CRLF endings
    // must not become part of names or data.
    TVRegistryHive hive = Parse(
        "WINE REGISTRY Version 2\r\n"
        "[A\\\\B]\r\n\"x\"=\"1\"\r\n\"y\"=\"keep\"\r\n"
        "[a\\\\b] 1\r\n\"X\"=\"2\"\r\n");
    const TVRegistryKey* key = hive.FindKey("A\\B");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadString("x"), "2");
    EXPECT_EQ(key->ReadString("y"), "keep");
    EXPECT_EQ(key->Values().size(), 2u);
}

TEST(WineRegistry, LinkLoopsAndForeignLinksResolveToNothing)
{
    testkit::WineRegistryWriter writer("\\Machine", "");
    writer.Key("Loop1").Link("Loop2");
    writer.Key("Loop2").Link("Loop1");
    writer.Key("Real\\Below").String("v", "1");
    writer.Key("ToReal").Link("Real");
    TVRegistryHive hive = Parse(writer.Text());
    // Each link leads to the other, so the lookup has to give up by itself; following them without
    // a limit would never return.
    EXPECT_EQ(hive.FindKey("Loop1\\Below"), nullptr);
    ASSERT_NE(hive.FindKey("toreal\\below"), nullptr);
    EXPECT_EQ(hive.FindKey("toreal\\below")->ReadString("v"), "1");

    // A link into another hive cannot be followed from this one.
    testkit::WineRegistryWriter user("\\User\\S-1", "");
    user.Key("Elsewhere").Link("X");
    // The second hive's text is cut from its first key line on, which drops its header. Its link,
    // still naming the user hive as root, thus lands in a file that declares the machine root.
    TVRegistryHive machine = Parse(
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n[X]\n\"a\"=\"1\"\n" +
        user.Text().substr(user.Text().find("\n[")));
    // X exists here so that a link followed without regard to its root would find it and make the
    // next check fail.
    EXPECT_NE(machine.FindKey("X"), nullptr);
    EXPECT_EQ(machine.FindKey("Elsewhere"), nullptr);
}

TEST(WineRegistry, MalformedLinesCostOnlyThemselves)
{
    // Each entry breaks one rule, such as nine digits in a dword, three in a hex byte, or an
    // unclosed type or string. The last one ends in a backslash that must not be taken as a
    // continuation and swallow the next line.
    const char* badLines[] = {
        "\"unterminated name=\"x\"",
        "\"a\"=\"unterminated string",
        "\"a\"=dword:123456789",
        "\"a\"=dword:",
        "\"a\"=hex:1ff",
        "\"a\"=hex:0g",
        "\"a\"=hex(zz):00",
        "\"a\"=hex(2:00",
        "\"a\"=nonsense",
        "\"a\" \"b\"",
        "stray text",
        "\"a\"=\"ends in a backslash\\",
    };
    for (const char* bad : badLines) {
        std::string text = "WINE REGISTRY Version 2\n[K]\n\"before\"=\"1\"\n";
        text += bad;
        text += "\n\"after\"=\"2\"\n";
        std::vector<std::string> problems;
        TVRegistryHive hive = Parse(text, &problems);
        EXPECT_EQ(problems.size(), 1u) << bad;
        if (!problems.empty()) {
            EXPECT_EQ(problems.front().substr(0, 13), "system.reg:4:") << bad;
        }
        const TVRegistryKey* key = hive.FindKey("K");
        ASSERT_NE(key, nullptr) << bad;
        EXPECT_EQ(key->ReadString("before"), "1") << bad;
        // Finding the value that follows shows that the parser resumed at the next line and still
        // adds to the same key.
        EXPECT_EQ(key->ReadString("after"), "2") << bad;
    }
}

TEST(WineRegistry, BrokenKeysAndFilesAreReported)
{
    std::vector<std::string> problems;
    // Values after a key line that cannot be read must not land in the previous key.
    TVRegistryHive hive = Parse("WINE REGISTRY Version 2\n[Good]\n\"a\"=\"1\"\n[Bad\n\"b\"=\"2\"\n"
                                "[Cut]\n\"c\"=hex:01,\\\n",
                                &problems);
    ASSERT_NE(hive.FindKey("Good"), nullptr);
    EXPECT_EQ(hive.FindKey("Good")->Values().size(), 1u);
    ASSERT_NE(hive.FindKey("Cut"), nullptr);
    // The data stops after a continuation mark at the end of the file. The value is dropped whole
    // instead of being kept with the one byte already read.
    EXPECT_EQ(hive.FindKey("Cut")->FindValue("c"), nullptr);
    // The key line, the value that had no key to go to, the cut continuation.
    EXPECT_EQ(problems.size(), 3u);

    // These fail at the header, so no hive is returned and one problem is expected for each. The
    // parser is called directly because the Parse helper demands success.
    for (std::string_view notRegistry : {"", "REGEDIT4\n[A]\n", "WINE REGISTRY Version 1\n", "\xFF\xFE garbage"}) {
        // Emptying the list first makes the count below belong to this input alone.
        problems.clear();
        EXPECT_FALSE(ParseWineRegistry(notRegistry, "user.reg", problems).has_value());
        EXPECT_EQ(problems.size(), 1u);
    }

    testkit::TempDir dir;
    problems.clear();
    EXPECT_FALSE(LoadWineRegistry(dir / "missing.reg", problems).has_value());
    ASSERT_EQ(problems.size(), 1u);
}

TEST(WineRegistry, OddButValidEscapes)
{
    // Wine reads \x with up to four digits, octal with up to three, and a
    // backslash before any other character as that character.
    TVRegistryHive hive = Parse(
        "WINE REGISTRY Version 2\n[K]\n"
        "\"hex\"=\"\\x41\\x00e9z\\x263a!\"\n"
        "\"octal\"=\"\\101\\0\"\n"
        "\"plain\"=\"\\q\\[\\]\"\n"
        "\"raw\"=\"caf\xC3\xA9 \xE9\"\n");
    const TVRegistryKey* key = hive.FindKey("K");
    ASSERT_NE(key, nullptr);
    // The digit limit decides where an escape ends: \x41 stops at the next backslash, while \x00e9
    // uses all four digits and leaves the z as text. The results come back as UTF-8, so \x263a
    // becomes three bytes.
    EXPECT_EQ(key->ReadString("hex"), "A\xC3\xA9z\xE2\x98\xBA!");
    EXPECT_EQ(key->ReadString("octal"), "A");  // the string ends at its NUL
    EXPECT_EQ(key->ReadString("plain"), "q[]");
    // UTF-8 where the bytes form it, Latin-1 where they do not.
    EXPECT_EQ(key->ReadString("raw"), "caf\xC3\xA9 \xC3\xA9");
}

}  // namespace
}  // namespace vt::win
