// Reads the input as a run of value records: a selector byte names a type code
// (every code from 0 to 15, with or without a kind) and whether the record is a
// whole state variable. Each cell read is written back and must read back the
// same, and is read through every getter and converted into every kind.
#include <cstdlib>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "fuzz/fuzz_target.h"

namespace {

constexpr vt::TVValueKind kAllKinds[] = {
    vt::TVValueKind::Empty, vt::TVValueKind::U8,     vt::TVValueKind::U16,     vt::TVValueKind::U32,
    vt::TVValueKind::S8,    vt::TVValueKind::S16,    vt::TVValueKind::S32,     vt::TVValueKind::F32,
    vt::TVValueKind::Bool,  vt::TVValueKind::String, vt::TVValueKind::Vector3, vt::TVValueKind::Name,
    vt::TVValueKind::Vector2,
};

void Exercise(const vt::TVValue& cell)
{
    vt::TVStreamWriter w;
    cell.WriteValue(w);
    vt::TVStream back = w.ToStream("back.bin");
    vt::TVValue again(cell.Kind());
    again.ReadValue(back);
    if (!again.IdenticalTo(cell) || !back.AtEnd())
        std::abort();  // what we write must read back

    volatile std::int64_t sink = std::int64_t{cell.GetU8()} + cell.GetS8() + cell.GetU16() + cell.GetS16() +
                                 cell.GetS32() + cell.GetU32() + cell.GetBool();
    volatile float real = cell.GetF32();
    (void)sink;
    (void)real;
    (void)cell.GetString();
    (void)cell.GetVector3();
    (void)cell.GetVector2();
    for (vt::TVValueKind kind : kAllKinds) {
        vt::TVValue converted(kind);
        converted.SetFrom(cell);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    vt::TVEventRegistry registry;
    try {
        while (!s.AtEnd()) {
            const std::uint8_t selector = s.ReadU8();
            if (selector & 0x80) {
                vt::TVStateVariable variable(registry);
                variable.LoadFromStream(s);
                if (variable.Value())
                    Exercise(*variable.Value());
                continue;
            }
            auto cell = vt::TVValue::OfTypeCode(selector & 0x0F);
            if (!cell)
                continue;
            cell->ReadValue(s);
            Exercise(*cell);
        }
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    TVStreamWriter w;
    for (std::uint32_t code = 1; code <= 13; ++code) {
        auto cell = TVValue::OfTypeCode(code);
        if (!cell)
            continue;
        cell->SetString("-12.5");
        cell->SetVector3({1.5f, -2.0f, 8.0f});
        w.WriteU8(static_cast<std::uint8_t>(code));
        cell->WriteValue(w);
    }
    std::vector<std::vector<std::byte>> seeds{w.Take()};

    TVStreamWriter variable;
    variable.WriteU8(0x80);
    variable.WriteU32(0);
    WriteCryptedString(variable, "bridge_at200");
    variable.WriteU32(13);
    WriteString(variable, "w1_z03_n060");
    variable.WriteU8(0x80);
    variable.WriteU32(0);
    WriteCryptedString(variable, "lamp");
    variable.WriteU32(12);  // no kind
    seeds.push_back(variable.Take());
    return seeds;
}
