/*
 * Reads typed material parameters from a record stream, converts colours, animates texture
 * matrices and decides when a draw must set its states again. A material class first binds its
 * fields into a parameter table; loading then finds each (format, id) pair there and writes the
 * value through the bound pointer. The shared context keeps two markers, the last effect and the
 * last material class. A changed setting clears the effect marker if it names the material's
 * owner, and the start of a frame clears both. The table must be filled before loading, because
 * values without an entry are logged and dropped.
 */
#include "render/material/internal_effect.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"
#include "render/material/shader_loader.h"
#include "render/texture/texture_record.h"

namespace vt {

// --- TVMaterialContext ---------------------------------------------------------

TVMaterialContext::TVMaterialContext(TVRenderStateCache& cache, TVTransformState& transforms, gfx::Device* device)
    : m_cache(cache),
      m_transforms(transforms),
      m_device(device),
      m_caps(device ? device->GetDeviceCaps() : gfx::FullCaps(2048))
{
    // This fallback is what Textures() returns until SetTextures supplies a context, so it needs
    // the same device.
    m_ownTextures.device = device;
}

std::uint32_t TVMaterialContext::TexCoordIndexOf(std::uint32_t set) const
{
    // Without a primitive the mapping is the identity: set 1 gives index 1.
    return m_primitive ? m_primitive->TexCoordIndexOf(set) : set;
}

void TVMaterialContext::BeginFrame()
{
    ++m_frame;
    m_lastEffect = nullptr;
    m_lastClass = nullptr;
    UseFixedFunction();
}

void TVMaterialContext::InstallFrameHook(TVRenderLayers& layers)
{
    layers.AddFrameStartHook([this] { BeginFrame(); });
}

void TVMaterialContext::UseFixedFunction()
{
    // The device itself is asked, so a shader selected by other code is also noticed and no call
    // is made when none is selected.
    if (!m_device || m_device->GetPixelShader() == nullptr)
        return;
    // With a loader, deselecting goes through its selection object instead of straight to the
    // device.
    if (m_shaders)
        m_shaders->Selection().Deselect(*m_device);
    else
        m_device->SetPixelShader(nullptr);
}

// --- record values ---------------------------------------------------------------

namespace {

// Dividing by 255 maps 0xFF to exactly 1.0; 0x80 gives 128/255, about 0.502.
float Channel(std::uint32_t value, int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; }

// Clamping before rounding keeps the result within eight bits, so PackArgb can shift and OR the
// channels without one spilling into the next. A value of 0.5 gives 127.5, which lround takes to
// 128.
std::uint32_t Byte(float channel)
{
    if (!(channel > 0.0f))  // NaN too
        return 0;
    if (channel >= 1.0f)
        return 255;
    return static_cast<std::uint32_t>(std::lround(channel * 255.0f));
}

}  // namespace

gfx::ColorValue ColorFromRecord(std::uint32_t rgba)
{
    // The byte order is the reverse of ColorFromPacked: 0xFF000080 is full red with alpha 0.502
    // here, but red 0.502 with full alpha there. Swapping the two functions exchanges red with
    // alpha and green with blue.
    return {Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Channel(rgba, 0)};
}

gfx::ColorValue ColorFromPacked(std::uint32_t abgr)
{
    return {Channel(abgr, 0), Channel(abgr, 8), Channel(abgr, 16), Channel(abgr, 24)};
}

std::uint32_t PackArgb(const gfx::ColorValue& c)
{
    // Red 1, green 0, blue 0 and alpha 0.5 give 0x80FF0000.
    return Byte(c.a) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

// Consumes 16 * 4 = 64 bytes, which must agree with the Matrix size in ParameterValueSize, or
// skipped and read matrices would advance the stream differently.
Matrix ReadRecordMatrix(TVStream& stream)
{
    Matrix m;
    for (auto& row : m.m)
        for (float& value : row)
            value = stream.ReadF32();
    return m;
}

// A result of 0 has two meanings, so a caller must test for the object format before taking 0 as
// unknown, as ReadParameter does.
std::uint32_t ParameterValueSize(std::uint32_t format)
{
    switch (static_cast<TVParameterFormat>(format)) {
    case TVParameterFormat::Word:
    case TVParameterFormat::Float:
    case TVParameterFormat::Color:
    case TVParameterFormat::Enum: return 4;
    case TVParameterFormat::Matrix: return 64;
    case TVParameterFormat::Flag: return 1;
    case TVParameterFormat::Object: return 0;
    }
    // Reached for codes that match no enumerator, since the cast from the record's number checks
    // nothing.
    return 0;
}

bool IsKnownParameterFormat(std::uint32_t format)
{
    // 13 is the object format, known although its size is reported as 0.
    return format == 13 || ParameterValueSize(format) != 0;
}

// --- TVMaterialColor ---------------------------------------------------------------

TVMaterialColor::TVMaterialColor()
{
    const gfx::ColorValue white{1, 1, 1, 1};
    m_record.diffuse = m_record.ambient = m_record.specular = m_record.emissive = white;
    m_record.power = 0;
}

// The table receives pointers into this object, so it must stay in place as long as the material's
// table is used. Loading writes through them past the setters: a loaded opacity reaches the
// diffuse alpha only when SyncDiffuseAlpha, SetDiffuse or SetOpacity runs.
void TVMaterialColor::Register(TVInternalEffect& material)
{
    material.RegisterColor(kEmissiveId, &m_record.emissive);
    material.RegisterColor(kAmbientId, &m_record.ambient);
    material.RegisterColor(kDiffuseId, &m_record.diffuse);
    material.RegisterColor(kSpecularId, &m_record.specular);
    material.RegisterFloat(kPowerId, &m_record.power);
    material.RegisterFloat(kOpacityId, &m_opacity);
}

void TVMaterialColor::Apply(gfx::Device* device) const
{
    // Opacity has no field of its own in the device material; it travels as the diffuse alpha.
    if (device)
        device->SetMaterial(m_record);
}

// --- TVStageTransform ------------------------------------------------------------------

void TVStageTransform::Update(float frameTime)
{
    if (speedU == 0 && speedV == 0 && rotationSpeed == 0)
        return;
    const float angle = frameTime * rotationSpeed;
    // Both offsets are taken before the rotation below, which can itself change row 3 of the
    // matrix. The scroll is then added as a difference, so it does not overwrite what the rotation
    // did.
    const float currentU = OffsetU();
    const float currentV = OffsetV();
    float newU = currentU + frameTime * speedU;
    float newV = currentV + frameTime * speedV;
    // Ends an axis that reaches or passes its target in this step. At offset 0.98, speed 0.5,
    // frame time 0.1 and target 1.0, the new value 1.03 is cut back to 1.0 and the speed becomes
    // 0. Without the flag the axis scrolls on past the target.
    auto stopAt = [](bool& stop, float& speed, float& value, float target) {
        if (!stop)
            return;
        if ((speed >= 0 && value >= target) || (speed < 0 && value <= target)) {
            value = target;
            stop = false;
            speed = 0;
        }
    };
    stopAt(stopU, speedU, newU, targetU);
    stopAt(stopV, speedV, newV, targetV);
    if (angle != 0)
        Rotate(centreU, centreV, angle);
    Offset(newU - currentU, newV - currentV);
}

// Multiplying on the right scales the result of the existing transform, its translation included:
// an offset of 0.5 scaled by 2 becomes 1.0.
void TVStageTransform::Scale(float su, float sv) { matrix = matrix * MatScaling({su, sv, 1, 1}); }

void TVStageTransform::Rotate(float cu, float cv, float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    // The centre is moved to the origin, the turn is made there and the centre is moved back, so
    // the centre point stays fixed. Changing the order of the factors would turn about another
    // point.
    matrix = matrix * MatTranslation({-cu, -cv, 0}) * MatRotationZ(radians) * MatTranslation({cu, cv, 0});
}

void TVStageTransform::Offset(float du, float dv)
{
    matrix.m[3][0] += du;
    matrix.m[3][1] += dv;
}

void TVStageTransform::SetOffset(float u, float v)
{
    matrix.m[3][0] = u;
    matrix.m[3][1] = v;
}

void TVStageTransform::ScrollTo(float duration, float tu, float tv, bool stopOnU, bool stopOnV)
{
    targetU = tu;
    targetV = tv;
    // Written as a negation so that a NaN duration also takes this branch and is not divided by.
    if (!(duration > 0)) {
        // No time to scroll in: the target is reached at once.
        SetOffset(tu, tv);
        speedU = speedV = 0;
        stopU = stopV = false;
        return;
    }
    // Speeds are per second: from 0.25 to 1.0 in 2 seconds gives 0.375. The first Update that
    // reaches the target clears the speed if the axis has its stop flag.
    speedU = (tu - OffsetU()) / duration;
    speedV = (tv - OffsetV()) / duration;
    stopU = stopOnU;
    stopV = stopOnV;
}

Matrix TVStageTransform::DeviceMatrix(std::uint32_t texCoordMode) const
{
    Matrix m = matrix;
    // Direct3D's fixed-function pipeline extends a two-component coordinate to (u, v, 1, 0), so
    // index row 2 acts as the translation and index row 3 is multiplied by 0. The copy is made in
    // a local matrix, leaving the animated one unchanged.
    if (texCoordMode == 0) {
        m.m[2][0] = m.m[3][0];
        m.m[2][1] = m.m[3][1];
    }
    return m;
}

// --- TVInternalEffect ----------------------------------------------------------------

TVInternalEffect::TVInternalEffect(const TVInternalEffect& source)
    : m_context(source.m_context),
      m_headerWord(source.m_headerWord),
      m_parameterCount(source.m_parameterCount),
      m_effectTypeId(source.m_effectTypeId)
{
}

// Id and format together form the key, and replacing in place keeps each pair unique, so the first
// match in ReadParameter is the only one.
void TVInternalEffect::Register(std::uint32_t id, std::uint32_t format, TVParameterEntry::Target target,
                                std::uint32_t offset)
{
    for (TVParameterEntry& entry : m_parameters) {
        if (entry.id == id && entry.format == format) {
            entry.target = target;
            entry.enumOffset = offset;
            return;
        }
    }
    m_parameters.push_back({id, format, target, offset});
}

// Each of these functions ties a format code to one pointer type. ReadParameter picks the variant
// member by format alone, so a wrong pairing would make std::get throw.
void TVInternalEffect::RegisterWord(std::uint32_t id, std::uint32_t* target) { Register(id, 0, target, 0); }
void TVInternalEffect::RegisterFloat(std::uint32_t id, float* target) { Register(id, 4, target, 0); }
void TVInternalEffect::RegisterMatrix(std::uint32_t id, Matrix* target) { Register(id, 10, target, 0); }
void TVInternalEffect::RegisterColor(std::uint32_t id, gfx::ColorValue* target) { Register(id, 12, target, 0); }
void TVInternalEffect::RegisterTexture(std::uint32_t id, TVTextureRecordRef* target) { Register(id, 13, target, 0); }
void TVInternalEffect::RegisterEnum(std::uint32_t id, std::uint32_t* target, std::uint32_t offset)
{
    Register(id, 14, target, offset);
}
void TVInternalEffect::RegisterFlag(std::uint32_t id, std::uint8_t* target) { Register(id, 15, target, 0); }

namespace {

// An object parameter: the texture record it names, or none. Objects of
// other classes are released.
TVTextureRecordRef ReadTextureParameter(TVStream& stream, TVClassRegistry* registry)
{
    // Fail must not return here, because the next statement uses the registry.
    if (!registry)
        stream.Fail("a texture parameter cannot be read without the class registry");
    TVResourceRef<TVResource> object = registry->ReadObjectReference(stream);
    // The cast yields null for a null object as well as for one of another class, so both end as
    // an empty reference.
    if (auto* texture = dynamic_cast<TVTextureRecord*>(object.Get()))
        return TVTextureRecordRef(texture);
    return {};
}

std::string Hex8(std::uint32_t value)
{
    // Eight hex digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%.8x", value);
    return text;
}

}  // namespace

bool TVInternalEffect::ReadParameter(TVStream& stream, std::uint32_t format, std::uint32_t id,
                                     TVClassRegistry* registry)
{
    const TVParameterEntry* match = nullptr;
    for (const TVParameterEntry& entry : m_parameters) {
        if (entry.id == id && entry.format == format) {
            match = &entry;
            break;
        }
    }
    if (!match) {
        TVLog::WarningLine("Unknown effect parameter: format=" + Hex8(format) + " id=" + Hex8(id));
        // The value is passed over, so the parameters after it are read in
        // step; only a format of unknown size leaves no way on.
        if (format == gfx::Value(TVParameterFormat::Object)) {
            ReadTextureParameter(stream, registry);
        } else if (const std::uint32_t size = ParameterValueSize(format); size != 0) {
            stream.Skip(size);
        } else {
            stream.Fail("effect parameter " + Hex8(id) + " has the unknown format " + Hex8(format));
        }
        return false;
    }
    const TVParameterEntry entry = *match;
    switch (static_cast<TVParameterFormat>(format)) {
    case TVParameterFormat::Word: *std::get<std::uint32_t*>(entry.target) = stream.ReadU32(); break;
    case TVParameterFormat::Float: *std::get<float*>(entry.target) = stream.ReadF32(); break;
    case TVParameterFormat::Matrix: *std::get<Matrix*>(entry.target) = ReadRecordMatrix(stream); break;
    case TVParameterFormat::Color: *std::get<gfx::ColorValue*>(entry.target) = ColorFromRecord(stream.ReadU32()); break;
    case TVParameterFormat::Object:
        *std::get<TVTextureRecordRef*>(entry.target) = ReadTextureParameter(stream, registry);
        break;
    case TVParameterFormat::Enum:
        *std::get<std::uint32_t*>(entry.target) = stream.ReadU32() + entry.enumOffset;
        // The addition is unsigned and the sum is not range-checked: a stored 4 with offset 1
        // gives 5.
        break;
    case TVParameterFormat::Flag: *std::get<std::uint8_t*>(entry.target) = stream.ReadU8(); break;
    }
    return true;
}

// The layout of a material's part of an effect record: a header word, the
// parameter count, then (format, id, value) for each parameter.
void TVInternalEffect::LoadFromStream(TVStream& stream, TVClassRegistry* registry)
{
    m_loadWord = 0;
    m_headerWord = stream.ReadU32();
    m_parameterCount = stream.ReadU32();
    // The smallest parameter is a flag: format, id and one byte.
    stream.RequireRecords(m_parameterCount, 9);
    // The false returned for an unknown parameter is ignored: its value has been passed over, and
    // the loop goes on. The count kept in the material therefore includes such parameters.
    for (std::uint32_t i = 0; i < m_parameterCount; ++i) {
        const std::uint32_t format = stream.ReadU32();
        const std::uint32_t id = stream.ReadU32();
        ReadParameter(stream, format, id, registry);
    }
    // The class hook runs once all values are in place; NoteChange follows, so the owner's next
    // draw sets up the loaded settings.
    AfterLoad();
    NoteChange();
}

void TVInternalEffect::SetEmissiveColor(std::uint32_t packed)
{
    const gfx::ColorValue c = ColorFromPacked(packed);
    // The packed setters go through the virtual float setters, so a class overriding those gets
    // both forms, including any change notice.
    SetEmissive(c.r, c.g, c.b, c.a);
}

void TVInternalEffect::SetAmbientColor(std::uint32_t packed)
{
    const gfx::ColorValue c = ColorFromPacked(packed);
    SetAmbient(c.r, c.g, c.b, c.a);
}

void TVInternalEffect::SetDiffuseColor(std::uint32_t packed)
{
    const gfx::ColorValue c = ColorFromPacked(packed);
    // In TVColoredMaterial the unpacked alpha has no effect, since SetDiffuse puts the opacity in
    // its place.
    SetDiffuse(c.r, c.g, c.b, c.a);
}

void TVInternalEffect::SetSpecularColor(std::uint32_t packed)
{
    const gfx::ColorValue c = ColorFromPacked(packed);
    SetSpecular(c.r, c.g, c.b, c.a);
}

void TVInternalEffect::NoteChange() const
{
    // Another effect's marker is left alone, as its states are not touched by this change. A
    // material without an owner has nothing to clear.
    if (m_owner && m_context.LastEffect() == m_owner)
        m_context.SetLastEffect(nullptr);
}

// typeid of the dereferenced object names the most derived class, and type_info objects live until
// the program ends, so the stored pointer stays valid.
void TVInternalEffect::MarkClassSetUp() const { m_context.SetLastMaterialClass(&typeid(*this)); }

bool TVInternalEffect::ClassIsSetUp() const
{
    const std::type_info* last = m_context.LastMaterialClass();
    // Compares the type_info objects, not their addresses, because one type may have more than one
    // such object.
    return last != nullptr && *last == typeid(*this);
}

// --- TVColoredMaterial -----------------------------------------------------------------

void TVColoredMaterial::SetEmissive(float r, float g, float b, float a)
{
    m_color.SetEmissive({r, g, b, a});
    NoteChange();
}

void TVColoredMaterial::SetAmbient(float r, float g, float b, float a)
{
    m_color.SetAmbient({r, g, b, a});
    NoteChange();
}

void TVColoredMaterial::SetDiffuse(float r, float g, float b, float a)
{
    m_color.SetDiffuse({r, g, b, a});
    NoteChange();
}

void TVColoredMaterial::SetSpecular(float r, float g, float b, float a)
{
    m_color.SetSpecular({r, g, b, a});
    NoteChange();
}

void TVColoredMaterial::SetOpacity(float value)
{
    // Also rewrites the diffuse alpha, which is how the new opacity reaches the device.
    m_color.SetOpacity(value);
    NoteChange();
}

void TVColoredMaterial::SetPower(float value)
{
    m_color.SetPower(value);
    NoteChange();
}

void TVColoredMaterial::SetSrcBlend(std::uint32_t value)
{
    m_srcBlend = value;
    NoteChange();
}

void TVColoredMaterial::SetDestBlend(std::uint32_t value)
{
    m_destBlend = value;
    NoteChange();
}

void TVColoredMaterial::SetBlendOp(std::uint32_t value)
{
    m_blendOp = value;
    NoteChange();
}

void TVColoredMaterial::RegisterColorAndBlend()
{
    m_color.Register(*this);
    // The offset of 1 applies to loaded values only; SetSrcBlend and its siblings store their
    // argument as given.
    RegisterEnum(kSrcBlendId, &m_srcBlend, 1);
    RegisterEnum(kDestBlendId, &m_destBlend, 1);
    RegisterEnum(kBlendOpId, &m_blendOp, 1);
}

void TVColoredMaterial::ApplyColor() const { m_color.Apply(Context().Device()); }

void TVColoredMaterial::ApplyBlend() const { Context().Cache().SetBlend(m_srcBlend, m_destBlend, m_blendOp); }

}  // namespace vt
