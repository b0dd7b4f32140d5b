/*
 * Turns light records from a stream into lights the graphics device can use. Loading stores the
 * record's numbers and the matrix as two separate members, and the position and direction stay out
 * of the record. They are worked out from the matrix on each conversion, so a later change of the
 * matrix shows in the next device light. A scene node's light holds just a reference to such a
 * light, read through the class registry.
 */
#include "render/mesh/scene_light.h"

#include <cmath>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"
#include "core/log.h"

namespace vt {

namespace {

float ReadValue(TVStream& stream)
{
    stream.Skip(8);
    return stream.ReadF32();
}

gfx::ColorValue ReadColour(TVStream& stream)
{
    stream.Skip(8);
    gfx::ColorValue c;
    c.r = stream.ReadF32();
    c.g = stream.ReadF32();
    c.b = stream.ReadF32();
    c.a = stream.ReadF32();
    return c;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void TVLight::LoadFromStream(TVStream& stream)
{
    std::string name = ReadStringField(stream, TVStringField::GeometryName);
    TVLightRecord record;
    switch (stream.ReadU32()) {
    case kPointKind: record.type = gfx::Value(gfx::LightType::Point); break;
    case kDirectionalKind: record.type = gfx::Value(gfx::LightType::Directional); break;
    case kSpotKind: record.type = gfx::Value(gfx::LightType::Spot); break;
    // Type 0 is neither directional nor point, so both optional groups below are read: seven
    // values of 12 bytes, 84 in all, against 48 for a point light and 36 for a directional one.
    default: record.type = 0; break;
    }
    stream.Skip(4 + 12);
    Matrix matrix;
    // The first four floats fill column 0 from row 0 to row 3, so the translation in row 3 comes
    // from the 4th, 8th and 12th floats.
    for (std::size_t column = 0; column < 4; ++column)
        for (std::size_t row = 0; row < 4; ++row)
            matrix.m[row][column] = stream.ReadF32();
    record.ambient = ReadColour(stream);
    record.diffuse = ReadColour(stream);
    record.specular = ReadColour(stream);
    if (record.type != gfx::Value(gfx::LightType::Directional)) {
        record.range = ReadValue(stream);
        record.attenuation0 = ReadValue(stream);
        record.attenuation1 = ReadValue(stream);
        record.attenuation2 = ReadValue(stream);
    }
    if (record.type != gfx::Value(gfx::LightType::Point)) {
        record.theta = ReadValue(stream);
        record.phi = ReadValue(stream);
        record.falloff = ReadValue(stream);
    }
    // Members change only after the last read, so a record that throws halfway leaves the light as
    // it was.
    SetName(std::move(name));
    m_record = record;
    m_matrix = matrix;
}

bool TVLight::ToDeviceLight(gfx::Light& light) const
{
    const std::uint32_t type = m_record.type;
    // The range test relies on point being the lowest and directional the highest of the three
    // values.
    if (type < gfx::Value(gfx::LightType::Point) || type > gfx::Value(gfx::LightType::Directional))
        return false;
    const Vector3 position{m_matrix.m[3][0], m_matrix.m[3][1], m_matrix.m[3][2]};
    const Vector3 direction = Vec3Normalize({-m_matrix.m[2][0], -m_matrix.m[2][1], -m_matrix.m[2][2]});
    const bool aimed = type != gfx::Value(gfx::LightType::Point);
    // A point light shines all round, so its direction is not tested and a degenerate matrix row
    // does not reject it.
    if (aimed && (Vec3IsZero(direction) || !IsFinite(direction)))
        return false;
    if (!IsFinite(position))
        return false;
    light.type = static_cast<gfx::LightType>(type);
    light.diffuse = m_record.diffuse;
    light.specular = m_record.specular;
    light.ambient = m_record.ambient;
    light.position = {position.x, position.y, position.z};
    light.direction = {direction.x, direction.y, direction.z};
    light.range = m_record.range;
    light.falloff = m_record.falloff;
    light.attenuation0 = m_record.attenuation0;
    light.attenuation1 = m_record.attenuation1;
    light.attenuation2 = m_record.attenuation2;
    light.theta = m_record.theta;
    light.phi = m_record.phi;
    return true;
}

void TVSceneLight::LoadFromStream(TVStream& stream)
{
    std::string name = ReadStringField(stream, TVStringField::GeometryName);
    TVResourceRef<TVResource> object;
    // Without a registry a zero byte still reads as no object; any other value fails the stream.
    if (m_registry)
        object = m_registry->ReadObjectReference(stream);
    else if (stream.ReadU8() != 0)
        stream.Fail("a node light read without the class registry");
    // The cast of a null reference is null too, so a missing object clears the light without a
    // warning.
    auto* light = dynamic_cast<TVLight*>(object.Get());
    if (object && !light)
        TVLog::WarningLine("Light \"" + name + "\" in " + stream.Name() + ": an object of another class");
    SetName(std::move(name));
    m_light = TVResourceRef<TVLight>(light);
}

}  // namespace vt
