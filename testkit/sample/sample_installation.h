#pragma once
// A small, synthetic installation of the game: a Wine prefix whose game keys
// point at an installation folder laid out as the game installs it (the
// system folder with game.dsc and game.ini, the data folder with the data,
// sound, localised and video archives), so that the program finds it exactly
// as it finds a real one. Everything in it is made by the testkit writers.
//
// The build writes one into its own folder for the run command; tests and
// benchmarks write their own where they like and change it before or after.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/savegame_writer.h"

namespace vt::testkit {

enum class SampleEdition { Full, LongDemo, ShortDemo };

struct SampleInstallationOptions {
    SampleEdition edition = SampleEdition::Full;
    // The language folders below the data folder, each with its data.m4b and
    // sound.m4b. The short demo has none.
    std::vector<std::string> languages{"english"};
    // "Product_Language" of the full edition and the long demo.
    std::string registryLanguage = "english";
    // Nodes in two worlds; empty: SampleNodes().
    std::vector<SampleNode> nodes;
};

// What was written, as Linux paths.
struct SampleInstallation {
    std::filesystem::path root;     // the folder given
    std::filesystem::path prefix;   // the Wine prefix: WINEPREFIX for the program
    std::filesystem::path product;  // the installation folder
    std::filesystem::path system;   // "bin" (full edition, long demo) or "system"
    std::filesystem::path data;     // data.m4b, sound.m4b, the video and language archives
    std::filesystem::path savegames;  // where game.ini puts the savegames
    std::filesystem::path savedGame;  // the sample saved game in it; empty in the short demo
    std::vector<SampleNode> nodes;
};

// The item at the root of every archive of the sample that names the archive
// ("data.m4b", "english/sound.m4b", "video_3.m4b", "shared.m4b", "extras.m4b"):
// where archives share a mount point, the first one mounted answers for it.
inline constexpr std::string_view kSampleOriginItem = "origin.txt";
// The file at the root of a written sample; a folder without it is never
// replaced.
inline constexpr std::string_view kSampleMarker = "sample-installation.txt";
// The folder of the installation below the prefix's Program Files.
std::string_view SampleProductName(SampleEdition edition);

// The start template of the edition, as the common archive holds it at
// "save/full.m4s", "save/long.m4s" or "save/short.m4s" (a version-1 file):
// the game's start node and every sample variable at its start value.
std::string_view SampleStartTemplateName(SampleEdition edition);
std::vector<std::byte> SampleStartTemplate(SampleEdition edition);

// The state groups of the sample saved game, one age after another.
std::vector<SaveGroup> SampleSavedGameGroups();
// The sample saved game: title "Sample game", at w1_z01_n010, with
// SampleSavedGameGroups and the variables of the start template.
inline constexpr std::string_view kSampleSavedGameFile = "2007.3.5___14_7_9.m4s";
inline constexpr std::u16string_view kSampleSavedGameTitle = u"Sample game";
SavegameContents SampleSavedGame();

// The world map settings ("map/wN.ini") and node maps ("map/wN_<name>.cmp")
// of the worlds of `nodes`, as they lie in the common archive.
void AddSampleWorldMaps(M4BFolder& common, const std::vector<SampleNode>& nodes);

// Writes the installation into `root`, which must not exist yet, be empty, or
// hold an earlier sample (its marker file); an earlier sample is removed first.
// Throws std::runtime_error for any other folder and for write failures.
SampleInstallation WriteSampleInstallation(const std::filesystem::path& root,
                                           const SampleInstallationOptions& options = {});

// The program's own archive, extras.m4b, with what the program mounts it for.
std::vector<std::byte> WriteExtrasArchive();

}  // namespace vt::testkit
