// Loads the input as a ".snd" project and as a sound sequence (external
// value files being the input again), then asks every sound for its
// settings on the nodes it names.
#include "core/clock/main_thread_queue.h"
#include "fuzz/fuzz_target.h"
#include "sound/playback/sequence.h"
#include "sound/playback/sound_context.h"
#include "sound/project/sound_project.h"
#include "testkit/sound_project_writer.h"

namespace {

// Time stands still at zero, so what a sound answers cannot depend on how long the run takes.
class StillClock final : public vt::SoundClock {
public:
    double TotalTime() const override { return 0; }
    double FrameStep() const override { return 0; }
    double RealTime() const override { return 0; }
};

// Each node's own world, zone and node are handed back to the selection, so the lookup is asked
// for settings that exist. The four values are read once, after the last selection. A sound
// without node settings skips the loop and is read with nothing selected here.
void Query(vt::snd::Sound& sound)
{
    for (const auto& settings : sound.NodeSettings())
        sound.SelectNodeSettings({settings->world, settings->zone, settings->node});
    static_cast<void>(sound.VolumeSetting());
    static_cast<void>(sound.FadeInSetting());
    static_cast<void>(sound.FadeOutSetting());
    static_cast<void>(sound.RepeatLimitSetting());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vt::TVStream input({reinterpret_cast<const std::byte*>(data), size}, "fuzz.snd");
    vt::TVEventRegistry events;
    vt::TVMainThreadQueue queue(events);
    StillClock clock;
    vt::DefaultRandomSource random(1);
    // The context is given the objects declared above it, which therefore must stay declared
    // before it so that they are destroyed after it.
    vt::TVSoundContext context({events, queue, clock, nullptr, &random, &random, {}});
    // Any file name is answered with a copy of the input, so an external value leads back into the
    // same bytes, and reading it does not move the original stream.
    vt::snd::SoundValueReader values(random, [&input](std::string_view) { return std::optional(input); });
    {
        // Project and sequence each load from their own copy, so the second starts where the first
        // did. The project is gone before the sequence is built.
        vt::TVStream stream = input;
        vt::snd::Project project;
        project.Load(stream, context, values);
        for (const auto& sound : project.Sounds())
            Query(*sound);
    }
    {
        vt::TVStream stream = input;
        vt::snd::Sequence sequence(context);
        sequence.Load(stream, values);
        for (const auto& sound : sequence.Sounds())
            Query(*sound);
        static_cast<void>(sequence.HasSingleFamily());
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using testkit::SndValue;
    testkit::SndSound sound;
    sound.name = "wind";
    sound.soundId = 3;
    sound.projectId = 1;
    // A list holding a fixed value and a range, so that one value nests two other kinds.
    sound.defaults.volume = SndValue::Sequence({SndValue::F32(-3), SndValue::Range(-6, -2)});
    sound.defaults.fadeIn = SndValue::F32(0.5f);
    sound.defaults.repeatLimit = SndValue::S32(-1);
    sound.defaults.panning = SndValue::Panning(120);
    testkit::SndNodeSettings here{1, 2, 30, {}};
    here.settings.volume = SndValue::Vector(1, 2, 3);
    // The entry point answers this name with the seed itself.
    here.settings.fadeOut = SndValue::External("value.snd");
    here.settings.playMode = 1;
    sound.nodes.push_back(here);

    testkit::SndSequence sequence;
    sequence.name = "night";
    sequence.level = SndValue::F32(-3);
    sequence.loopCount = SndValue::S32(2);
    sequence.rate = SndValue::Range(1, 2);
    sequence.sounds = {sound};
    testkit::SndFamily family;
    family.name = "f";
    // Only "wind" is among the sequence's sounds. The second name matches none of them.
    family.sounds = {"wind", "missing"};
    family.mode = 2;
    family.flagText = "x";
    family.repeat = SndValue::S32(1);
    family.startDelay = SndValue::F32(0.5f);
    family.rules = 1;
    sequence.families = {family};
    // The project holds the same sound twice, so names and ids repeat. Every seed passes through
    // both loaders, and so also serves as input of the wrong kind for at least one of them.
    return {testkit::WriteSoundProject({sound, sound}), testkit::WriteSoundSequence(sequence),
            testkit::WriteSndValueFile(SndValue::Sequence({SndValue::F32(1)}))};
}
