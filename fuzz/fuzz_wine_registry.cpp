// Reads the input as a Wine registry file, then asks of it what the program
// asks of a prefix: the game's keys, links, the Windows version, shell
// folders and expansions.
#include <cstdlib>

#include "fuzz/fuzz_target.h"
#include "platform/win/registry_hive.h"
#include "platform/win/wine_prefix.h"
#include "testkit/wine_prefix_writer.h"

namespace {

// Copies the characters, terminator excluded, so the result does not depend on the lifetime of the
// string.
std::vector<std::byte> Bytes(const std::string& text)
{
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return {p, p + text.size()};
}

}  // namespace

// The same input serves as both hives of the prefix: it is parsed once as system.reg and once as
// user.reg.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vt::win;
    // The size is passed because the input has no terminating zero and may hold zero bytes inside.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    auto hive = ParseWineRegistry(text, "system.reg", problems);
    if (!hive)
        return 0;
    for (std::string_view path : {"Software\\DORAZUD\\Vidi IV - Vantorhune\\1",
                                  "System\\CurrentControlSet\\Control\\Session Manager\\Environment", "A\\B\\C", ""}) {
        // These lookups use the hive directly and must come before it is moved into the prefix
        // below.
        if (const TVRegistryKey* key = hive->FindKey(path)) {
            for (const auto& value : key->Values()) {
                (void)value.AsString();
                (void)value.AsDword();
                if (key->FindValue(value.name) == nullptr)
                    std::abort();  // every value must be found by its own name
            }
        }
    }
    auto user = ParseWineRegistry(text, "user.reg", problems);
    // A failed user parse does not end the run: an empty hive takes its place, whereas a failed
    // system parse has already returned.
    TVWinePrefix prefix("/nonexistent-prefix", std::move(*hive), user ? std::move(*user) : TVRegistryHive());
    (void)prefix.WindowsVersion();
    (void)prefix.ShellFolder(TVShellFolder::Documents);
    (void)prefix.ShellFolder(TVShellFolder::ProgramFiles);
    (void)prefix.ExpandEnvironment("%USERPROFILE%\\%windir%\\%ProgramFiles%\\%TEMP%");
    // The path leaves out Wow6432Node, under which the first seed stores this key.
    if (const TVRegistryKey* key = prefix.OpenMachineKey("Software\\DORAZUD\\Vidi IV - Vantorhune\\1"))
        (void)prefix.ReadExpandedString(*key, "Product_Path");
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::WinePrefixWriter writer("/unused");
    writer.System()
        .Key("Software\\Wow6432Node\\DORAZUD\\Vidi IV - Vantorhune\\1")
        .String("Product_Path", "C:\\Program Files (x86)\\DORAZUD\\Vidi IV - Vantorhune")
        .ExpandString("System_Path", "%ProgramFiles%\\DORAZUD\\bin")
        .String("Product_Language", "english");
    // A link whose target is its own key gives the fuzzer a cycle to start from.
    writer.System().Key("Software\\Loop").Link("Software\\Loop");
    writer.User().Key("Software\\Wine").String("Version", "winxp");
    const std::byte binary[] = {std::byte{1}, std::byte{2}, std::byte{0xFF}};
    writer.User().Key("Various").Dword("n", 7).Hex("b", 3, binary).MultiString("m", {"a", "b"});
    // Each hive is a separate seed, since one input is the text of one registry file.
    return {Bytes(writer.System().Text()), Bytes(writer.User().Text())};
}
