#pragma once
// TVInternalEffect, the base of every material: how one surface is drawn. A
// material sets texture stages, blend states, the device material and the
// texture transforms of each pass through the render-state cache and the
// transform state, animates its texture coordinates per frame, and reads its
// settings from the game's effect records as a list of typed parameters, each
// addressed by a 32-bit id with a format code.
//
// TVMaterialContext holds what every material of one device shares: the
// services it draws through and the two markers (the last effect and the last
// material class set up) by which a repeated setup is skipped. The frame-start
// hook of the render layers clears the markers each frame.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "platform/gfx/caps.h"
#include "platform/gfx/types.h"
#include "render/texture/texture.h"
#include "render/texture/texture_record.h"

namespace vt {

namespace gfx {
class Device;
}

class TVClassRegistry;
class TVClock;
class TVEffect;
class TVInternalEffect;
class TVRenderLayers;
class TVRenderStateCache;
class TVRenderTargetContext;
class TVShaderLoader;
class TVStream;
class TVTexture;
class TVTransformState;

// The primitive being drawn tells the materials which of its vertex
// coordinate sets carries a material's coordinate set (its channel ids).
class TVTexCoordSource {
public:
    virtual ~TVTexCoordSource() = default;
    virtual std::uint32_t TexCoordIndexOf(std::uint32_t set) const = 0;
};

// The projector screen effect, whose two projection matrices and mask the
// projected-texture material draws with.
class TVProjectorSource {
public:
    virtual ~TVProjectorSource() = default;
    virtual Matrix ProjectionMatrix(std::uint32_t index) const = 0;
    // Null when the projector has no mask.
    virtual TVTexture* MaskTexture() const = 0;
};

// What the materials did, for tests and benchmarks.
struct TVMaterialStats {
    std::uint64_t passes = 0;          // material passes set up
    std::uint64_t skippedEffects = 0;  // repeated draws of the last effect
    std::uint64_t stageSetups = 0;     // class-shared stage setups made
    std::uint64_t skippedStageSetups = 0;
};

class TVMaterialContext {
public:
    // Cache and transform state are not owned and must outlive the context.
    // Without a device materials set only cache states and transforms; the
    // capabilities are then those of the full device.
    TVMaterialContext(TVRenderStateCache& cache, TVTransformState& transforms, gfx::Device* device = nullptr);
    TVMaterialContext(const TVMaterialContext&) = delete;
    TVMaterialContext& operator=(const TVMaterialContext&) = delete;

    TVRenderStateCache& Cache() const { return m_cache; }
    TVTransformState& Transforms() const { return m_transforms; }
    gfx::Device* Device() const { return m_device; }

    // The capabilities the materials choose their ways of drawing by; the
    // device's at first.
    const gfx::Caps& Caps() const { return m_caps; }
    void SetCaps(const gfx::Caps& caps) { m_caps = caps; }

    // --- optional services, none owned; each must outlive the materials ---
    // The frame step of the texture-coordinate animation; none: no animation.
    const TVClock* Clock() const { return m_clock; }
    void SetClock(const TVClock* clock) { m_clock = clock; }
    // For the record textures a material creates (SetTextureImage); without
    // one, a context of the device alone.
    const TVTextureContext* Textures() const { return m_textures ? m_textures : &m_ownTextures; }
    void SetTextures(const TVTextureContext* textures) { m_textures = textures; }
    TVShaderLoader* Shaders() const { return m_shaders; }
    void SetShaders(TVShaderLoader* shaders) { m_shaders = shaders; }
    TVRenderTargetContext* Targets() const { return m_targets; }
    void SetTargets(TVRenderTargetContext* targets) { m_targets = targets; }
    TVProjectorSource* Projector() const { return m_projector; }
    void SetProjector(TVProjectorSource* projector) { m_projector = projector; }
    // The primitive being drawn; without one a coordinate set is its own index.
    const TVTexCoordSource* CurrentPrimitive() const { return m_primitive; }
    void SetCurrentPrimitive(const TVTexCoordSource* primitive) { m_primitive = primitive; }
    std::uint32_t TexCoordIndexOf(std::uint32_t set) const;

