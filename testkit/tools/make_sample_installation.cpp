// Writes the sample installation and the program's own extras.m4b; the build
// runs it so that a fresh checkout has a game to show.
//
//   vt_make_sample_installation [--installation FOLDER] [--extras FILE]

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/sample/sample_installation.h"

namespace {

namespace fs = std::filesystem;

int Usage()
{
    std::fputs("usage: vt_make_sample_installation [--installation FOLDER] [--extras FILE]\n", stderr);
    return 2;
}

void WriteFile(const fs::path& path, const std::vector<std::byte>& bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    // Through a temporary name, so that a program started meanwhile never
    // mounts half an archive.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path installation;
    fs::path extras;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (argument == "--installation")
            installation = argv[++i];
        else if (argument == "--extras")
            extras = argv[++i];
        else
            return Usage();
    }
    if (installation.empty() && extras.empty())
        return Usage();
    try {
        if (!extras.empty())
            WriteFile(extras, vt::testkit::WriteExtrasArchive());
        if (!installation.empty()) {
            // WINEPREFIX must be an absolute path.
            const auto sample = vt::testkit::WriteSampleInstallation(fs::absolute(installation));
            std::printf("sample installation: %s (WINEPREFIX=%s)\n", sample.product.c_str(), sample.prefix.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vt_make_sample_installation: %s\n", e.what());
        return 1;
    }
    return 0;
}
