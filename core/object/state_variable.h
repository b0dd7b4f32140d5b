#pragma once
// TVStateVariable: a game-state variable ("global.state.<group>.<name>"), a named
// object holding one value cell that behaviours, state tabs, the music player,
// the node loader and savegames read and set.

#include <cstdint>
#include <memory>

#include "core/object/base.h"
#include "core/object/value.h"

namespace vt {

class TVStateVariable : public TVBase {
public:
    explicit TVStateVariable(TVEventRegistry& events) : TVBase(events) {}

    // The cell; nullptr until loaded (or after a record with an unknown type).
    TVValue* Value() const { return m_value.get(); }
    // Replaces the cell with a fresh one of the kind; returns it.
    TVValue& CreateValue(TVValueKind kind);

    // The record: 4 skipped bytes, the name (bit-pair scrambled, u32 counted),
    // a u32 type code and the value in that type's stream form. A code without a
    // kind is logged as a warning and leaves the variable without a cell. A
    // short record throws TVStreamError and leaves the variable as it was.
    void LoadFromStream(TVStream& stream) override;

    // The value as s32 (0 without a cell).
    std::int32_t GetS32() const { return GetS32Value(m_value.get()); }

private:
    std::unique_ptr<TVValue> m_value;
};

}  // namespace vt
