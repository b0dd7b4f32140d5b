#include "game/ages/vizev/elmos_fade.h"

#include <algorithm>

#include "core/animation/interpolator_object.h"
#include "core/clock/clock.h"
#include "core/object/scene.h"
#include "core/services/sound_services.h"
#include "render/frame/drawable.h"

namespace vt {

TElmosFade::TElmosFade(TVScene& scene, TVClock& clock)
    : TVEventTarget(&scene.Events()),
      m_scene(scene),
      m_clock(clock),
      m_interpolator(std::make_unique<TVInterpolatorObject>(scene.Events(), &clock)),
      m_finished(&scene.Events())
{
    // A ramp from 0 to 1 over the cross-fade's duration, run once per step.
    m_interpolator->SetKinds(0, 0);
    m_interpolator->Interpolator()->SetRange(0.0, 1.0);
    m_interpolator->SetLooping(false);
    m_interpolator->AddValueHandler<&TElmosFade::OnValue>(this);
    m_scene.FrameEvent().Add<&TElmosFade::Update>(this);
}

TElmosFade::~TElmosFade()
{
    m_clock.RemoveDelayedCall<&TElmosFade::Step>(*this);
    UnhookEvents();
}

void TElmosFade::SetGeometries(std::span<TVDrawable* const> geometries)
{
    ForgetGeometries();
    m_geometries.assign(geometries.begin(), geometries.end());
    for (std::size_t i = 0; i < m_geometries.size(); ++i)
        if (m_geometries[i] != nullptr)
            m_geometries[i]->SubscribeDestroy<&TElmosFade::OnGeometryDestroyed>(this, static_cast<std::uint32_t>(i));
}

void TElmosFade::SetDelay(std::uint32_t milliseconds)
{
    if (!m_running)
        m_delay = milliseconds;
}

void TElmosFade::SetDuration(std::uint32_t milliseconds)
{
    if (m_running)
        return;
    m_duration = milliseconds;
    m_interpolator->Interpolator()->SetDuration(milliseconds);
}

void TElmosFade::SetSound(TVSoundObject* sound)
{
    if (m_sound != nullptr)
        m_sound->UnsubscribeDestroy<&TElmosFade::OnSoundDestroyed>(this);
    m_sound = sound;
    if (m_sound != nullptr)
        m_sound->SubscribeDestroy<&TElmosFade::OnSoundDestroyed>(this);
}

TVDrawable* TElmosFade::Geometry(int index) const
{
    return InRow(index) ? m_geometries[static_cast<std::size_t>(index)] : nullptr;
}

void TElmosFade::SetLevel(int level)
{
    m_level = level;
    for (int i = 0; i < Count(); ++i) {
        TVDrawable* geometry = Geometry(i);
        if (geometry == nullptr)
            continue;
        const bool lit = i < level;
        geometry->SetVertexDiffuseAlpha(lit ? 1.0f : 0.0f);
        geometry->SetVisible(lit);
    }
}

void TElmosFade::FadeTo(int target)
{
    // Held to the row, a fade always reaches its target: from outside the
    // row, or towards a target outside it, the steps would never meet the end
    // test and the chain would run on for ever.
    m_target = std::clamp(target, 0, Count());
    m_level = std::clamp(m_level, 0, Count());
    // One chain of steps at a time, from a row that shows its level: a
    // second chain would carry the level past the target, and the geometry
    // a cut-short step was fading would stay half lit.
    m_clock.RemoveDelayedCall<&TElmosFade::Step>(*this);
    if (m_running)
        SetLevel(m_level);
    if (m_target == m_level) {
        m_running = false;
        m_finished.Fire(this);
        return;
    }
    m_descending = m_level > m_target;
    if (m_descending) {
        m_index = m_level - 1;
    } else {
        m_index = m_level;
        if (TVDrawable* geometry = Geometry(m_index))
            geometry->SetVisible(true);
    }
    m_running = true;
    m_interpolator->Rewind();
    m_interpolator->Start();
    PlaySound();
    ScheduleStep();
}

void TElmosFade::OnValue(TVInterpolatorValueKind kind, const void* value)
{
    if (kind != TVInterpolatorValueKind::Single)
        return;
    TVDrawable* geometry = Geometry(m_index);
    if (geometry == nullptr)
        return;
    const float t = *static_cast<const float*>(value);
    geometry->SetVertexDiffuseAlpha(m_descending ? 1.0f - t : t);
}

void TElmosFade::Step()
{
    if (InRow(m_index)) {
        if (m_descending) {
            if (TVDrawable* geometry = Geometry(m_index))
                geometry->SetVisible(false);
            --m_index;
            --m_level;
        } else {
            ++m_index;
            ++m_level;
            if (m_index < m_target)
                if (TVDrawable* geometry = Geometry(m_index))
                    geometry->SetVisible(true);
        }
    }
    m_interpolator->Rewind();
    if (m_level == m_target || m_level < 0 || m_level == Count()) {
        EndFade();
        return;
    }
    ScheduleStep();
    m_interpolator->Start();
    PlaySound();
}

void TElmosFade::Update()
{
    m_interpolator->Update();
}

void TElmosFade::ScheduleStep()
{
    m_clock.AddDelayedCall<&TElmosFade::Step>(m_delay / 1000.0, *this);
}

void TElmosFade::PlaySound()
{
    if (m_sound != nullptr)
        m_sound->Play();
}

void TElmosFade::EndFade()
{
    // The last step comes a frame before the cross-fade's end, and its
    // rewind would run the ramp again on the geometry next to the level:
    // fading out a lamp that stays lit, or into one that stays dark. The row
    // ends showing its level, as SetLevel shows it.
    m_interpolator->Stop();
    SetLevel(m_level);
    m_running = false;
    m_finished.Fire(this);
}

void TElmosFade::OnGeometryDestroyed(std::uint32_t index)
{
    // A geometry named twice keeps the tag of its first entry only.
    if (index >= m_geometries.size())
        return;
    TVDrawable* const dying = m_geometries[index];
    std::replace(m_geometries.begin(), m_geometries.end(), dying, static_cast<TVDrawable*>(nullptr));
}

void TElmosFade::OnSoundDestroyed()
{
    m_sound = nullptr;
}

void TElmosFade::ForgetGeometries()
{
    for (TVDrawable* geometry : m_geometries)
        if (geometry != nullptr)
            geometry->UnsubscribeDestroy<&TElmosFade::OnGeometryDestroyed>(this);
    m_geometries.clear();
}

}  // namespace vt
