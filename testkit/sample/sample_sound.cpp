/*
 * Generates tones and the files that make them playable. For each node a pass of the loop builds a
 * bank and gathers the matching project entries, the pack entry and the node's world; the project,
 * the pack index and the music table are written from these lists afterwards. A bank and the
 * project are joined by sound id and project id, so both sides must be given the same pair. The
 * music gets its own bank and a sequence that the table names by path.
 */
#include "testkit/sample/sample_sound.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "testkit/sb0_writer.h"
#include "testkit/sound_project_writer.h"

namespace vt::testkit {

std::string SampleNodeName(const SampleSoundNode& node)
{
    char name[32];
    // World 1, zone 1, node 10 gives w1_z01_n010; the widths are minimums, and even the longest
    // result, w255_z255_n65535, is 16 characters and fits.
    std::snprintf(name, sizeof name, "w%u_z%02u_n%03u", static_cast<unsigned>(node.world),
                  static_cast<unsigned>(node.zone), static_cast<unsigned>(node.node));
    return name;
}

std::string SampleAmbientName(const SampleSoundNode& node) { return "ambient_" + SampleNodeName(node); }

void AddSampleSound(M4BFolder& soundArchive, M4BFolder& commonArchive, std::span<const SampleSoundNode> nodes,
                    std::span<const SampleSoundEffect> effects)
{
    std::vector<SndSound> ambients;
    std::vector<SoundPackEntry> pack;
    std::vector<std::uint32_t> worlds;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SampleSoundNode& node = nodes[i];
        const auto soundId = static_cast<std::uint16_t>(i + 1);
        // A whole number of periods, so that the loop joins without a click.
        const float frequency = kSampleAmbientFrequency + 110.0f * static_cast<float>(i);
        Sb0Writer bank;
        bank.AddEntry(soundId, kSampleAmbientProject,
                      bank.AddSample(InlineSample(1, 1, kSampleToneRate, 16,
                                                  ToneSamples(frequency, 1.0f, kSampleToneRate), true)));
        std::vector<SndSound> tones;
        std::size_t j = 0;
        for (const SampleSoundEffect& wanted : effects) {
            // The formatted names stand in for world, zone and node together; an effect whose node
            // is not in the list is left out.
            if (SampleNodeName(wanted.node) != SampleNodeName(node))
                continue;
            // The second effect on the node with index 1 gets 200 + 16 + 1 = 217. A node has room
            // for 16 effects, since a seventeenth would take the first id of the next node.
            const auto effectId = static_cast<std::uint16_t>(kSampleEffectSoundIds + 16 * i + j);
            // Twice the node's ambient frequency plus 55 Hz per effect keeps the tones apart: the
            // first node's are 660, 715 and 770 Hz.
            bank.AddEntry(effectId, kSampleAmbientProject,
                          bank.AddSample(InlineSample(1, 1, kSampleToneRate, 16,
                                                      ToneSamples(2 * frequency + 55.0f * static_cast<float>(j),
                                                                  0.25f, kSampleToneRate))));
            SndSound effect;
            effect.name = wanted.name;
            effect.soundId = effectId;
            effect.projectId = kSampleAmbientProject;
            effect.line = 1;
            // The play mode stays at its default, unlike the ambient's 1, as this tone waits until
            // something plays it.
            SndNodeSettings waits{node.world, node.zone, node.node, {}};
            waits.settings.volume = SndValue::F32(-6.0f);
            effect.nodes.push_back(std::move(waits));
            tones.push_back(std::move(effect));
            ++j;
        }
        soundArchive.AddFile("data/" + SampleNodeName(node) + ".sb0", bank.Build());

        SndSound ambient;
        ambient.name = SampleAmbientName(node);
        ambient.soundId = soundId;
        ambient.projectId = kSampleAmbientProject;
        ambient.type = 0;
        ambient.line = 1;
        SndNodeSettings here{node.world, node.zone, node.node, {}};
        here.settings.volume = SndValue::F32(-6.0f);
        here.settings.fadeIn = SndValue::F32(0.5f);
        here.settings.fadeOut = SndValue::F32(0.5f);
        here.settings.repeatLimit = SndValue::S32(-1);
        here.settings.playMode = 1;
        ambient.nodes.push_back(std::move(here));
        ambients.push_back(std::move(ambient));
        for (SndSound& tone : tones)
            ambients.push_back(std::move(tone));
        pack.push_back({SampleNodeName(node), {SampleNodeName(node)}});
        // Two nodes of one world must give one music entry, so a world is noted the first time it
        // is seen.
        if (std::find(worlds.begin(), worlds.end(), node.world) == worlds.end())
            worlds.push_back(node.world);
    }
    soundArchive.AddFile("sample.snd", WriteSoundProject(ambients));

    Sb0Writer music;
    const std::uint32_t theme = music.AddSample(
        InlineSample(1, 1, kSampleToneRate, 16, ToneSamples(kSampleMusicFrequency, 2.0f, kSampleToneRate, 0.2f)));
    music.AddEntry(kSampleMusicSoundId, kSampleMusicProject, theme);
    soundArchive.AddFile("data/seq_sample_music.sb0", music.Build());
    pack.push_back({"seq_sample_music", {"seq_sample_music"}});

    SndSequence sequence;
    sequence.name = "sample_music";
    sequence.level = SndValue::F32(-3.0f);
    sequence.loopCount = SndValue::S32(-1);
    sequence.rate = SndValue::F32(1.0f);
    SndSound themeSound;
    themeSound.name = "sample_theme";
    themeSound.soundId = kSampleMusicSoundId;
    themeSound.projectId = kSampleMusicProject;
    themeSound.line = 0;
    themeSound.defaults.volume = SndValue::F32(0.0f);
    themeSound.defaults.fadeOut = SndValue::F32(0.5f);
    themeSound.defaults.playMode = 1;
    sequence.sounds.push_back(themeSound);
    SndFamily family;
    family.name = "theme";
    // The family finds its sound by name, so this has to equal themeSound.name.
    family.sounds = {"sample_theme"};
    family.repeat = SndValue::S32(-1);
    family.startDelay = SndValue::F32(0.0f);
    family.withinPass = SndValue::F32(1.0f);
    family.betweenPasses = SndValue::Range(1.0f, 3.0f);
    sequence.families.push_back(std::move(family));
    soundArchive.AddFile("sequence/sample_music.snd", WriteSoundSequence(sequence));
    soundArchive.AddFile("data/gamesnd_vidi4.sp0", WriteSoundPack(pack));

    MusicTable table;
    for (std::uint32_t world : worlds) {
        MusicStep step;
        // The path ends in the sequence's name, and so has to change with it.
        step.references.push_back({"theme", "shared.sound.sequence.sample_music"});
        MusicEntry entry;
        entry.world = world;
        entry.steps.push_back(std::move(step));
        table.entries.push_back(std::move(entry));
    }
    std::erase_if(commonArchive.files, [](const M4BFile& file) { return file.name == "music.bin"; });
    commonArchive.AddFile("music.bin", WriteMusicTable(table));
}

}  // namespace vt::testkit
