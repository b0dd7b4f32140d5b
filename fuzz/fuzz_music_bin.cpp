// Reads the input as "music.bin" into a music player and selects the music
// of the nodes it names.
#include "core/clock/main_thread_queue.h"
#include "core/object/value.h"
#include "fuzz/fuzz_target.h"
#include "sound/music/music_player.h"
#include "sound/sound_manager.h"
#include "testkit/sound_project_writer.h"

namespace {

// Parses the bytes twice: once into a table that tells which nodes to ask for, and once inside the
// player, through a second stream because the first has been read. The loop then takes the table's
// entries in order and queries, selects and updates the player for each. Input that gives no table
// ends there. Time stands still throughout, since StillClock returns constants.
class StillClock final : public vt::SoundClock {
public:
    double TotalTime() const override { return 0; }
    double FrameStep() const override { return 0; }
    double RealTime() const override { return 1000; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream input({reinterpret_cast<const std::byte*>(data), size}, "music.bin");
    if (auto table = vt::ReadMusicTable(input)) {
        vt::TVEventRegistry events;
        vt::TVMainThreadQueue queue(events);
        StillClock clock;
        // A constant seed lets the same input meet the same random numbers on each run.
        vt::DefaultRandomSource random(1);
        vt::TVSoundManager manager({{events, queue, clock, nullptr, &random, &random, {}}, nullptr});
        vt::TVValue cell(vt::TVValueKind::U8);
        // Every name resolves to this one U8 cell, held by reference, so cell is declared before
        // the player and outlives it.
        vt::TVMusicPlayer player(manager, [&cell](std::string_view) { return &cell; });
        vt::TVStream again({reinterpret_cast<const std::byte*>(data), size}, "music.bin");
        player.Load(again);
        std::size_t asked = 0;
        for (const auto& entry : table->entries) {
            // Sixteen entries are used; the seventeenth ends the loop before its node is built.
            if (++asked > 16)
                break;
            const vt::TVNodeLocation node{static_cast<std::uint8_t>(entry.world), static_cast<std::uint8_t>(entry.zone),
                                          static_cast<std::uint16_t>(entry.node)};
            static_cast<void>(player.HasMusicFor(node));
            player.SelectMusicFor(node);
            player.Update();
        }
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::MusicTable table;
    testkit::MusicStep conditional;
    conditional.condition = "global.state.w1.lake";
    conditional.expected = 1;
    conditional.set = 2;
    conditional.references = {{"a", "shared.sound.sequence.a"}, {"b", "shared.sound.sequence.b"}};
    testkit::MusicStep always;
    always.references = {{"c", "shared.sound.sequence.c"}};
    testkit::MusicEntry entry;
    entry.world = 1;
    entry.steps = {conditional, always};
    // Both entries share the same steps; the copy differs only in zone and node.
    testkit::MusicEntry node = entry;
    node.zone = 2;
    node.node = 30;
    table.entries = {entry, node};
    return {testkit::WriteMusicTable(table), testkit::WriteMusicTable({})};
}
