// Reads the input as "options.m4o" in both layouts: no read past the bytes,
// and every current value in range afterwards.
#include <cstdlib>

#include "app/model/savegame/options_file.h"
#include "core/object/value.h"
#include "fuzz/fuzz_target.h"
#include "testkit/savegame_writer.h"

// Runs the same bytes through both layouts, each with fresh values and its own manager: first
// through ReadOptionsFile alone, then through the manager, which reads its defaults before the
// bytes. A broken expectation aborts the process: a ReadOptionsFile result above 23, a range check
// that reports anything, or an inverse animation level outside 0 to 3.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    vt::TVValue cameraSpeed(vt::TVValueKind::F32);
    cameraSpeed.SetF32(0.003f);
    // Just this one member has a value; a lookup of another name gets null.
    const vt::TVOptionMemberLookup members = [&](std::string_view name) -> const vt::TVValue* {
        return name == "m_def_cameraSpeed" ? &cameraSpeed : nullptr;
    };
    for (vt::TVOptionsLayout layout : {vt::TVOptionsLayout::Standard, vt::TVOptionsLayout::ShortDemo}) {
        vt::TVOptionValues raw;
        vt::TVOptionsFileExtras extras;
        if (vt::ReadOptionsFile(bytes, layout, raw, extras) > 23)
            std::abort();
        vt::TVOptionsManager manager(layout);
        manager.ReadDefaults(members);
        manager.LoadOptionsBytes(bytes);
        // The range check works on a copy, together with the defaults read above.
        vt::TVOptionValues checked = manager.Current();
        if (!vt::CheckOptionRanges(checked, manager.Defaults()).empty())
            std::abort();
        const std::int32_t inverse = manager.InverseAnimationLevel();
        if (inverse < 0 || inverse > 3)
            std::abort();
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const testkit::OptionsFileContents contents;
    return {testkit::WriteOptionsFile(contents, false), testkit::WriteOptionsFile(contents, true)};
}
