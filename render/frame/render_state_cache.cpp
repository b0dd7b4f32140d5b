/*
 * Holds wanted and applied copies of the fixed-function state and turns the difference between
 * them into device calls. The setters change wanted values only and mark a dirty group; Apply
 * compares, sends, and then puts one-shot values back. Texture stages are filled through a
 * current-record pointer: ResetStages starts at stage 0, NextStage closes a stage, and Apply sends
 * the closed ones and ends the chain after them. Both copies are trustworthy only if the device
 * really holds the applied values, so Reset has to run once a device is there and again after it
 * was reset. The tables below drive all of this and have to agree with the enums that index them.
 */
#include "render/frame/render_state_cache.h"

#include <initializer_list>

#include "platform/gfx/device.h"

namespace vt {

namespace {

using gfx::RenderState;
using S = TVCachedState;

// States with this group are compared by every Apply, so they need no dirty mark.
constexpr std::int8_t kNoGroup = -1;

// One row per cached state. The group must name the row of kGroups that lists the same state: Set
// marks the group found here, while Apply walks the states found there, so a mismatch would leave
// a change unsent.
struct StateInfo {
    RenderState deviceState;
    std::uint32_t defaultValue;
    std::int8_t group;
    // Whether Set honours a one-shot request. Where it is false, as for the three blend states and
    // the texture factor, the flag is ignored and the value simply stays.
    bool oneShot;
};

// In TVCachedState order.
constexpr std::array<StateInfo, kCachedStateCount> kStates = {{
    {RenderState::SrcBlend, gfx::Value(gfx::Blend::SrcAlpha), kNoGroup, false},
    {RenderState::DestBlend, gfx::Value(gfx::Blend::InvSrcAlpha), kNoGroup, false},
    {RenderState::BlendOp, gfx::Value(gfx::BlendOp::Add), kNoGroup, false},
    {RenderState::AlphaBlendEnable, 1, 0, true},
    {RenderState::AlphaTestEnable, 1, 0, true},
    {RenderState::AlphaFunc, gfx::Value(gfx::Cmp::NotEqual), 1, true},
    {RenderState::AlphaRef, 0, 1, true},
    {RenderState::StencilEnable, 0, 2, true},
    {RenderState::StencilFail, gfx::Value(gfx::StencilOp::Keep), 2, true},
    {RenderState::StencilFunc, gfx::Value(gfx::Cmp::Always), 2, true},
    {RenderState::StencilPass, gfx::Value(gfx::StencilOp::Keep), 2, true},
    {RenderState::ZEnable, 1, 3, true},
    {RenderState::ZWriteEnable, 1, 3, true},
    {RenderState::CullMode, gfx::Value(gfx::Cull::CW), 4, true},
    {RenderState::Lighting, 1, 4, true},
    {RenderState::FillMode, gfx::Value(gfx::FillMode::Solid), 4, true},
    {RenderState::ColorWriteEnable, gfx::ColorWrite::All, 5, true},
    {RenderState::TextureFactor, 0xFFFFFFFF, 5, false},
}};

// The states of each dirty group, in the order Apply compares them.
constexpr std::array<std::array<S, 4>, 6> kGroups = {{
    {S::AlphaBlendEnable, S::AlphaTestEnable},
    {S::AlphaFunc, S::AlphaRef},
    {S::StencilEnable, S::StencilFail, S::StencilFunc, S::StencilPass},
    {S::ZEnable, S::ZWriteEnable},
    {S::CullMode, S::Lighting, S::FillMode},
    {S::ColorWriteEnable, S::TextureFactor},
}};
// The number of real entries in each row of kGroups. Shorter rows are padded with the enum's zero
// value, SrcBlend, so Apply must stop at this count; adding a state to a group means raising its
// size here too.
constexpr std::array<std::size_t, 6> kGroupSizes = {2, 2, 4, 2, 3, 2};

// The order in which Reset sends the defaults: the table's order, with the
// stencil pass before the function and the fill mode before the cull mode.
constexpr std::array<S, kCachedStateCount> kResetOrder = {
    S::SrcBlend,      S::DestBlend,        S::BlendOp,      S::AlphaBlendEnable, S::AlphaTestEnable, S::AlphaFunc,
    S::AlphaRef,      S::StencilEnable,    S::StencilFail,  S::StencilPass,      S::StencilFunc,     S::ZEnable,
    S::ZWriteEnable,  S::FillMode,         S::CullMode,     S::Lighting,         S::ColorWriteEnable,
    S::TextureFactor,
};

// Indexed by TVPushedState, so the entries must keep that enum's order.
constexpr S kPushedStates[kPushedStateCount] = {S::AlphaFunc, S::ZEnable,  S::ZWriteEnable,
                                                S::CullMode,  S::Lighting, S::ColorWriteEnable};

// The colour and the alpha half of a stage take an op and its arguments alike.
struct StageHalf {
    std::array<std::uint32_t TVStageRecord::*, 3> args;  // arg1, arg2, arg0
    std::uint32_t TVStageRecord::*op;
};
constexpr StageHalf kColorHalf{
    {&TVStageRecord::colorArg1, &TVStageRecord::colorArg2, &TVStageRecord::colorArg0}, &TVStageRecord::colorOp};
constexpr StageHalf kAlphaHalf{
    {&TVStageRecord::alphaArg1, &TVStageRecord::alphaArg2, &TVStageRecord::alphaArg0}, &TVStageRecord::alphaOp};

// The arguments go in the order arg1, arg2, arg0; without a current stage
// nothing is written.
inline void WriteOp(TVStageRecord* stage, const StageHalf& half, std::uint32_t op,
                    std::initializer_list<std::uint32_t> args)
{
    // The current stage is null once all eight are in use, which turns further setter calls into
    // no-ops.
    if (!stage)
        return;
    std::size_t slot = 0;
    // Only as many argument fields are written as were passed. With one argument, arg2 and arg0
    // keep what an earlier material left in the record.
    for (const std::uint32_t arg : args)
        stage->*half.args[slot++] = arg;
    stage->*half.op = op;
}

}  // namespace

// Nothing is sent here and no group is marked. Wanted and applied start equal, and the stage
// records start with both ops disabled, so an Apply straight after construction sends nothing.
TVRenderStateCache::TVRenderStateCache(TVStateDevice* device) : m_device(device)
{
    for (std::size_t i = 0; i < kCachedStateCount; ++i)
        m_applied[i] = m_wanted[i] = kStates[i].defaultValue;
    m_current = &m_wantedStages[0];
}

// All render-state setters and the push stacks end here. The device is not touched; the value
// waits in m_wanted for the next Apply.
void TVRenderStateCache::Set(TVCachedState state, std::uint32_t value, bool oneShot)
{
    const std::size_t i = Index(state);
    const StateInfo& info = kStates[i];
    if (info.oneShot) {
        OneShot& slot = m_oneShots[i];
        // A second one-shot before the Apply keeps the value the first one
        // replaced, so the state still returns to what it was before both.
        if (oneShot && !slot.restore)
            slot.saved = m_wanted[i];
        // A plain set clears a pending restore, so its value stays. Example with ZEnable wanted at
        // 1: one-shot 0 saves 1, and the next Apply would put 1 back; a plain set to 0 before that
        // Apply drops the restore, and 0 remains wanted.
        slot.restore = oneShot;
    }
    m_wanted[i] = value;
    // The group is marked even if the value did not change, because the comparison in Apply
    // decides what is sent. Setting a state to 0 and back to 1 between two Applies therefore costs
    // no device call.
    if (info.group != kNoGroup)
        m_dirtyGroups[static_cast<std::size_t>(info.group)] = true;
}

void TVRenderStateCache::SetBlend(std::uint32_t sourceBlend, std::uint32_t destinationBlend, std::uint32_t blendOp)
{
    Set(S::SrcBlend, sourceBlend, false);
    Set(S::DestBlend, destinationBlend, false);
    Set(S::BlendOp, blendOp, false);
}

void TVRenderStateCache::SetAlphaBlendAndTest(bool alphaBlend, bool alphaTest, bool oneShot)
{
    Set(S::AlphaBlendEnable, alphaBlend ? 1 : 0, oneShot);
    Set(S::AlphaTestEnable, alphaTest ? 1 : 0, oneShot);
}

void TVRenderStateCache::SetAlphaFunc(std::uint32_t function, bool oneShot) { Set(S::AlphaFunc, function, oneShot); }
void TVRenderStateCache::SetAlphaRef(std::uint32_t reference, bool oneShot) { Set(S::AlphaRef, reference, oneShot); }
void TVRenderStateCache::SetStencilEnable(bool enable, bool oneShot) { Set(S::StencilEnable, enable ? 1 : 0, oneShot); }
void TVRenderStateCache::SetStencilFail(std::uint32_t op, bool oneShot) { Set(S::StencilFail, op, oneShot); }
void TVRenderStateCache::SetStencilFunc(std::uint32_t function, bool oneShot) { Set(S::StencilFunc, function, oneShot); }
void TVRenderStateCache::SetStencilPass(std::uint32_t op, bool oneShot) { Set(S::StencilPass, op, oneShot); }
void TVRenderStateCache::SetZEnable(std::uint32_t value, bool oneShot) { Set(S::ZEnable, value, oneShot); }
// A flag of 3 is stored as 1 but 2 as 0, so a caller cannot pass just any nonzero number to mean
// on.
void TVRenderStateCache::SetZWriteEnable(std::uint32_t flag, bool oneShot) { Set(S::ZWriteEnable, flag & 1, oneShot); }
void TVRenderStateCache::SetCullMode(std::uint32_t mode, bool oneShot) { Set(S::CullMode, mode, oneShot); }
void TVRenderStateCache::SetLighting(std::uint32_t flag, bool oneShot) { Set(S::Lighting, flag & 1, oneShot); }
void TVRenderStateCache::SetFillMode(std::uint32_t mode, bool oneShot) { Set(S::FillMode, mode, oneShot); }
void TVRenderStateCache::SetColorWriteEnable(std::uint32_t mask, bool oneShot)
{
    Set(S::ColorWriteEnable, mask, oneShot);
}
void TVRenderStateCache::SetTextureFactor(std::uint32_t colour) { Set(S::TextureFactor, colour, false); }

void TVRenderStateCache::Push(TVPushedState state, std::uint32_t value)
{
    Stack& stack = m_stacks[Index(state)];
    const S cached = kPushedStates[Index(state)];
    // The wanted value is saved, not the applied one, since the latest setting may not have
    // reached the device yet. With ZEnable wanted at 1 and an empty stack, pushing 0 stores 1 in
    // slot 0 and makes the depth 1; the pop brings the depth back to 0 and sets 1 again. Without
    // an Apply in between the device sees neither change.
    if (stack.depth < kPushDepth)
        stack.saved[static_cast<std::size_t>(stack.depth++)] = m_wanted[Index(cached)];
    SetPushed(state, value);
}

void TVRenderStateCache::Pop(TVPushedState state)
{
    Stack& stack = m_stacks[Index(state)];
    if (stack.depth <= 0)
        return;
    // The value goes back as an ordinary wanted value, so the device gets it at the next Apply and
    // not at the pop itself.
    SetPushed(state, stack.saved[static_cast<std::size_t>(--stack.depth)]);
}

void TVRenderStateCache::SetPushed(TVPushedState state, std::uint32_t value)
{
    // Through the state's own setter, so its rules (lowest bit only) hold.
    switch (state) {
    case TVPushedState::AlphaFunc: SetAlphaFunc(value); break;
    case TVPushedState::ZEnable: SetZEnable(value); break;
    case TVPushedState::ZWriteEnable: SetZWriteEnable(value); break;
    case TVPushedState::CullMode: SetCullMode(value); break;
    case TVPushedState::Lighting: SetLighting(value); break;
    case TVPushedState::ColorWriteEnable: SetColorWriteEnable(value); break;
    }
}

// These values differ from the defaults of TVStageRecord in all six fields. The first use of a
// stage after Reset therefore sends six sampler states, unless the material overrides them first.
void TVRenderStateCache::ResetSampler(TVStageRecord& record)
{
    record.addressU = record.addressV = record.addressW = gfx::Value(gfx::TextureAddress::Clamp);
    record.minFilter = record.magFilter = gfx::Value(gfx::TextureFilter::Linear);
    record.mipFilter = gfx::Value(gfx::TextureFilter::Point);
}

// Only the sampler fields are reset. Ops, arguments, the coordinate index, transform flags and the
// constant stay as the last material to use this record left them, so a material must set each of
// those it depends on.
void TVRenderStateCache::ResetStages()
{
    m_current = &m_wantedStages[0];
    m_stagesInUse = 0;
    ResetSampler(*m_current);
}

void TVRenderStateCache::NextStage()
{
    if (m_stagesInUse >= kStageCount)
        return;
    ++m_stagesInUse;
    // The eighth call ends with no current stage, because index 8 would lie past the records. The
    // count stays at 8 until ResetStages or Reset, and further calls leave at the check above.
    if (m_stagesInUse == kStageCount) {
        m_current = nullptr;
        return;
    }
    m_current = &m_wantedStages[m_stagesInUse];
    ResetSampler(*m_current);
}

void TVRenderStateCache::SetColorOp(std::uint32_t op) { WriteOp(m_current, kColorHalf, op, {}); }
void TVRenderStateCache::SetColorOp1(std::uint32_t arg1, std::uint32_t op) { WriteOp(m_current, kColorHalf, op, {arg1}); }
void TVRenderStateCache::SetColorOp2(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t op)
{
    WriteOp(m_current, kColorHalf, op, {arg1, arg2});
}
void TVRenderStateCache::SetColorOp3(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t arg0, std::uint32_t op)
{
    WriteOp(m_current, kColorHalf, op, {arg1, arg2, arg0});
}
void TVRenderStateCache::SetAlphaOp(std::uint32_t op) { WriteOp(m_current, kAlphaHalf, op, {}); }
void TVRenderStateCache::SetAlphaOp1(std::uint32_t arg1, std::uint32_t op) { WriteOp(m_current, kAlphaHalf, op, {arg1}); }
void TVRenderStateCache::SetAlphaOp2(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t op)
{
    WriteOp(m_current, kAlphaHalf, op, {arg1, arg2});
}
void TVRenderStateCache::SetAlphaOp3(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t arg0, std::uint32_t op)
{
    WriteOp(m_current, kAlphaHalf, op, {arg1, arg2, arg0});
}

void TVRenderStateCache::SetFilters(std::uint32_t minFilter, std::uint32_t magFilter, std::uint32_t mipFilter)
{
    if (!m_current)
        return;
    m_current->minFilter = minFilter;
    m_current->magFilter = magFilter;
    m_current->mipFilter = mipFilter;
}

void TVRenderStateCache::SetAddress(std::uint32_t u, std::uint32_t v, std::uint32_t w)
{
    if (!m_current)
        return;
    m_current->addressU = u;
    m_current->addressV = v;
    m_current->addressW = w;
}

void TVRenderStateCache::SetTexCoordIndex(std::uint32_t index)
{
    if (m_current)
        m_current->texCoordIndex = index;
}

void TVRenderStateCache::SetTextureTransformFlags(std::uint32_t flags)
{
    if (m_current)
        m_current->textureTransformFlags = flags;
}

void TVRenderStateCache::SetStageConstant(std::uint32_t colour)
{
    if (m_current)
        m_current->constant = colour;
}

// Without a device the value is dropped here, although SendIfChanged has already noted it as
// applied. That is why Reset has to run after a device is attached.
void TVRenderStateCache::SendRender(gfx::RenderState state, std::uint32_t value)
{
    if (m_device)
        m_device->SetRenderState(state, value);
}

void TVRenderStateCache::SendStageState(std::uint32_t stage, gfx::TextureStageState state, std::uint32_t value)
{
    if (m_device)
        m_device->SetTextureStageState(stage, state, value);
}

void TVRenderStateCache::SendSampler(std::uint32_t stage, gfx::SamplerState state, std::uint32_t value)
{
    if (m_device)
        m_device->SetSamplerState(stage, state, value);
}

void TVRenderStateCache::SendIfChanged(TVCachedState state)
{
    const std::size_t i = Index(state);
    if (m_wanted[i] == m_applied[i])
        return;
    m_applied[i] = m_wanted[i];
    SendRender(kStates[i].deviceState, m_wanted[i]);
}

// Compares one stage field by field and sends only the differences. The bump-mapping values are
// not among the compared fields; Reset sends those.
void TVRenderStateCache::SendStage(std::uint32_t stage)
{
    using T = gfx::TextureStageState;
    using Sm = gfx::SamplerState;
    TVStageRecord& applied = m_appliedStages[stage];
    const TVStageRecord& wanted = m_wantedStages[stage];
    // The member pointer picks the same field from both records, so a field and its device state
    // are paired just once, in the list below.
    auto stageState = [&](std::uint32_t TVStageRecord::*field, T state) {
        if (applied.*field != wanted.*field) {
            applied.*field = wanted.*field;
            SendStageState(stage, state, wanted.*field);
        }
    };
    auto sampler = [&](std::uint32_t TVStageRecord::*field, Sm state) {
        if (applied.*field != wanted.*field) {
            applied.*field = wanted.*field;
            SendSampler(stage, state, wanted.*field);
        }
    };
    stageState(&TVStageRecord::colorArg1, T::ColorArg1);
    stageState(&TVStageRecord::colorArg2, T::ColorArg2);
    stageState(&TVStageRecord::colorArg0, T::ColorArg0);
    stageState(&TVStageRecord::colorOp, T::ColorOp);
    stageState(&TVStageRecord::alphaArg1, T::AlphaArg1);
    stageState(&TVStageRecord::alphaArg2, T::AlphaArg2);
    stageState(&TVStageRecord::alphaArg0, T::AlphaArg0);
    stageState(&TVStageRecord::alphaOp, T::AlphaOp);
    stageState(&TVStageRecord::resultArg, T::ResultArg);
    stageState(&TVStageRecord::texCoordIndex, T::TexCoordIndex);
    stageState(&TVStageRecord::textureTransformFlags, T::TextureTransformFlags);
    stageState(&TVStageRecord::constant, T::Constant);
    sampler(&TVStageRecord::addressU, Sm::AddressU);
    sampler(&TVStageRecord::addressV, Sm::AddressV);
    sampler(&TVStageRecord::addressW, Sm::AddressW);
    sampler(&TVStageRecord::minFilter, Sm::MinFilter);
    sampler(&TVStageRecord::magFilter, Sm::MagFilter);
    sampler(&TVStageRecord::mipFilter, Sm::MipFilter);
}

void TVRenderStateCache::Apply()
{
    // The blend states belong to no dirty group, so they are compared each time.
    SendIfChanged(S::SrcBlend);
    SendIfChanged(S::DestBlend);
    SendIfChanged(S::BlendOp);

    for (std::size_t group = 0; group < kGroups.size(); ++group) {
        if (!m_dirtyGroups[group])
            continue;
        // Cleared before the loop because a restore inside it marks the group again. Clearing it
        // afterwards would lose that mark, and the restored value would wait until something else
        // touched the group.
        m_dirtyGroups[group] = false;
        for (std::size_t k = 0; k < kGroupSizes[group]; ++k) {
            const S state = kGroups[group][k];
            // Sending has to come before the restore below, which overwrites the wanted value.
            SendIfChanged(state);
            OneShot& slot = m_oneShots[Index(state)];
            // A one-shot ends here. With ZEnable normally 1 and a one-shot 0, this Apply sends 0,
            // then sets wanted back to 1 and keeps group 3 marked; the next Apply finds 1 against
            // an applied 0 and sends 1. If the same one-shot is set again before then, wanted is 0
            // once more and nothing is sent.
            if (slot.restore) {
                m_wanted[Index(state)] = slot.saved;
                m_dirtyGroups[group] = true;
                slot.restore = false;
            }
        }
    }

    for (std::uint32_t stage = 0; stage < m_stagesInUse; ++stage)
        SendStage(stage);

    // In the fixed-function pipeline a disabled colour op ends the stage chain, so one disabled
    // stage is enough and later ones may keep old values. With 2 stages in use, stages 0 and 1 are
    // sent and stage 2 is disabled; with none in use it is stage 0. With all 8 in use there is no
    // stage left to disable.
    if (m_stagesInUse < kStageCount) {
        const std::uint32_t stage = m_stagesInUse;
        constexpr std::uint32_t kDisable = gfx::Value(gfx::TextureOp::Disable);
        TVStageRecord& applied = m_appliedStages[stage];
        TVStageRecord& wanted = m_wantedStages[stage];
        if (applied.colorOp != kDisable) {
            // Both records take the new op. If wanted kept the old one, a later material that
            // counted this stage in without setting an op would switch the old op on again.
            applied.colorOp = wanted.colorOp = kDisable;
            SendStageState(stage, gfx::TextureStageState::ColorOp, kDisable);
        }
        if (applied.alphaOp != kDisable) {
            applied.alphaOp = wanted.alphaOp = kDisable;
            SendStageState(stage, gfx::TextureStageState::AlphaOp, kDisable);
        }
    }

    m_oneShots.fill({});
}

void TVRenderStateCache::Reset()
{
    using T = gfx::TextureStageState;
    using Sm = gfx::SamplerState;
    // These states have no entry in the cache, so Apply does not send them again. Code that
    // changes one of them directly on the device must put it back itself.
    SendRender(RenderState::ScissorTestEnable, 1);
    SendRender(RenderState::Clipping, 1);
    SendRender(RenderState::ZFunc, gfx::Value(gfx::Cmp::LessEqual));
    SendRender(RenderState::LocalViewer, 1);
    SendRender(RenderState::ColorVertex, 0);
    SendRender(RenderState::EmissiveMaterialSource, 0);
    SendRender(RenderState::AmbientMaterialSource, 0);
    SendRender(RenderState::DiffuseMaterialSource, 0);
    SendRender(RenderState::SpecularMaterialSource, 0);
    SendRender(RenderState::SpecularEnable, 0);
    SendRender(RenderState::NormalizeNormals, 1);

    // Sent without comparing, because the device may hold anything at this point and m_applied
    // cannot be relied on until the loop is done.
    for (S state : kResetOrder) {
        const StateInfo& info = kStates[Index(state)];
        SendRender(info.deviceState, info.defaultValue);
        m_applied[Index(state)] = info.defaultValue;
    }

    // The member initialisers of TVStageRecord are the defaults, so changing one there changes
    // both what is sent here and what the cache then takes as applied.
    const TVStageRecord defaults;
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        SendStageState(stage, T::ColorArg1, defaults.colorArg1);
        SendStageState(stage, T::ColorArg2, defaults.colorArg2);
        SendStageState(stage, T::ColorArg0, defaults.colorArg0);
        SendStageState(stage, T::AlphaArg1, defaults.alphaArg1);
        SendStageState(stage, T::AlphaArg2, defaults.alphaArg2);
        SendStageState(stage, T::AlphaArg0, defaults.alphaArg0);
        SendStageState(stage, T::ColorOp, defaults.colorOp);
        SendStageState(stage, T::AlphaOp, defaults.alphaOp);
        SendStageState(stage, T::ResultArg, defaults.resultArg);
        // Texture bindings are not kept in the stage records, so the cache neither compares nor
        // restores them; Reset just clears them.
        if (m_device)
            m_device->SetTexture(stage, nullptr);
        SendStageState(stage, T::TexCoordIndex, defaults.texCoordIndex);
        SendStageState(stage, T::TextureTransformFlags, defaults.textureTransformFlags);
        // Stage states travel as 32-bit integers, so the float fields are passed through
        // FloatBits.
        SendStageState(stage, T::BumpEnvMat00, gfx::FloatBits(defaults.bumpEnvMat00));
        SendStageState(stage, T::BumpEnvMat01, gfx::FloatBits(defaults.bumpEnvMat01));
        SendStageState(stage, T::BumpEnvMat10, gfx::FloatBits(defaults.bumpEnvMat10));
        SendStageState(stage, T::BumpEnvMat11, gfx::FloatBits(defaults.bumpEnvMat11));
        SendStageState(stage, T::BumpEnvLScale, gfx::FloatBits(defaults.bumpEnvLScale));
        SendStageState(stage, T::BumpEnvLOffset, gfx::FloatBits(defaults.bumpEnvLOffset));
        SendSampler(stage, Sm::AddressU, defaults.addressU);
        SendSampler(stage, Sm::AddressV, defaults.addressV);
        SendSampler(stage, Sm::AddressW, defaults.addressW);
        SendSampler(stage, Sm::MinFilter, defaults.minFilter);
        SendSampler(stage, Sm::MagFilter, defaults.magFilter);
        SendSampler(stage, Sm::MipFilter, defaults.mipFilter);
        m_appliedStages[stage] = defaults;
    }

