/*
 * Turns effect records into material objects and applies a material's render states for each draw.
 * TVEffect owns one material: the loader picks its class from the record's type id, lets it read
 * its parameters and then hands it to SetMaterial. At a draw, TVEffect::BeginPass looks at the
 * last effect noted in the shared TVMaterialContext and either repeats the one-draw states or runs
 * the material's setup through the context's render-state cache. The untextured, flat grey and
 * projected materials can also keep the stages as they are when the cache still shows their own
 * setup. Both shortcuts rest on state shared by the effects of one context, so a change to a setup
 * must be matched in its check. The last function offers the classes to the loading catalog.
 */
#include "render/material/effect.h"

#include <algorithm>
#include <cstdio>

#include "core/clock/clock.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/stage_values.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/panorama/lightset.h"
#include "render/texture/texture_record.h"

namespace vt {

namespace {

using gfx::TextureArg::Current;
using gfx::TextureArg::Diffuse;
using gfx::TextureArg::Texture;
using gfx::TextureArg::TFactor;
using namespace stage;
constexpr std::uint32_t kCullNone = gfx::Value(gfx::Cull::None);
// Three components, the last of which divides the others before the lookup: (2, 1, 4) samples at
// (0.5, 0.25). The multi-stage material's mode 2 uses its own kProjectedFlags with four components
// instead.
constexpr std::uint32_t kProjectorFlags =
    gfx::TextureTransformFlags::Count3 | gfx::TextureTransformFlags::Projected;

// Whether the cache's stage 0, the only stage in use, still selects `arg`
// for colour and alpha: drawing code that set stages by itself and forgot to
// clear the class marker does not leave a material on stale stages.
bool StageZeroSelects(const TVRenderStateCache& cache, std::uint32_t arg)
{
    // A setup calls NextStage once per stage, so one stage in use means exactly one such call
    // since the reset. Two or more would let a later stage change what stage 0 selects.
    if (cache.StagesInUse() != 1)
        return false;
    const TVStageRecord& s = cache.WantedStage(0);
    // Second arguments are not compared, since selecting the first argument ignores them.
    return s.colorOp == kSelectArg1 && s.colorArg1 == arg && s.alphaOp == kSelectArg1 && s.alphaArg1 == arg;
}

// Binds the record's texture, or clears the stage without one, so that no
// texture of an earlier draw shows through.
void BindStage(const TVMaterialContext& context, const TVTextureRecord* texture, std::uint32_t stage)
{
    // A record can exist without an image, so both are tested; either one missing leads to the
    // cleared stage.
    if (texture && texture->Texture()) {
        texture->Bind(stage);
        return;
    }
    if (gfx::Device* device = context.Device())
        device->SetTexture(stage, nullptr);
}

// The counterpart of BindStage for a bare texture without a record, used for the projector's mask.
void BindTexture(const TVMaterialContext& context, const TVTexture* texture, std::uint32_t stage)
{
    if (texture) {
        texture->Bind(stage);
        return;
    }
    if (gfx::Device* device = context.Device())
        device->SetTexture(stage, nullptr);
}

std::string UpperHex8(std::uint32_t value)
{
    // Room for the dollar sign, eight digits and the terminating zero: 0x457005ae gives
    // "$457005AE", nine characters, and fills the ten bytes exactly.
    char text[10];
    std::snprintf(text, sizeof text, "$%.8X", value);
    return text;
}

}  // namespace

std::unique_ptr<TVInternalEffect> CreateMaterialForEffectType(std::uint32_t effectTypeId, TVMaterialContext& context)
{
    // One class serves four ids, with the stage count told apart here: 0x457005b2 gives a
    // multi-stage material of three stages. The ids are not one unbroken run, so the count must
    // not be computed from the id: 0x457005b4 is not in the table and gives null.
    switch (effectTypeId) {
    case effect_type::kUntexturedLit: return std::make_unique<TVUntexturedLitMaterial>(context);
    case effect_type::kMultiStage1: return std::make_unique<TVMultiStageMaterial>(context, 1);
    case effect_type::kMultiStage2: return std::make_unique<TVMultiStageMaterial>(context, 2);
    case effect_type::kMultiStage3: return std::make_unique<TVMultiStageMaterial>(context, 3);
    case effect_type::kMultiStage4: return std::make_unique<TVMultiStageMaterial>(context, 4);
    case effect_type::kProjectedTexture: return std::make_unique<TVProjectedTextureMaterial>(context);
    case effect_type::kFlatGrey: return std::make_unique<TVFlatGreyMaterial>(context);
    case effect_type::kUntextured: return std::make_unique<TVUntexturedMaterial>(context);
    default: return nullptr;
    }
}

// --- TVEffect ----------------------------------------------------------------------------

TVEffect::TVEffect(TVMaterialContext& context, TVClassRegistry* registry) : m_context(context), m_registry(registry)
{
    // Both constructors add one and the destructor takes one away, so a further constructor has to
    // count as well or the total drifts.
    m_context.CountEffect(1);
}

// The clone is made through the material's virtual Clone, so its real class is kept, and
// SetMaterial makes the new effect its owner. The frame of the last update is not copied: the copy
// starts from 0 again and is animated independently of its source.
TVEffect::TVEffect(const TVEffect& source)
    : TVResource(source), m_context(source.m_context), m_registry(source.m_registry)
{
    m_context.CountEffect(1);
    if (source.m_material)
        SetMaterial(source.m_material->Clone());
}

TVEffect::~TVEffect()
{
    // A later effect made at this address must not pass for this one.
    Forget();
    m_context.CountEffect(-1);
}

void TVEffect::Forget()
{
    // Only this effect's own entry is cleared; another effect noted there is still in force and
    // keeps its shortcut.
    if (m_context.LastEffect() == this)
        m_context.SetLastEffect(nullptr);
}

void TVEffect::LoadFromStream(TVStream& stream)
{
    // Without a registry the version is taken as 14, which is at least 5, so the name field is
    // expected in the stream.
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

// The record: the name from file version 5 on, the u32 effect type id, then
// the material's parameters.
void TVEffect::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    if (fileVersion >= 5)
        SetName(ReadStringField(stream, TVStringField::EffectName));
    const std::uint32_t typeId = stream.ReadU32();
    std::unique_ptr<TVInternalEffect> material = CreateMaterialForEffectType(typeId, m_context);
    // The name has been set by this point, but any earlier material is dropped, so a failed load
    // does not go on drawing with the old one. The size of an unknown material's part is not known
    // here, so nothing more is read.
    if (!material) {
        TVLog::ErrorLine("Unknown effect type: " + UpperHex8(typeId));
        SetMaterial(nullptr);
        return;
    }
    material->SetEffectTypeId(typeId);
    // The material is filled before it is attached: until SetMaterial runs, the effect still holds
    // its former material and the new one has not been given its owner.
    material->LoadFromStream(stream, m_registry);
    SetMaterial(std::move(material));
}

// False means that no further pass follows, not that there is nothing to draw: DrawPasses calls
// `draw` after each BeginPass, including the one that answers false.
bool TVEffect::BeginPass(std::uint32_t pass)
{
    if (!m_material)
        return false;
    // The pass number need not be tested here. A material of two passes notes null after pass 0,
    // because more follow, and null again after pass 1, because the pass is not 0, so its passes
    // never find themselves noted.
    if (m_context.LastEffect() == this) {
        // The setup is in force, but what held for the last draw only must
        // hold for this one too.
        m_material->RepeatDrawStates();
        ++m_context.Stats().skippedEffects;
        return false;
    }
    // The materials work through texture stages, which belong to the fixed-function pipeline, so
    // it is selected before the first stage is set up. Later passes of the same draw follow on
    // from it.
    if (pass == 0)
        m_context.UseFixedFunction();
    ++m_context.Stats().passes;
    const bool more = m_material->BeginPass(pass);
    // Only a setup of one pass stays in force: after a material of several
    // passes the states are those of its last pass, not of its first.
    m_context.SetLastEffect(!more && pass == 0 ? this : nullptr);
    return more;
}

void TVEffect::UpdateOncePerFrame()
{
    // With three tasks drawing the effect in frame 7, the first call stores 7 and animates, and
    // the other two return here. Calling Update directly instead would move the texture
    // coordinates once per task.
    if (m_updatedFrame == m_context.Frame())
        return;
    m_updatedFrame = m_context.Frame();
    Update();
}

void TVEffect::Update()
{
    if (m_material)
        m_material->Update();
}

void TVEffect::SetUVScrollSpeed(std::uint32_t stage, float u, float v)
{
    if (m_material)
        m_material->SetUVScrollSpeed(stage, u, v);
}

void TVEffect::SetUVRotation(std::uint32_t stage, float centreU, float centreV, float speed)
{
    if (m_material)
        m_material->SetUVRotation(stage, centreU, centreV, speed);
}

void TVEffect::RotateUV(std::uint32_t stage, float centreU, float centreV, float angle)
{
    if (m_material)
        m_material->RotateUV(stage, centreU, centreV, angle);
}

void TVEffect::OffsetUV(std::uint32_t stage, float du, float dv)
{
    if (m_material)
        m_material->OffsetUV(stage, du, dv);
}

void TVEffect::ResetUV(std::uint32_t stage)
{
    if (m_material)
        m_material->ResetUV(stage);
}

void TVEffect::SetUVOffset(std::uint32_t stage, float u, float v)
{
    if (m_material)
        m_material->SetUVOffset(stage, u, v);
}

void TVEffect::ScrollUVTo(std::uint32_t stage, float duration, float targetU, float targetV, bool stopU, bool stopV)
{
    if (m_material)
        m_material->ScrollUVTo(stage, duration, targetU, targetV, stopU, stopV);
}

void TVEffect::SetOpacity(float value)
{
    if (m_material)
        m_material->SetOpacity(value);
}

void TVEffect::SetTextureImage(std::uint32_t stage, TVTexture* source)
{
    if (m_material)
        m_material->SetTextureImage(stage, source);
}

void TVEffect::SetMaterial(std::unique_ptr<TVInternalEffect> material)
{
    // The states in force came from the outgoing material, so the effect must stop counting as set
    // up before the replacement; otherwise the next draw would skip the new material's setup.
    Forget();
    m_material = std::move(material);
    if (m_material)
        m_material->SetOwner(this);
}

void TVEffect::SetMaterialKind(std::uint32_t kind)
{
    // Kind 3 gives a new material of three stages with default values; textures, transforms and
    // flags of the former material are not carried over. Pointers and references to the former
    // material are invalid afterwards. Kinds 0 and 5 fall outside the range and leave it in place.
    if (kind >= 1 && kind <= TVMultiStageMaterial::kMaxStages)
        SetMaterialClass<TVMultiStageMaterial>(kind);
}

// --- untextured materials -----------------------------------------------------------------

TVUntexturedMaterial::TVUntexturedMaterial(TVMaterialContext& context) : TVColoredMaterial(context)
{
    TVUntexturedMaterial::RegisterParameters();
}

TVUntexturedMaterial::TVUntexturedMaterial(const TVUntexturedMaterial& source) : TVColoredMaterial(source)
{
    // Registration hands out the addresses of this object's own fields, so a copy has to register
    // again rather than rely on what its source registered. The qualified call names this class's
    // version, which is also the one a virtual call would reach during construction.
    TVUntexturedMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVUntexturedMaterial::Clone() const
{
    return std::make_unique<TVUntexturedMaterial>(*this);
}

void TVUntexturedMaterial::RegisterParameters() { RegisterColorAndBlend(); }

void TVUntexturedMaterial::SetUpDiffuseStage() const
{
    TVRenderStateCache& cache = Context().Cache();
    // Both tests are needed: the class mark tells who set up last, and the cache tells whether the
    // stage still holds it. The blend is not tested because BeginPass applies it after this call
    // whether or not the stage was kept.
    if (ClassIsSetUp() && StageZeroSelects(cache, Diffuse)) {
        ++Context().Stats().skippedStageSetups;
    } else {
        ++Context().Stats().stageSetups;
        cache.ResetStages();
        cache.SetColorOp1(Diffuse, kSelectArg1);
        cache.SetAlphaOp1(Diffuse, kSelectArg1);
        // Closes the stage, which makes the count of stages in use the 1 that StageZeroSelects
        // expects at the next draw.
        cache.NextStage();
    }
    MarkClassSetUp();
}

bool TVUntexturedMaterial::BeginPass(std::uint32_t /*pass*/)
{
    SetUpDiffuseStage();
    ApplyColor();
    ApplyBlend();
    return false;
}

TVUntexturedLitMaterial::TVUntexturedLitMaterial(TVMaterialContext& context) : TVUntexturedMaterial(context)
{
    TVUntexturedLitMaterial::RegisterParameters();
}

TVUntexturedLitMaterial::TVUntexturedLitMaterial(const TVUntexturedLitMaterial& source)
    : TVUntexturedMaterial(source), m_lighting(source.m_lighting)
{
    TVUntexturedLitMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVUntexturedLitMaterial::Clone() const
{
    return std::make_unique<TVUntexturedLitMaterial>(*this);
}

void TVUntexturedLitMaterial::RegisterParameters()
{
    TVUntexturedMaterial::RegisterParameters();
    RegisterFlag(kLightingId, &m_lighting);
}

bool TVUntexturedLitMaterial::BeginPass(std::uint32_t /*pass*/)
{
    SetUpDiffuseStage();
    ApplyColor();
    // Called here as well as from the shortcut in TVEffect::BeginPass, so a full setup and a
    // skipped one set the lighting through the same code.
    RepeatDrawStates();
    ApplyBlend();
    return false;
}

// Both values are set explicitly: an unlit material has to switch lighting off, not merely leave
// it alone.
void TVUntexturedLitMaterial::RepeatDrawStates() { Context().Cache().SetLighting(m_lighting != 0, true); }

void TVUntexturedLitMaterial::SetLighting(bool flag)
{
    m_lighting = flag ? 1 : 0;
    NoteChange();
}

TVFlatGreyMaterial::TVFlatGreyMaterial(TVMaterialContext& context) : TVColoredMaterial(context)
{
    TVFlatGreyMaterial::RegisterParameters();
}

TVFlatGreyMaterial::TVFlatGreyMaterial(const TVFlatGreyMaterial& source) : TVColoredMaterial(source)
{
    TVFlatGreyMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVFlatGreyMaterial::Clone() const
{
    return std::make_unique<TVFlatGreyMaterial>(*this);
}

// Only the colour is a parameter; the blend is fixed in BeginPass and is not registered.
void TVFlatGreyMaterial::RegisterParameters() { Color().Register(*this); }

bool TVFlatGreyMaterial::BeginPass(std::uint32_t /*pass*/)
{
    ApplyColor();
    TVRenderStateCache& cache = Context().Cache();
    using S = TVCachedState;
    // The texture factor and the blend are set only in the branch below, so they must be checked
    // here too. Another material can change either of them while stage 0 still selects the factor,
    // and the draw would then take the wrong grey or blend.
    const bool inForce = ClassIsSetUp() && StageZeroSelects(cache, TFactor) &&
                         cache.Wanted(S::TextureFactor) == kGrey &&
                         cache.Wanted(S::SrcBlend) == gfx::Value(gfx::Blend::SrcAlpha) &&
                         cache.Wanted(S::DestBlend) == gfx::Value(gfx::Blend::InvSrcAlpha) &&
                         cache.Wanted(S::BlendOp) == gfx::Value(gfx::BlendOp::Add);
    if (inForce) {
        ++Context().Stats().skippedStageSetups;
    } else {
        ++Context().Stats().stageSetups;
        // Ordinary alpha blending: source times its alpha plus target times the rest. The alpha
        // byte of kGrey is 0xFF, so the weights are 1 and 0 and the grey covers the target.
        cache.SetBlend(gfx::Value(gfx::Blend::SrcAlpha), gfx::Value(gfx::Blend::InvSrcAlpha),
                       gfx::Value(gfx::BlendOp::Add));
        cache.SetTextureFactor(kGrey);
        cache.ResetStages();
        cache.SetColorOp1(TFactor, kSelectArg1);
        cache.SetAlphaOp1(TFactor, kSelectArg1);
        cache.NextStage();
    }
    MarkClassSetUp();
    return false;
}

// --- the multi-stage material ---------------------------------------------------------------

TVMultiStageMaterial::TVMultiStageMaterial(TVMaterialContext& context, std::uint32_t stageCount)
    : TVColoredMaterial(context), m_stageCount(std::clamp<std::uint32_t>(stageCount, 1, kMaxStages))
{
    TVMultiStageMaterial::RegisterParameters();
}

// The stages are copied with their transforms, so a copy goes on from the same scroll and rotation
// state as its source and then moves by itself.
TVMultiStageMaterial::TVMultiStageMaterial(const TVMultiStageMaterial& source)
    : TVColoredMaterial(source),
      m_stageCount(source.m_stageCount),
      m_lighting(source.m_lighting),
      m_twoSided(source.m_twoSided),
      m_stages(source.m_stages)
{
    TVMultiStageMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVMultiStageMaterial::Clone() const
{
    return std::make_unique<TVMultiStageMaterial>(*this);
}

void TVMultiStageMaterial::RegisterParameters()
{
    RegisterColorAndBlend();
    RegisterFlag(kTwoSidedId, &m_twoSided);
    RegisterFlag(kLightingId, &m_lighting);
    // Only stages within the count get parameters, so the count must be set before registration
    // runs; the constructors do this in their initialiser lists. Ids start at 10000 for the first
    // stage: the texture matrix of stage 1 is 20100.
    for (std::uint32_t s = 0; s < m_stageCount; ++s) {
        TVMaterialStage& stage = m_stages[s];
        RegisterTexture(StageParameterId(s, 0), &stage.texture);
        RegisterWord(StageParameterId(s, 1), &stage.texCoordSet);
        RegisterEnum(StageParameterId(s, 2), &stage.addressU, 1);
        RegisterEnum(StageParameterId(s, 3), &stage.addressV, 1);
        RegisterEnum(StageParameterId(s, 4), &stage.colorOp, 2);
        RegisterEnum(StageParameterId(s, 5), &stage.alphaOp, 2);
        RegisterEnum(StageParameterId(s, 6), &stage.filter, 0);
        RegisterMatrix(StageParameterId(s, 100), &stage.transform.matrix);
        RegisterEnum(StageParameterId(s, 101), &stage.texCoordMode, 0);
    }
}

bool TVMultiStageMaterial::BeginPass(std::uint32_t /*pass*/)
{
    TVMaterialContext& context = Context();
    TVRenderStateCache& cache = context.Cache();
    // The stages are rebuilt on each call, without the check the simpler materials make, since
    // textures, operations and addressing belong to the single material and not to its class.
    cache.ResetStages();
    for (std::uint32_t s = 0; s < m_stageCount; ++s) {
        const TVMaterialStage& stage = m_stages[s];
        // The first stage has no result below it, so it combines with the diffuse colour, and
        // later ones take the running result. With modulation, diffuse 0.5, a texel of 0.5 and a
        // second texel of 0.5 give 0.25 and then 0.125.
        const std::uint32_t below = s == 0 ? Diffuse : Current;
        cache.SetColorOp2(Texture, below, stage.colorOp);
        cache.SetAlphaOp2(Texture, below, stage.alphaOp);
        // Records hold only the first two addressing modes; the third coordinate is clamped for
        // all stages.
        cache.SetAddress(stage.addressU, stage.addressV, kClamp);
        cache.SetFilters(stage.filter, stage.filter, stage.filter);
        // The material names a coordinate set, and the context translates it into the index to
        // use. Modes 1 and 2 combine that index with a flag that has the coordinates generated
        // from the camera-space normal or position.
        const std::uint32_t index = context.TexCoordIndexOf(stage.texCoordSet);
        BindStage(context, stage.texture.Get(), s);
        switch (stage.texCoordMode) {
        case 1:
            cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Count3);
            cache.SetTexCoordIndex(index | gfx::TexCoordIndex::CameraSpaceNormal);
            break;
        case 2:
            cache.SetTextureTransformFlags(kProjectedFlags);
            cache.SetTexCoordIndex(index | gfx::TexCoordIndex::CameraSpacePosition);
            break;
        // Mode 0, and any value other than 1 and 2, takes the mesh's own two-component
        // coordinates.
        default:
            cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Count2);
            cache.SetTexCoordIndex(index);
            break;
        }
        // The cache setters above write to the stage now open, so this must come after all of them
        // and exactly once per stage; BindStage is given its stage number instead.
        cache.NextStage();
    }
    ApplyColor();
    ApplyBlend();
    // The matrices go to the transform state by stage number, not through the cache's open stage,
    // so they can be set after the stages are closed.
    for (std::uint32_t s = 0; s < m_stageCount; ++s)
        context.Transforms().SetTextureTransform(s, GetTextureMatrix(s));
    RepeatDrawStates();
    MarkClassSetUp();
    return false;
}

void TVMultiStageMaterial::RepeatDrawStates()
{
    TVRenderStateCache& cache = Context().Cache();
    // A one-sided material sets no cull mode and draws with the one already in force, while
    // lighting is set either way.
    if (m_twoSided)
        cache.SetCullMode(kCullNone, true);
    cache.SetLighting(m_lighting != 0, true);
}

void TVMultiStageMaterial::Update()
{
    const TVClock* clock = Context().Clock();
    if (!clock)
        return;
    const auto step = static_cast<float>(clock->Step());
    bool moved = false;
    for (std::uint32_t s = 0; s < m_stageCount; ++s) {
        TVStageTransform& t = m_stages[s].transform;
        // Read before the step is applied, so a speed that the step itself brings to zero still
        // counts as movement this time.
        moved = moved || t.speedU != 0 || t.speedV != 0 || t.rotationSpeed != 0;
        t.Update(step);
    }
    // Reported once for all stages, and only when something turned or scrolled, so a still
    // material is not marked as changed every frame.
    if (moved)
        NoteChange();
}

void TVMultiStageMaterial::SetUVScrollSpeed(std::uint32_t stage, float u, float v)
{
    // A speed alters nothing that BeginPass applies until time passes, so there is no NoteChange
    // here; Update reports the change once a speed is not zero. A stage at or beyond the count is
    // ignored, as in the other setters.
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.speedU = u;
        st->transform.speedV = v;
    }
}

void TVMultiStageMaterial::SetUVRotation(std::uint32_t stage, float centreU, float centreV, float speed)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.centreU = centreU;
        st->transform.centreV = centreV;
        st->transform.rotationSpeed = speed;
    }
}

