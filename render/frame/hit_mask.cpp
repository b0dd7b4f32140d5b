/*
 * Gathers the layer 7 drawable and the layer 6 drawables after it in an off-screen colour target,
 * then lays that target over the frame as one alpha-blended quad. BeginFrame must run first, as it
 * resets the state of the frame. BeginMask then chooses between the target and drawing straight to
 * the frame, and DrawMasked, DrawIntoMask and DrawOverlay follow its choice through m_active,
 * m_drawn and m_direct. The registered users supply the count and the screen area that the choice
 * rests on. The materials set their texture stages through the shared state cache.
 */
#include "render/frame/hit_mask.h"

#include <algorithm>

#include "core/hierarchy/transform_state.h"
#include "platform/gfx/device.h"
#include "render/frame/drawable.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/stage_values.h"
#include "render/texture/texture_record.h"

namespace vt {

namespace {

using gfx::TextureArg::Current;
using gfx::TextureArg::Diffuse;
using gfx::TextureArg::Texture;
using gfx::TextureArg::TFactor;
using namespace stage;

// Index 0 holds the material's one texture; `slot` is it.
void SetRecordImage(TVMaterialContext& context, TVTextureRecordRef& slot, TVTexture* source)
{
    // A record is made only for an empty slot. One already there is kept and given the new image,
    // so whoever else holds that record sees the new image too.
    if (!slot)
        slot = MakeResource<TVTextureRecord>(*context.Textures());
    slot->SetTexture(source);
}

// A missing record, or one without a texture, clears the stage, so the texture of an earlier draw
// does not show up in this one. Without a device that case does nothing.
void BindRecord(const TVMaterialContext& context, const TVTextureRecord* record, std::uint32_t stage)
{
    if (record && record->Texture())
        record->Bind(stage);
    else if (gfx::Device* device = context.Device())
        device->SetTexture(stage, nullptr);
}

}  // namespace

// --- TVTextureStageMaterial ------------------------------------------------------------------

TVTextureStageMaterial::TVTextureStageMaterial(TVMaterialContext& context) : TVColoredMaterial(context)
{
    m_color.SetDiffuse({1, 1, 1, 1});
    m_color.SetOpacity(1.0f);
    TVTextureStageMaterial::RegisterParameters();
}

TVTextureStageMaterial::TVTextureStageMaterial(const TVTextureStageMaterial& source)
    : TVColoredMaterial(source),
      m_texture(source.m_texture),
      m_addressU(source.m_addressU),
      m_addressV(source.m_addressV)
{
    // The parameters are registered again for the copy, so that they belong to it and not to the
    // source.
    TVTextureStageMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVTextureStageMaterial::Clone() const
{
    return std::make_unique<TVTextureStageMaterial>(*this);
}

void TVTextureStageMaterial::RegisterParameters() { RegisterColorAndBlend(); }

bool TVTextureStageMaterial::BeginPass(std::uint32_t /*pass*/)
{
    TVMaterialContext& context = Context();
    TVRenderStateCache& cache = context.Cache();
    context.UseFixedFunction();
    cache.ResetStages();
    cache.SetColorOp2(Texture, Diffuse, kModulate);
    cache.SetAlphaOp2(Texture, Diffuse, kModulate);
    cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
    cache.SetTexCoordIndex(0);
    BindRecord(context, m_texture.Get(), 0);
    cache.SetAddress(m_addressU, m_addressV, kClamp);
    cache.SetFilters(kLinear, kLinear, kNoFilter);
    cache.NextStage();
    ApplyColor();
    ApplyBlend();
    MarkClassSetUp();
    return false;
}

void TVTextureStageMaterial::SetTexture(std::uint32_t stage, TVTextureRecord* texture)
{
    // There is one texture, so other stages are ignored, and GetTexture returns null for them.
    if (stage != 0)
        return;
    m_texture = TVTextureRecordRef(texture);
    NoteChange();
}

void TVTextureStageMaterial::SetTextureImage(std::uint32_t stage, TVTexture* source)
{
    if (stage != 0)
        return;
    SetRecordImage(Context(), m_texture, source);
    NoteChange();
}

TVTextureRecord* TVTextureStageMaterial::GetTexture(std::uint32_t stage) const
{
    return stage == 0 ? m_texture.Get() : nullptr;
}

void TVTextureStageMaterial::SetAddress(std::uint32_t u, std::uint32_t v)
{
    m_addressU = u;
    m_addressV = v;
    NoteChange();
}

void TVTextureStageMaterial::SetBlend(std::uint32_t source, std::uint32_t destination, std::uint32_t op)
{
    SetSrcBlend(source);
    SetDestBlend(destination);
    SetBlendOp(op);
}

// --- TVMaskMaterial ------------------------------------------------------------------------------

TVMaskMaterial::TVMaskMaterial(TVMaterialContext& context, Form form) : TVInternalEffect(context), m_form(form)
{
    // One colour set for each form: BeginPass applies the grey entry 0 for DotProduct and the
    // white entry 1 for the other form.
    const std::uint32_t packed[2] = {0xFF7F7F7F, 0xFFFFFFFF};
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        m_colors[i].SetDiffuse(ColorFromPacked(packed[i]));
        m_colors[i].SetAmbient(ColorFromPacked(0xFF000000));
        m_colors[i].SetEmissive({0, 0, 0, 0});
        m_colors[i].SetSpecular({0, 0, 0, 0});
        m_colors[i].SetPower(1.0f);
        m_colors[i].SetOpacity(1.0f);
    }
    TVMaskMaterial::RegisterParameters();
}

TVMaskMaterial::TVMaskMaterial(const TVMaskMaterial& source)
    : TVInternalEffect(source), m_colors(source.m_colors), m_texture(source.m_texture), m_form(source.m_form)
{
    TVMaskMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVMaskMaterial::Clone() const { return std::make_unique<TVMaskMaterial>(*this); }

// Registered parameters reach entry 0 alone, the set that the DotProduct form applies.
void TVMaskMaterial::RegisterParameters() { m_colors[0].Register(*this); }

void TVMaskMaterial::BindTexture(std::uint32_t stage) const { BindRecord(Context(), m_texture.Get(), stage); }

// DotProduct takes two stages and overwrites what is in the target; the other form takes one
// modulating stage and blends by alpha. Both start from reset stages and bind the texture to stage
// 0.
bool TVMaskMaterial::BeginPass(std::uint32_t /*pass*/)
{
    TVMaterialContext& context = Context();
    TVRenderStateCache& cache = context.Cache();
    context.UseFixedFunction();
    cache.ResetStages();
    if (m_form == Form::DotProduct) {
        // The factor is the constant that the second stage reads as TFactor, for the dot product
        // and for the alpha.
        cache.SetTextureFactor(kDotProductFactor);
        cache.SetAddress(kClamp, kClamp, kClamp);
        cache.SetFilters(kPoint, kPoint, kNoFilter);
        // diffuse + texture x diffuse
        cache.SetColorOp3(Diffuse, Texture, Diffuse, kMultiplyAdd);
        // This is the alpha of the first stage only; the second stage replaces it with the
        // factor's alpha.
        cache.SetAlphaOp1(Texture, kSelectArg1);
        BindTexture(0);
        cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
        cache.SetTexCoordIndex(0);
        cache.NextStage();
        cache.SetAddress(kClamp, kClamp, kClamp);
        cache.SetFilters(kPoint, kPoint, kNoFilter);
        // The dot product operation takes 0.5 as zero. With a diffuse of 0.5 the first stage turns
        // a texel of 0 into 0.5 and a texel of 1 into 1.0, so a black texel adds nothing to the
        // product, whatever the factor is.
        cache.SetColorOp2(TFactor, Current, kDotProduct3);
        cache.SetAlphaOp1(TFactor, kSelectArg1);
        cache.NextStage();
        m_colors[0].Apply(context.Device());
        // One and Zero replace the destination instead of mixing with it.
        cache.SetBlend(gfx::Value(gfx::Blend::One), gfx::Value(gfx::Blend::Zero), gfx::Value(gfx::BlendOp::Add));
    } else {
        cache.SetAddress(kClamp, kClamp, kClamp);
        cache.SetFilters(kLinear, kLinear, kNoFilter);
        cache.SetColorOp2(Diffuse, Texture, kModulate);
        cache.SetAlphaOp2(Diffuse, Texture, kModulate);
        cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
        cache.SetTexCoordIndex(0);
        BindTexture(0);
        cache.NextStage();
        m_colors[1].Apply(context.Device());
        // Usual alpha blending: a source alpha of 0.25 keeps three quarters of what is already
        // there.
        cache.SetBlend(gfx::Value(gfx::Blend::SrcAlpha), gfx::Value(gfx::Blend::InvSrcAlpha),
                       gfx::Value(gfx::BlendOp::Add));
    }
    MarkClassSetUp();
    return false;
}

void TVMaskMaterial::SetTexture(std::uint32_t stage, TVTextureRecord* texture)
{
    if (stage != 0)
        return;
    m_texture = TVTextureRecordRef(texture);
    NoteChange();
}

void TVMaskMaterial::SetTextureImage(std::uint32_t stage, TVTexture* source)
{
    if (stage != 0)
        return;
    SetRecordImage(Context(), m_texture, source);
    NoteChange();
}

TVTextureRecord* TVMaskMaterial::GetTexture(std::uint32_t stage) const { return stage == 0 ? m_texture.Get() : nullptr; }

// --- TVMaskArea ---------------------------------------------------------------------------------------

void TVMaskArea::Include(float x, float y)
{
    // The first point sets all four edges. Without this the starting values would count as a point
    // and stretch the area towards them.
    if (empty) {
        left = right = x;
        bottom = top = y;
        empty = false;
        return;
    }
    // Points (0.2, 0.3) and (-0.1, 0.5) give left -0.1, right 0.2, bottom 0.3 and top 0.5.
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

void TVMaskArea::Include(const TVMaskArea& other)
{
    // The edges of an empty area mean nothing and must not be merged. For any other area two
    // opposite corners are enough.
    if (other.empty)
        return;
    Include(other.left, other.bottom);
    Include(other.right, other.top);
}

// --- TVHitMask ---------------------------------------------------------------------------------------

TVHitMask::TVHitMask(TVHitMaskDeps services) : m_services(services) {}

// The user is not owned and must unregister before it dies, as UsersArea calls it through this
// pointer. Null is accepted and counts as a user whose area is unknown.
void TVHitMask::RegisterUser(const TVMaskUser* user)
{
    ++m_users;
    m_userList.push_back(user);
}

void TVHitMask::UnregisterUser(const TVMaskUser* user)
{
    // More removals than registrations leave the count at zero.
    if (m_users <= 0)
        return;
    --m_users;
    auto it = std::find(m_userList.begin(), m_userList.end(), user);
    // A user not found in the list takes a null entry with it, or failing that the last entry, so
    // the list stays as long as the count. With the list {a, null}, removing b leaves {a}.
    if (it == m_userList.end())
        it = std::find(m_userList.begin(), m_userList.end(), nullptr);
    if (it != m_userList.end())
        m_userList.erase(it);
    else if (!m_userList.empty())
        m_userList.pop_back();
}

// Joins the areas of all users. One user that is null or cannot tell its area makes the whole
// answer false, since a partial area could wrongly pass for the full one. With no users the result
// is true and the area is empty.
bool TVHitMask::UsersArea(TVMaskArea& area) const
{
    area = {};
    for (const TVMaskUser* user : m_userList) {
        TVMaskArea covered;
        if (user == nullptr || !user->CoveredArea(covered))
            return false;
        area.Include(covered);
    }
    return true;
}

TVHitMask::~TVHitMask() = default;

void TVHitMask::Init()
{
    const TVHitMaskDeps& s = m_services;
    // Without any one of these services nothing is created here.
    if (!s.device || !s.cache || !s.transforms || !s.targets || !s.materials)
        return;
    m_target = MakeScreenColourTarget(*s.targets);

    // A strip over the whole screen, counter-clockwise as the cache's culling
    // keeps; the target's top row at the screen's top.
    constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    // The corners are given in clip space, as DrawOverlay sets all three matrices to identity.
    // Texture row 0 goes with y = 1, the top of the screen.
    m_quad = {{{-1, 1, 0.5f, kWhite, 0, 0},
               {-1, -1, 0.5f, kWhite, 0, 1},
               {1, 1, 0.5f, kWhite, 1, 0},
               {1, -1, 0.5f, kWhite, 1, 1}}};
    // The offsets must match QuadVertex: position in bytes 0 to 11, colour in 12 to 15, texture
    // coordinates from 16.
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
        {0, 12, gfx::DeclType::Color, gfx::DeclMethod::Default, gfx::DeclUsage::Color, 0},
        {0, 16, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
    };
    m_declaration = s.device->CreateVertexDeclaration(elements);

    m_material = std::make_unique<TVTextureStageMaterial>(*s.materials);
    // Clamping keeps filtering at the screen's edge from fetching texels from the opposite side.
    m_material->SetAddress(kClamp, kClamp);
    m_material->SetBlend(gfx::Value(gfx::Blend::SrcAlpha), gfx::Value(gfx::Blend::InvSrcAlpha),
                         gfx::Value(gfx::BlendOp::Add));
}

void TVHitMask::BeginFrame()
{
    // A user registered after this point is missing from this frame's countdown.
    m_remaining = m_users;
    m_active = false;
    m_drawn = false;
    m_overlaid = false;
    m_direct = false;
}

void TVHitMask::DrawLayer6(TVDrawable& drawable) { DrawMasked(drawable); }

void TVHitMask::DrawLayer7(TVDrawable& drawable) { BeginMask(drawable); }

void TVHitMask::DrawPlain(TVDrawable& drawable) { DrawIntoMask(drawable); }

void TVHitMask::EndLayer() { DrawOverlay(); }

// Returns false, with nothing drawn, when the target cannot be used; the callers then draw to the
// frame instead. BeginRender and EndRender must stay paired, so nothing may return between them.
bool TVHitMask::DrawIntoTarget(TVDrawable& drawable, bool clear)
{
    if (!IsUsable() || !m_target->BeginRender())
        return false;
    // Only the colour is cleared, to zero with zero alpha, so pixels that no drawable touches
    // leave the frame as it is when the overlay is blended.
    if (clear)
        m_services.device->Clear({}, gfx::ClearFlags::Target, 0, 1.0f, 0);
    drawable.Draw();
    m_target->EndRender();
    return true;
}

// Chooses one of three ways. Direct draws to the frame and lets the masked drawables follow there.
// The target way gathers everything for DrawOverlay. The plain way draws this drawable to the
// frame and leaves m_drawn false, which makes DrawMasked and DrawOverlay do nothing.
void TVHitMask::BeginMask(TVDrawable& drawable)
{
    if (!drawable.IsVisible()) {
        // An invisible cube gives no mask, so the masked drawables after it are not drawn either.
        m_drawn = false;
        return;
    }
    const bool forwarding = m_forwarder && m_forwarder->IsForwarding();
    // The forwarding object needs the mask itself; otherwise an opaque default
    // cube lets the layer go straight to the frame (see the header).
    bool nothingCovered = false;
    if (m_remaining > 0 && !forwarding && IsUsable()) {
        const auto* cube = dynamic_cast<const TVMaskUser*>(&drawable);
        TVMaskArea area;
        if (cube && cube->IsOpaque() && UsersArea(area)) {
            // The screen spans -1 to 1 on both axes, and an area that only touches an edge counts
            // as outside. Left 1.0 and right 1.4 cover nothing, while left 0.5 and right 1.4 reach
            // the screen and choose the direct way.
            nothingCovered = area.empty || area.left >= 1 || area.right <= -1 || area.bottom >= 1 || area.top <= -1;
            m_direct = !nothingCovered;
        }
    }
    if (m_direct) {
        drawable.Draw();
        m_drawn = true;
        m_active = true;
        return;
    }
    // Nothing to composite (or nowhere to composite it): straight to the frame.
    if ((m_remaining == 0 && !forwarding) || nothingCovered || !DrawIntoTarget(drawable, true)) {
        m_drawn = false;
        drawable.Draw();
        m_active = true;
        return;
    }
    m_drawn = true;
    // The target is complete at this point, as EndRender has already run inside DrawIntoTarget.
    if (forwarding)
        m_forwarder->Forward(drawable);
    m_active = true;
}

void TVHitMask::DrawMasked(TVDrawable& drawable)
{
    // Needs a BeginMask earlier in the frame that drew a mask; otherwise the drawable is skipped,
    // not drawn to the frame.
    if (!m_active || !m_drawn)
        return;
    // Counts down on the direct way too. From here on m_remaining differs from m_users, which
    // DrawIntoMask reads as the masked drawables having begun.
    --m_remaining;
    // The target is not cleared, so the drawable is added to what BeginMask put there.
    if (m_direct || !DrawIntoTarget(drawable, false))
        drawable.Draw();
}

void TVHitMask::DrawIntoMask(TVDrawable& drawable)
{
    // Plain drawables join the target only between BeginMask and the first masked drawable. With
    // two users m_remaining is 2 in that span and 1 after the first DrawMasked, and then they go
    // to the frame. Unlike masked drawables, they are drawn in every case.
    if (!m_direct && m_active && m_drawn && m_remaining == m_users && DrawIntoTarget(drawable, false))
        return;
    drawable.Draw();
}

void TVHitMask::DrawOverlay()
{
    // m_overlaid limits this to one overlay a frame; blending the target a second time would make
    // its translucent parts denser.
    if (!m_active || !m_drawn || m_overlaid || !IsUsable())
        return;
    if (m_direct) {
        // What the target would hold is on the frame already.
        m_overlaid = true;
        return;
    }
    TVTransformState& transforms = *m_services.transforms;
    TVRenderStateCache& cache = *m_services.cache;
    // These have to be copies, since the setters below overwrite the matrices in use.
    const Matrix world = transforms.World();
    const Matrix view = transforms.View();
    const Matrix projection = transforms.Projection();
    if (m_services.targets->ScreenWidth() != 0 && m_services.targets->ScreenHeight() != 0)
        transforms.SetPixelOffset(m_services.targets->ScreenWidth(), m_services.targets->ScreenHeight());
    transforms.SetWorld(kIdentityMatrix);
    transforms.SetView(kIdentityMatrix);
    transforms.SetProjection(kIdentityMatrix);
    {
        // The inner block ends both pushes right after the quad, before the matrices are put back.
        // The quad needs no lighting, as its white vertex colour leaves the target's image
        // unchanged.
        TVStatePush lighting(cache, TVPushedState::Lighting, 0);
        TVStatePush cull(cache, TVPushedState::CullMode, gfx::Value(gfx::Cull::None));
        // The first call makes the material's record; later frames only put the current target
        // into it.
        m_material->SetTextureImage(0, m_target.Get());
        m_material->BeginPass(0);
        // Must follow BeginPass, so that the states set there are in force for the draw.
        cache.Apply();
        m_services.device->SetVertexDeclaration(m_declaration.get());
        // Two triangles from the four corners, read straight from m_quad, so no vertex buffer is
        // needed.
        m_services.device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_quad.data(), sizeof(QuadVertex));
    }
    // The layers after this one draw with the camera's matrices, which are
    // set only when they change.
    transforms.SetWorld(world);
    transforms.SetView(view);
    transforms.SetProjection(projection);
    m_overlaid = true;
}

}  // namespace vt