    // The configuration's Lightsets option: off, lightmap materials draw
    // their base texture alone.
    bool LightsetsEnabled() const { return m_lightsets; }
    void SetLightsetsEnabled(bool enabled) { m_lightsets = enabled; }

    // --- the markers ---
    const TVEffect* LastEffect() const { return m_lastEffect; }
    void SetLastEffect(const TVEffect* effect) { m_lastEffect = effect; }
    const std::type_info* LastMaterialClass() const { return m_lastClass; }
    void SetLastMaterialClass(const std::type_info* materialClass) { m_lastClass = materialClass; }
    // Drawing code that sets stage states by itself calls this, so the next
    // material sets its stages in full.
    void ForgetMaterialClass() { m_lastClass = nullptr; }
    // Forgets both markers, and the pixel shader the last lightmap left
    // selected, and counts the frame; the render layers run it at the start
    // of every frame.
    void BeginFrame();
    std::uint64_t Frame() const { return m_frame; }
    // Adds BeginFrame to the layers' frame-start hooks; the context must then
    // outlive the layers' drawing.
    void InstallFrameHook(TVRenderLayers& layers);
    // Returns the device to the fixed-function combiner when a pixel shader
    // is selected.
    void UseFixedFunction();

    // Live effects (each effect counts itself while it exists).
    std::int64_t LiveEffects() const { return m_liveEffects; }
    void CountEffect(std::int64_t delta) { m_liveEffects += delta; }

    TVMaterialStats& Stats() { return m_stats; }
    const TVMaterialStats& Stats() const { return m_stats; }

private:
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    gfx::Device* m_device;
    gfx::Caps m_caps;
    const TVClock* m_clock = nullptr;
    const TVTextureContext* m_textures = nullptr;
    TVTextureContext m_ownTextures;
    TVShaderLoader* m_shaders = nullptr;
    TVRenderTargetContext* m_targets = nullptr;
    TVProjectorSource* m_projector = nullptr;
    const TVTexCoordSource* m_primitive = nullptr;
    bool m_lightsets = true;
    const TVEffect* m_lastEffect = nullptr;
    const std::type_info* m_lastClass = nullptr;
    std::int64_t m_liveEffects = 0;
    std::uint64_t m_frame = 0;
    TVMaterialStats m_stats;
};

// --- values of the effect records ------------------------------------------

// Colours of the records: a u32 with red in the top byte and alpha in the low
// byte, each byte / 255.
gfx::ColorValue ColorFromRecord(std::uint32_t rgba);
// Colours of the setters: red in the lowest byte, then green, blue, alpha.
gfx::ColorValue ColorFromPacked(std::uint32_t abgr);
// A Direct3D colour (alpha in the top byte, then red, green, blue), each
// channel taken to the nearest of 0..255 (NaN as 0).
std::uint32_t PackArgb(const gfx::ColorValue& colour);
// The matrix layout of the effect and scene-graph records: 16 f32, row after
// row, passed to the device unchanged.
Matrix ReadRecordMatrix(TVStream& stream);

// The parameter format codes.
enum class TVParameterFormat : std::uint32_t {
    Word = 0,     // u32
    Float = 4,    // f32
    Matrix = 10,  // 64 bytes
    Color = 12,   // u32 colour, red in the top byte
    Object = 13,  // an object reference: the texture record
    Enum = 14,    // u32, stored plus a per-parameter offset
    Flag = 15,    // u8
};

// The bytes a parameter of the format takes in the record; 0 for the object
// format (its length is the object's) and for codes outside the table.
std::uint32_t ParameterValueSize(std::uint32_t format);
bool IsKnownParameterFormat(std::uint32_t format);

using TVTextureRecordRef = TVResourceRef<TVTextureRecord>;

// One entry of a material's parameter table: the field that receives the
// value and, for the enumerations, what is added to the stored value.
struct TVParameterEntry {
    using Target = std::variant<std::uint32_t*, float*, Matrix*, gfx::ColorValue*, TVTextureRecordRef*, std::uint8_t*>;
    std::uint32_t id = 0;
    std::uint32_t format = 0;
    Target target;
    std::uint32_t enumOffset = 0;
};

// --- TVMaterialColor ---------------------------------------------------------

// The material colours of a surface with its opacity. The diffuse alpha always
// equals the opacity after any setter ran.
class TVMaterialColor {
public:
    static constexpr std::uint32_t kEmissiveId = 0x10000000;
    static constexpr std::uint32_t kAmbientId = 0x20000000;
    static constexpr std::uint32_t kDiffuseId = 0x30000000;
    static constexpr std::uint32_t kSpecularId = 0x40000000;
    static constexpr std::uint32_t kPowerId = 0x50000000;
    static constexpr std::uint32_t kOpacityId = 0x60000000;