void TVMultiStageMaterial::ScaleUV(std::uint32_t stage, float su, float sv)
{
    // TVEffect has no forwarding method for scaling, so this is reached through the material
    // itself.
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.Scale(su, sv);
        NoteChange();
    }
}

void TVMultiStageMaterial::RotateUV(std::uint32_t stage, float centreU, float centreV, float angle)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.Rotate(centreU, centreV, angle);
        NoteChange();
    }
}

void TVMultiStageMaterial::OffsetUV(std::uint32_t stage, float du, float dv)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.Offset(du, dv);
        NoteChange();
    }
}

void TVMultiStageMaterial::ResetUV(std::uint32_t stage)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.Reset();
        NoteChange();
    }
}

void TVMultiStageMaterial::SetUVOffset(std::uint32_t stage, float u, float v)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.SetOffset(u, v);
        NoteChange();
    }
}

void TVMultiStageMaterial::ScrollUVTo(std::uint32_t stage, float duration, float targetU, float targetV, bool stopU,
                                      bool stopV)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.ScrollTo(duration, targetU, targetV, stopU, stopV);
        NoteChange();
    }
}

void TVMultiStageMaterial::SetTexture(std::uint32_t stage, TVTextureRecord* texture)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->texture = TVTextureRecordRef(texture);
        NoteChange();
    }
}

