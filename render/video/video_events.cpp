/*
 * Connects the object base's video subscription slots to the events that videos and animated
 * textures raise. Each slot adds a binding to its event or removes one, and returns true whether
 * or not there was anything to remove. The events of single frames live apart in a map and are
 * made only when a frame gets its first handler; the other events exist from construction.
 */
#include "render/video/video_events.h"

namespace vt {

TVVideoEvents::TVVideoEvents(TVEventRegistry& events)
    : TVBase(events),
      m_stopped(&events),
      m_started(&events),
      m_frameChanged(&events),
      m_pauseChanged(&events),
      m_framePair(&events)
{
}

TVNotifyIntEvent& TVVideoEvents::FrameHandlers(std::uint32_t frame)
{
    // operator[] puts in an empty pointer for a new frame, which is filled below. Entries are not
    // erased, so the returned reference holds for the object's life.
    auto& event = m_frameHandlers[frame];
    if (!event)
        event = std::make_unique<TVNotifyIntEvent>(&Events());
    return *event;
}

TVNotifyIntEvent* TVVideoEvents::FoundFrameHandlers(std::uint32_t frame)
{
    // find adds no entry, so asking about frames without handlers does not grow the map.
    const auto found = m_frameHandlers.find(frame);
    return found != m_frameHandlers.end() ? found->second.get() : nullptr;
}

bool TVVideoEvents::SubscribeVideoStop(const TVNotifyEvent::Binding& binding)
{
    m_stopped.Add(binding);
    return true;
}

bool TVVideoEvents::UnsubscribeVideoStop(const TVNotifyEvent::Binding& binding)
{
    m_stopped.Remove(binding);
    return true;
}

bool TVVideoEvents::SubscribeVideoStart(const TVNotifyEvent::Binding& binding)
{
    m_started.Add(binding);
    return true;
}

bool TVVideoEvents::UnsubscribeVideoStart(const TVNotifyEvent::Binding& binding)
{
    m_started.Remove(binding);
    return true;
}

bool TVVideoEvents::SubscribeVideoFrameChange(const TVNotifyIntEvent::Binding& binding)
{
    m_frameChanged.Add(binding);
    return true;
}

bool TVVideoEvents::UnsubscribeVideoFrameChange(const TVNotifyIntEvent::Binding& binding)
{
    m_frameChanged.Remove(binding);
    return true;
}

bool TVVideoEvents::SubscribeVideoPause(const TVNotifyBoolEvent::Binding& binding)
{
    m_pauseChanged.Add(binding);
    return true;
}

bool TVVideoEvents::UnsubscribeVideoPause(const TVNotifyBoolEvent::Binding& binding)
{
    m_pauseChanged.Remove(binding);
    return true;
}

bool TVVideoEvents::SubscribeVideoFrameMarker(std::uint32_t frame, const TVNotifyIntEvent::Binding& binding)
{
    FrameHandlers(frame).Add(binding);
    return true;
}

bool TVVideoEvents::UnsubscribeVideoFrameMarker(std::uint32_t frame, const TVNotifyIntEvent::Binding& binding)
{
    // Uses the lookup that creates nothing: removing from an unknown frame leaves no empty event
    // behind.
    if (TVNotifyIntEvent* handlers = FoundFrameHandlers(frame))
        handlers->Remove(binding);
    return true;
}

bool TVVideoEvents::SubscribeVideoFramePair(const TVNotifyIntPairEvent::Binding& binding)
{
    m_framePair.Add(binding);
    return true;
}

}  // namespace vt
