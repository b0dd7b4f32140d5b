/*
 * Mixes two textures by a constant factor, with the work split into passes according to a form
 * fixed at construction. BeginPass applies the colour on pass 0 and hands over to the method for
 * the form, which returns true while another pass must follow. The two interpolating forms share
 * DrawBlendStages for the mix and differ in where the vertex colour is multiplied in; the third
 * mixes through the frame buffer instead. Passes must run in order from 0, because a second pass
 * blends with what the first left in the frame.
 */
#include "render/material/multipass_material.h"

#include <cmath>

#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/stage_values.h"
#include "render/texture/texture_record.h"

namespace vt {

namespace {

using gfx::TextureArg::Constant;
using gfx::TextureArg::Current;
using gfx::TextureArg::Diffuse;
using gfx::TextureArg::Texture;
using gfx::TextureArg::TFactor;
using namespace stage;
constexpr std::uint32_t kAdd = gfx::Value(gfx::BlendOp::Add);

}  // namespace

TVMultiPassMaterial::Form TVMultiPassMaterial::ChooseForm(const gfx::Caps& caps)
{
    // Interpolation is tested first: without it the number of stages does not matter. One pass
    // needs three stages, two for the mix and one for the vertex colour, hence more than 2.
    if ((caps.textureOpCaps & gfx::TextureOpCap(gfx::TextureOp::Lerp)) == 0)
        return Form::TwoPassWithoutLerp;
    return caps.maxTextureBlendStages > 2 ? Form::OnePass : Form::TwoPass;
}

TVMultiPassMaterial::TVMultiPassMaterial(TVMaterialContext& context)
    : TVColoredMaterial(context), m_form(ChooseForm(context.Caps()))
{
    TVMultiPassMaterial::RegisterParameters();
}

TVMultiPassMaterial::TVMultiPassMaterial(const TVMultiPassMaterial& source)
    : TVColoredMaterial(source),
      m_addressU(source.m_addressU),
      m_addressV(source.m_addressV),
      m_textureFactor(source.m_textureFactor),
      m_texCoordSets(source.m_texCoordSets),
      m_textures(source.m_textures),
      m_form(source.m_form)
{
    TVMultiPassMaterial::RegisterParameters();
}

std::unique_ptr<TVInternalEffect> TVMultiPassMaterial::Clone() const
{
    return std::make_unique<TVMultiPassMaterial>(*this);
}

void TVMultiPassMaterial::RegisterParameters() { RegisterColorAndBlend(); }

void TVMultiPassMaterial::SetTexture(std::uint32_t stage, TVTextureRecord* texture)
{
    if (stage >= kTextureCount)
        return;
    // The texture index here is not always the device stage: the form without interpolation draws
    // texture 1 in stage 0.
    m_textures[stage] = TVTextureRecordRef(texture);
    NoteChange();
}

TVTextureRecord* TVMultiPassMaterial::GetTexture(std::uint32_t stage) const
{
    return stage < kTextureCount ? m_textures[stage].Get() : nullptr;
}

void TVMultiPassMaterial::SetAddress(std::uint32_t texture, std::uint32_t u, std::uint32_t v)
{
    if (texture >= kTextureCount)
        return;
    m_addressU[texture] = u;
    m_addressV[texture] = v;
    NoteChange();
}

void TVMultiPassMaterial::SetTexCoordSet(std::uint32_t texture, std::uint32_t set)
{
    if (texture >= kTextureCount)
        return;
    // Kept as given; the context turns it into a vertex coordinate index at each pass.
    m_texCoordSets[texture] = set;
    NoteChange();
}

void TVMultiPassMaterial::SetTextureFactor(std::uint32_t colour)
{
    m_textureFactor = colour;
    NoteChange();
}

void TVMultiPassMaterial::SetBlendFactor(float weight)
{
    // NaN counts as 0, and other weights are held to 0..1 so that the byte stays within 0..255. A
    // weight of 0.5 gives 127.5, rounds to 128 and makes the factor 0x80808080.
    const float w = std::isnan(weight) ? 0.0f : std::fmin(std::fmax(weight, 0.0f), 1.0f);
    const auto byte = static_cast<std::uint32_t>(std::lround(w * 255.0f));
    SetTextureFactor(gfx::MakeArgb(byte, byte, byte, byte));
}

// Texture picks the record, addressing and coordinate set, stage only the place of binding. The
// cache must already stand at that same stage, since its setters take no stage number.
void TVMultiPassMaterial::PrepareTextureStage(std::uint32_t texture, std::uint32_t stage) const
{
    const TVMaterialContext& context = Context();
    TVRenderStateCache& cache = context.Cache();
    const TVTextureRecord* record = m_textures[texture].Get();
    if (record && record->Texture())
        record->Bind(stage);
    else if (gfx::Device* device = context.Device())
        device->SetTexture(stage, nullptr);
    cache.SetAddress(m_addressU[texture], m_addressV[texture], kClamp);
    cache.SetTexCoordIndex(context.TexCoordIndexOf(m_texCoordSets[texture]));
    cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
}

// Stage 0 the first texture, stage 1 the interpolation towards the second:
// factor x first + (1 - factor) x second.
void TVMultiPassMaterial::DrawBlendStages() const
{
    TVRenderStateCache& cache = Context().Cache();
    // Starts again from stage 0 and leaves the cache at stage 2, where OnePass appends the vertex
    // colour.
    cache.ResetStages();
    PrepareTextureStage(0, 0);
    cache.SetColorOp1(Texture, kSelectArg1);
    cache.SetAlphaOp1(Texture, kSelectArg1);
    cache.NextStage();
    PrepareTextureStage(1, 1);
    // With a factor of 0xFF in a channel the first texture alone remains, with 0 the second alone.
    cache.SetColorOp3(Current, Texture, TFactor, kLerp);
    cache.SetAlphaOp3(Current, Texture, TFactor, kLerp);
    cache.NextStage();
    cache.SetTextureFactor(m_textureFactor);
    cache.SetBlend(m_srcBlend, m_destBlend, m_blendOp);
}

bool TVMultiPassMaterial::BeginPass(std::uint32_t pass)
{
    // The colour is applied once and serves both passes.
    if (pass == 0)
        ApplyColor();
    MarkClassSetUp();
    switch (m_form) {
    case Form::OnePass: return OnePass();
    case Form::TwoPass: return TwoPass(pass);
    case Form::TwoPassWithoutLerp: return TwoPassWithoutLerp(pass);
    }
    return false;
}

bool TVMultiPassMaterial::OnePass() const
{
    TVRenderStateCache& cache = Context().Cache();
    DrawBlendStages();
    // Relies on DrawBlendStages having just run: Current is its mix, and this becomes the third
    // stage.
    cache.SetColorOp2(Diffuse, Current, kModulate);
    cache.SetAlphaOp2(Diffuse, Current, kModulate);
    cache.NextStage();
    return false;
}

bool TVMultiPassMaterial::TwoPass(std::uint32_t pass) const
{
    TVRenderStateCache& cache = Context().Cache();
    if (pass == 0) {
        DrawBlendStages();
        return true;
    }
    // The frame so far times the vertex colour.
    cache.ResetStages();
    cache.SetColorOp1(Diffuse, kSelectArg1);
    cache.SetAlphaOp1(Diffuse, kSelectArg1);
    cache.NextStage();
    // The source is multiplied by zero and the frame by the source colour: a frame value of 0.6
    // under a vertex colour of 0.5 becomes 0.3.
    cache.SetBlend(gfx::Value(gfx::Blend::Zero), gfx::Value(gfx::Blend::SrcColor), kAdd);
    return false;
}

bool TVMultiPassMaterial::TwoPassWithoutLerp(std::uint32_t pass) const
{
    TVRenderStateCache& cache = Context().Cache();
    cache.ResetStages();
    if (pass == 0) {
        cache.SetTextureFactor(m_textureFactor);
        PrepareTextureStage(0, 0);
        cache.SetColorOp1(Texture, kSelectArg1);
        cache.SetAlphaOp1(Texture, kSelectArg1);
        cache.NextStage();
        // Replaces what is in the frame, so the second pass mixes with the first texture alone.
        cache.SetBlend(gfx::Value(gfx::Blend::One), gfx::Value(gfx::Blend::Zero), kAdd);
        return true;
    }
    // The second texture over the first, weighted by the complement of the
    // factor's alpha: the same mix as the interpolation of the other forms.
    PrepareTextureStage(1, 0);
    // Keeps the colour bytes and inverts the alpha byte: 0x80808080 becomes 0x7F808080, as 0xFF -
    // 0x80 is 0x7F.
    cache.SetStageConstant((m_textureFactor & 0x00FFFFFF) | (0xFF - (m_textureFactor >> 24)) << 24);
    cache.SetColorOp1(Texture, kSelectArg1);
    cache.SetAlphaOp2(Texture, Constant, kModulate);
    cache.NextStage();
    // For an opaque second texture and a factor alpha of 0xBF, the source alpha is 0x40, so about
    // a quarter of the second texture goes over three quarters of the first.
    cache.SetBlend(gfx::Value(gfx::Blend::SrcAlpha), gfx::Value(gfx::Blend::InvSrcAlpha), kAdd);
    return false;
}

}  // namespace vt