void TVMultiStageMaterial::SetTextureImage(std::uint32_t stage, TVTexture* source)
{
    TVMaterialStage* st = Mutable(stage);
    if (!st)
        return;
    // A stage without a record gets a new one, for which the context must have its texture store.
    // An existing record is changed in place, so anything else that holds the same record shows
    // the new image too; SetTexture replaces the record instead.
    if (!st->texture)
        st->texture = MakeResource<TVTextureRecord>(*Context().Textures());
    st->texture->SetTexture(source);
    NoteChange();
}

TVTextureRecord* TVMultiStageMaterial::GetTexture(std::uint32_t stage) const
{
    const TVMaterialStage* st = Stage(stage);
    return st ? st->texture.Get() : nullptr;
}

void TVMultiStageMaterial::SetTextureMatrix(std::uint32_t stage, const Matrix& matrix)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->transform.matrix = matrix;
        NoteChange();
    }
}

Matrix TVMultiStageMaterial::GetTextureMatrix(std::uint32_t stage) const
{
    const TVMaterialStage* st = Stage(stage);
    // The stored matrix is converted for the stage's coordinate mode, so the result can differ
    // from what SetTextureMatrix was given. This is the form BeginPass hands to the transform
    // state. A stage outside the material gives the identity.
    return st ? st->transform.DeviceMatrix(st->texCoordMode) : kIdentityMatrix;
}