    // Drops settings still waiting for an Apply, along with the pending one-shots and marks
    // cleared below. The push stacks are left alone, so a guard that lives across a Reset still
    // pops the value it saved.
    m_wanted = m_applied;
    m_wantedStages = m_appliedStages;
    m_oneShots.fill({});
    m_dirtyGroups.fill(false);
    // Stage 0 becomes current with the record defaults, not with the clamp and linear sampler
    // values that ResetStages gives it.
    m_current = &m_wantedStages[0];
    m_stagesInUse = 0;
}

// Each forwarded state counts as one, whether it comes from Apply or Reset. One full Reset adds
// 213: 11 uncached render states, 18 cached ones, and 23 stage and sampler states for each of the
// 8 stages.
void TVGfxStateDevice::SetRenderState(gfx::RenderState state, std::uint32_t value)
{
    ++m_sent;
    m_device.SetRenderState(state, value);
}

void TVGfxStateDevice::SetTextureStageState(std::uint32_t stage, gfx::TextureStageState state, std::uint32_t value)
{
    ++m_sent;
    m_device.SetTextureStageState(stage, state, value);
}

void TVGfxStateDevice::SetSamplerState(std::uint32_t stage, gfx::SamplerState state, std::uint32_t value)
{
    ++m_sent;
    m_device.SetSamplerState(stage, state, value);
}

void TVGfxStateDevice::SetTexture(std::uint32_t stage, gfx::Texture* texture) { m_device.SetTexture(stage, texture); }

}  // namespace vt