    TVMaterialColor();

    // Registers the six colour parameters in the material's table.
    void Register(TVInternalEffect& material);
    // Sets the device material (nothing without a device).
    void Apply(gfx::Device* device) const;
    void SyncDiffuseAlpha() { m_record.diffuse.a = m_opacity; }

    void SetEmissive(const gfx::ColorValue& c) { m_record.emissive = c; }
    void SetAmbient(const gfx::ColorValue& c) { m_record.ambient = c; }
    void SetSpecular(const gfx::ColorValue& c) { m_record.specular = c; }
    // The alpha given is replaced by the opacity.
    void SetDiffuse(const gfx::ColorValue& c)
    {
        m_record.diffuse = c;
        SyncDiffuseAlpha();
    }
    void SetOpacity(float value)
    {
        m_opacity = value;
        SyncDiffuseAlpha();
    }
    float GetOpacity() const { return m_opacity; }
    void SetPower(float value) { m_record.power = value; }

    const gfx::Material& Record() const { return m_record; }
    gfx::Material& Record() { return m_record; }

private:
    gfx::Material m_record;
    float m_opacity = 1.0f;
};

// --- the texture transform of one stage and its animation ----------------------

struct TVStageTransform {
    Matrix matrix = kIdentityMatrix;
    float speedU = 0, speedV = 0;
    float centreU = 0, centreV = 0;
    float rotationSpeed = 0;  // degrees per second
    float targetU = 0, targetV = 0;
    bool stopU = false, stopV = false;

    // One frame of scrolling and rotation.
    void Update(float frameTime);
    void Scale(float su, float sv);
    void Rotate(float centreU, float centreV, float degrees);
    void Offset(float du, float dv);
    void SetOffset(float u, float v);
    void Reset() { matrix = kIdentityMatrix; }
    // Scrolls to the target within `duration` seconds, stopping on each axis
    // whose flag is set. A duration of 0 or less jumps to the target at once.
    void ScrollTo(float duration, float targetU, float targetV, bool stopU, bool stopV);
    float OffsetU() const { return matrix.m[3][0]; }
    float OffsetV() const { return matrix.m[3][1]; }
    // The matrix as the device reads it for the coordinate mode: with
    // two-component coordinates (mode 0) the translation is read from row 3.
    Matrix DeviceMatrix(std::uint32_t texCoordMode) const;
};

// --- TVInternalEffect ----------------------------------------------------------

class TVInternalEffect {
public:
    virtual ~TVInternalEffect() = default;
    TVInternalEffect& operator=(const TVInternalEffect&) = delete;

    // A copy of this material's class with the same settings, its table bound
    // to its own fields.
    virtual std::unique_ptr<TVInternalEffect> Clone() const = 0;

    // Reads the header word, the parameter count and the (format, id, value)
    // triples, then runs AfterLoad. A texture parameter is read through the
    // registry; without one such a record cannot be read. A value of an
    // unknown id is skipped by its format's size (an object is read and
    // released), so the rest is read in step; a format outside the table
    // cannot be skipped and fails the record (TVStreamError).
    void LoadFromStream(TVStream& stream, TVClassRegistry* registry = nullptr);