void TVMultiStageMaterial::SetTexCoordMode(std::uint32_t stage, std::uint32_t mode)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->texCoordMode = mode;
        NoteChange();
    }
}

void TVMultiStageMaterial::SetStageColorOp(std::uint32_t stage, std::uint32_t op)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->colorOp = op;
        NoteChange();
    }
}

void TVMultiStageMaterial::SetStageAlphaOp(std::uint32_t stage, std::uint32_t op)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->alphaOp = op;
        NoteChange();
    }
}

void TVMultiStageMaterial::SetStageAddress(std::uint32_t stage, std::uint32_t u, std::uint32_t v)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->addressU = u;
        st->addressV = v;
        NoteChange();
    }
}

void TVMultiStageMaterial::SetStageFilter(std::uint32_t stage, std::uint32_t filter)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->filter = filter;
        NoteChange();
    }
}

void TVMultiStageMaterial::SetStageTexCoordSet(std::uint32_t stage, std::uint32_t set)
{
    if (TVMaterialStage* st = Mutable(stage)) {
        st->texCoordSet = set;
        NoteChange();
    }
}

void TVMultiStageMaterial::SetLighting(bool flag)
{
    m_lighting = flag ? 1 : 0;
    NoteChange();
}

void TVMultiStageMaterial::SetTwoSided(bool flag)
{
    // Takes effect in RepeatDrawStates, where the flag turns culling off for the draw.
    m_twoSided = flag ? 1 : 0;
    NoteChange();
}

