/*
 * Fills a named variable's value cell, either fresh by kind or from a stream record, handing each
 * new cell the variable's event registry.
 */
#include "core/object/state_variable.h"

#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/log.h"

namespace vt {

TVValue& TVStateVariable::CreateValue(TVValueKind kind)
{
    // Frees the old cell, so pointers taken earlier from Value() dangle.
    m_value = std::make_unique<TVValue>(kind, &Events());
    return *m_value;
}

void TVStateVariable::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadStringField(stream, TVStringField::NodeObjectName);
    const std::uint32_t code = stream.ReadU32();
    std::unique_ptr<TVValue> value = TVValue::OfTypeCode(code, &Events());
    if (!value) {
        SetName(std::move(name));
        m_value.reset();
        TVLog::WarningLine("State variable \"" + Name() + "\" has an unknown value type (" +
                           std::to_string(code) + ")");
        return;
    }
    // Read before anything is assigned: if this throws, the old name and cell are still in place.
    value->ReadValue(stream);
    SetName(std::move(name));
    m_value = std::move(value);
}

}  // namespace vt