    // Sets up the pass; true when another pass follows.
    virtual bool BeginPass(std::uint32_t /*pass*/) { return false; }
    // The states a pass sets for one draw only, set again for a repeated
    // draw whose setup is skipped.
    virtual void RepeatDrawStates() {}
    // How many passes a draw takes.
    virtual std::uint32_t PassCount() const { return 1; }

    // Per frame: the texture-coordinate animation.
    virtual void Update() {}
    virtual void SetUVScrollSpeed(std::uint32_t /*stage*/, float /*u*/, float /*v*/) {}
    virtual void SetUVRotation(std::uint32_t /*stage*/, float /*centreU*/, float /*centreV*/, float /*speed*/) {}
    virtual void ScaleUV(std::uint32_t /*stage*/, float /*su*/, float /*sv*/) {}
    // Degrees.
    virtual void RotateUV(std::uint32_t /*stage*/, float /*centreU*/, float /*centreV*/, float /*angle*/) {}
    virtual void OffsetUV(std::uint32_t /*stage*/, float /*du*/, float /*dv*/) {}
    virtual void ResetUV(std::uint32_t /*stage*/) {}
    virtual void SetUVOffset(std::uint32_t /*stage*/, float /*u*/, float /*v*/) {}
    virtual void ScrollUVTo(std::uint32_t /*stage*/, float /*duration*/, float /*targetU*/, float /*targetV*/,
                            bool /*stopU*/, bool /*stopV*/)
    {
    }