// --- the projected-texture material ------------------------------------------------------------

TVProjectedTextureMaterial::TVProjectedTextureMaterial(TVMaterialContext& context) : TVInternalEffect(context)
{
    TVProjectedTextureMaterial::RegisterParameters();
}

TVProjectedTextureMaterial::TVProjectedTextureMaterial(const TVProjectedTextureMaterial& source)
    : TVInternalEffect(source), m_texture(source.m_texture)
{
    TVProjectedTextureMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVProjectedTextureMaterial::Clone() const
{
    return std::make_unique<TVProjectedTextureMaterial>(*this);
}

// The texture is the only parameter: this class derives from TVInternalEffect directly and has no
// colour or blend of its own, so BeginPass sets a fixed blend.
void TVProjectedTextureMaterial::RegisterParameters() { RegisterTexture(kTextureId, &m_texture); }

bool TVProjectedTextureMaterial::BeginPass(std::uint32_t /*pass*/)
{
    TVMaterialContext& context = Context();
    TVRenderStateCache& cache = context.Cache();
    // A sample of the states that mark this setup, not the whole of it. Two stages in use,
    // generated coordinates on both and a replacing blend must all hold; a state added to the
    // branch below that other code may change needs a test here.
    const bool inForce = ClassIsSetUp() && cache.StagesInUse() == 2 &&
                         cache.WantedStage(0).colorOp == kSelectArg1 && cache.WantedStage(0).colorArg1 == Texture &&
                         cache.WantedStage(0).texCoordIndex == gfx::TexCoordIndex::CameraSpacePosition &&
                         cache.WantedStage(1).colorOp == kModulate &&
                         cache.WantedStage(1).texCoordIndex == (gfx::TexCoordIndex::CameraSpacePosition | 1) &&
                         cache.Wanted(TVCachedState::SrcBlend) == gfx::Value(gfx::Blend::One) &&
                         cache.Wanted(TVCachedState::DestBlend) == gfx::Value(gfx::Blend::Zero);
    if (inForce) {
        ++context.Stats().skippedStageSetups;
    } else {
        ++context.Stats().stageSetups;
        cache.ResetStages();
        cache.SetColorOp1(Texture, kSelectArg1);
        cache.SetAlphaOp1(Texture, kSelectArg1);
        cache.SetAddress(kClamp, kClamp, kClamp);
        cache.SetFilters(kLinear, kLinear, kLinear);
        cache.SetTextureTransformFlags(kProjectorFlags);
        // The coordinates come from the camera-space position, so the mesh needs no texture
        // coordinates for the projection; the stage's matrix carries the position into the
        // projector's image.
        cache.SetTexCoordIndex(gfx::TexCoordIndex::CameraSpacePosition);
        cache.NextStage();
        // Stage 1 multiplies the image by the mask: an image value of 0.8 under a mask value of
        // 0.25 gives 0.2.
        cache.SetColorOp2(Texture, Current, kModulate);
        cache.SetAlphaOp2(Texture, Current, kModulate);
        cache.SetAddress(kClamp, kClamp, kClamp);
        cache.SetFilters(kPoint, kPoint, kPoint);
        cache.SetTextureTransformFlags(kProjectorFlags);
        cache.SetTexCoordIndex(gfx::TexCoordIndex::CameraSpacePosition | 1);
        cache.NextStage();
        // Source times one plus target times zero: the masked image replaces what was in the
        // target, so where the mask is 0 the result is black rather than the former picture.
        cache.SetBlend(gfx::Value(gfx::Blend::One), gfx::Value(gfx::Blend::Zero), gfx::Value(gfx::BlendOp::Add));
    }
    const TVProjectorSource* projector = context.Projector();
    // The matrices and the mask come from the context's projector, not from the class setup, so
    // they are set even when the stages were kept. Without a projector both matrices are the
    // identity and stage 1 is cleared.
    context.Transforms().SetTextureTransform(0, projector ? projector->ProjectionMatrix(0) : kIdentityMatrix);
    context.Transforms().SetTextureTransform(1, projector ? projector->ProjectionMatrix(1) : kIdentityMatrix);
    BindStage(context, m_texture.Get(), 0);
    BindTexture(context, projector ? projector->MaskTexture() : nullptr, 1);
    MarkClassSetUp();
    return false;
}

void TVProjectedTextureMaterial::SetTexture(std::uint32_t stage, TVTextureRecord* texture)
{
    // Stage 1 holds the projector's mask, which the material does not own, so only stage 0 can be
    // given a texture.
    if (stage != 0)
        return;
    m_texture = TVTextureRecordRef(texture);
    NoteChange();
}

TVTextureRecord* TVProjectedTextureMaterial::GetTexture(std::uint32_t stage) const
{
    return stage == 0 ? m_texture.Get() : nullptr;
}

// --- registration -------------------------------------------------------------------------------

void OfferMaterialClasses(TVClassCatalog& catalog, TVMaterialContext& context)
{
    // The factory runs later, when a registry creates an object, and holds the context by
    // reference. The effect keeps the registry's address and uses it when loading, for the file
    // version and the material's parameters.
    catalog.AddObjectClass(std::string(kEffectClassName),
                           [&context](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
                               return MakeResource<TVEffect>(context, &registry);
                           });
    catalog.AddObjectClass(std::string(kSceneNodeClassName),
                           [](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
                               return MakeResource<TVSceneNode>(&registry);
                           });
    catalog.AddObjectClass(std::string(kMatrixClassName),
                           [](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
                               return MakeResource<TVMatrixResource>(&registry);
                           });
    // These two are found by numeric type id and made as plain objects, unlike the classes above,
    // which are found by name and made as resources.
    catalog.AddTypeId(TVFolder::kTypeId, {"TVFolder", MakeObjectFactory<TVFolder>()});
    catalog.AddTypeId(TVLightset::kTypeId,
                      {"TVLightset", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           // The device is asked for when a lightset is created, not when the
                           // classes are offered, so the offer can be made before the context has
                           // its device.
                           return std::make_unique<TVLightset>(c.registry.Events(), &c.registry.Scene(),
                                                               context.Device());
                       }});
}

}  // namespace vt
