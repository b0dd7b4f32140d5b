// Reads the input as config.ini (and as game.ini: the same reader), writes the
// settings back over it and checks that the written text reads back as the
// settings that were written.
#include <cstdlib>

#include "app/model/config.h"
#include "core/file/ini_file.h"
#include "fuzz/fuzz_target.h"

namespace {

// Takes the input through a full round trip: parse, load, change, save as text, then parse and
// load that text into a second config. SameSettings compares the two field by field and a
// difference aborts the run, so a setting missing from its list can be lost in saving unnoticed.
// SavedText is given the parsed input as well, since the settings are written over that text.
bool SameSettings(const vt::TVConfig& a, const vt::TVConfig& b)
{
    return a.Flares == b.Flares && a.Meshes == b.Meshes && a.Particles == b.Particles && a.Panels == b.Panels &&
           a.Sprites == b.Sprites && a.Water == b.Water && a.Lightsets() == b.Lightsets() &&
           a.Sounds() == b.Sounds() && a.Music() == b.Music() && a.InvertY() == b.InvertY() &&
           a.SpeedExplicit() == b.SpeedExplicit() && a.GetCameraSpeed() == b.GetCameraSpeed() &&
           a.Switches().UseD3D == b.Switches().UseD3D;
}

std::vector<std::byte> Bytes(std::string_view text)
{
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return {p, p + text.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vt::TVIniFile ini = vt::TVIniFile::Parse({reinterpret_cast<const char*>(data), size});
    // The results are dropped; these lookups only exercise the reader on the keys of game.ini.
    for (const char* key : {"gamedatabin", "sound", "savegame"})
        (void)ini.Read("path", key);
    (void)vt::ReadGameFolderSetting(ini);

    vt::TVConfig config("/nonexistent/config.ini");
    config.Load(ini);
    // A change, so that every written key is written.
    config.SetInvertY(!config.InvertY());
    // Inputs with an even first byte also set a speed; the size test guards the read of data[0].
    // Speeds are compared exactly, so for 10 bytes the text must bring 10/7 back as the same
    // float.
    if (size > 0 && data[0] % 2 == 0)
        config.SetCameraSpeed(true, static_cast<float>(size) / 7.0f);
    const std::string saved = config.SavedText(ini);

    vt::TVConfig reread("/nonexistent/config.ini");
    reread.Load(vt::TVIniFile::Parse(saved));
    if (!SameSettings(config, reread))
        std::abort();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    return {
        Bytes("[Global]\nUseD3D=1\nAltX8=0\n[Graphics]\nFlares=1\nMeshes=0\nPanels=1\nParticles=1\nWater=0\n"
              "Lightsets=1\nSprites=1\n[Audio]\nSounds=1\nMusic=0\n[Mouse]\nInvertY=1\n[Camera]\nSpeed=0.0018\n"
              "[Debug]\nCubeVisible=1\n[Game]\nFolder=/games/vidi4\nEdition=full\n"),
        Bytes("; game.ini\r\n[path]\r\ngamedatabin=/exedir/../data/\r\nsound = \"/exedir/../data/\"\r\n"
              "savegame=/exedir/../save/\r\n[Graphics]\r\n[graphics\r\nmeshes=$0\r\n"),
    };
}