    // Colours: packed (red in the lowest byte, alpha in the top one), four
    // floats, or three floats with alpha 1.
    virtual void SetEmissive(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void SetAmbient(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void SetDiffuse(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void SetSpecular(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    void SetEmissiveColor(std::uint32_t packed);
    void SetEmissiveRGB(float r, float g, float b) { SetEmissive(r, g, b, 1.0f); }
    void SetAmbientColor(std::uint32_t packed);
    void SetAmbientRGB(float r, float g, float b) { SetAmbient(r, g, b, 1.0f); }
    void SetDiffuseColor(std::uint32_t packed);
    void SetDiffuseRGB(float r, float g, float b) { SetDiffuse(r, g, b, 1.0f); }
    void SetSpecularColor(std::uint32_t packed);
    void SetSpecularRGB(float r, float g, float b) { SetSpecular(r, g, b, 1.0f); }
    virtual void SetOpacity(float /*value*/) {}
    virtual float GetOpacity() const { return 0.0f; }
    virtual void SetPower(float /*value*/) {}
    virtual void SetSrcBlend(std::uint32_t /*value*/) {}
    virtual void SetDestBlend(std::uint32_t /*value*/) {}
    virtual void SetBlendOp(std::uint32_t /*value*/) {}

    // Holds the record texture (a reference is taken; null clears).
    virtual void SetTexture(std::uint32_t /*stage*/, TVTextureRecord* /*texture*/) {}
    // Makes the stage's texture show the image source, creating a record
    // texture for the stage when it has none.
    virtual void SetTextureImage(std::uint32_t /*stage*/, TVTexture* /*source*/) {}
    virtual TVTextureRecord* GetTexture(std::uint32_t /*stage*/) const { return nullptr; }
    virtual void SetTextureMatrix(std::uint32_t /*stage*/, const Matrix& /*matrix*/) {}
    virtual Matrix GetTextureMatrix(std::uint32_t /*stage*/) const { return kIdentityMatrix; }
    virtual void SetTexCoordMode(std::uint32_t /*stage*/, std::uint32_t /*mode*/) {}
    virtual void AfterLoad() {}

    // --- the parameter table ---
    // Replaces the target of the entry with this id and format, or appends
    // one: an id may stand several times with different formats.
    void RegisterWord(std::uint32_t id, std::uint32_t* target);
    void RegisterFloat(std::uint32_t id, float* target);
    void RegisterMatrix(std::uint32_t id, Matrix* target);
    void RegisterColor(std::uint32_t id, gfx::ColorValue* target);
    void RegisterTexture(std::uint32_t id, TVTextureRecordRef* target);
    void RegisterEnum(std::uint32_t id, std::uint32_t* target, std::uint32_t offset);
    void RegisterFlag(std::uint32_t id, std::uint8_t* target);
    const std::vector<TVParameterEntry>& Parameters() const { return m_parameters; }
    // Reads the value of one parameter into the first entry of this id and
    // format; false (logged, the value skipped) when there is none.
    bool ReadParameter(TVStream& stream, std::uint32_t format, std::uint32_t id, TVClassRegistry* registry);

    std::uint32_t HeaderWord() const { return m_headerWord; }
    std::uint32_t ParameterCount() const { return m_parameterCount; }
    std::uint32_t EffectTypeId() const { return m_effectTypeId; }
    void SetEffectTypeId(std::uint32_t id) { m_effectTypeId = id; }
    TVEffect* Owner() const { return m_owner; }
    void SetOwner(TVEffect* owner) { m_owner = owner; }
    TVMaterialContext& Context() const { return m_context; }

protected:
    explicit TVInternalEffect(TVMaterialContext& context) : m_context(context) {}
    // The copy keeps the header word, the count and the effect type id; its
    // class registers its own table (RegisterParameters) once its fields exist.
    TVInternalEffect(const TVInternalEffect& source);

    // Every class registers its fields; its constructors call it last.
    virtual void RegisterParameters() = 0;

    // After a setting changed: a repeated draw of the owning effect must set
    // its states again.
    void NoteChange() const;
    // Records this class as the last material class set up.
    void MarkClassSetUp() const;
    // Whether the last material class set up is this one.
    bool ClassIsSetUp() const;

private:
    void Register(std::uint32_t id, std::uint32_t format, TVParameterEntry::Target target, std::uint32_t offset);

    TVMaterialContext& m_context;
    std::uint32_t m_headerWord = 0;
    std::uint32_t m_parameterCount = 0;
    std::uint32_t m_effectTypeId = 0;
    TVEffect* m_owner = nullptr;
    std::vector<TVParameterEntry> m_parameters;
    std::uint32_t m_loadWord = 0;
};

// A material with material colours and the three blend values, which it
// registers with the parameter ids 1 to 3 when its class reads them.
class TVColoredMaterial : public TVInternalEffect {
public:
    static constexpr std::uint32_t kSrcBlendId = 1;
    static constexpr std::uint32_t kDestBlendId = 2;
    static constexpr std::uint32_t kBlendOpId = 3;

    void SetEmissive(float r, float g, float b, float a) override;
    void SetAmbient(float r, float g, float b, float a) override;
    void SetDiffuse(float r, float g, float b, float a) override;
    void SetSpecular(float r, float g, float b, float a) override;
    void SetOpacity(float value) override;
    float GetOpacity() const override { return m_color.GetOpacity(); }
    void SetPower(float value) override;
    void SetSrcBlend(std::uint32_t value) override;
    void SetDestBlend(std::uint32_t value) override;
    void SetBlendOp(std::uint32_t value) override;

    TVMaterialColor& Color() { return m_color; }
    const TVMaterialColor& Color() const { return m_color; }
    std::uint32_t SrcBlend() const { return m_srcBlend; }
    std::uint32_t DestBlend() const { return m_destBlend; }
    std::uint32_t BlendOp() const { return m_blendOp; }

protected:
    explicit TVColoredMaterial(TVMaterialContext& context) : TVInternalEffect(context) {}
    TVColoredMaterial(const TVColoredMaterial& source) = default;

    // The colour ids and, stored +1 (zero-based in the records), the blend ids.
    void RegisterColorAndBlend();
    void ApplyColor() const;
    void ApplyBlend() const;

    TVMaterialColor m_color;
    std::uint32_t m_srcBlend = gfx::Value(gfx::Blend::SrcAlpha);
    std::uint32_t m_destBlend = gfx::Value(gfx::Blend::InvSrcAlpha);
    std::uint32_t m_blendOp = gfx::Value(gfx::BlendOp::Add);
};

}  // namespace vt
