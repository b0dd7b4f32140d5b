#pragma once
// The events a video and an animated texture both raise, and the object
// base's video subscription slots over them, so the scripts and behaviours
// that subscribe by slot reach either alike.

#include <cstdint>
#include <map>
#include <memory>

#include "core/object/base.h"
#include "core/object/event.h"

namespace vt {

class TVVideoEvents : public TVBase {
public:
    TVNotifyEvent& Stopped() { return m_stopped; }
    TVNotifyEvent& Started() { return m_started; }
    TVNotifyIntEvent& FrameChanged() { return m_frameChanged; }
    TVNotifyBoolEvent& PauseChanged() { return m_pauseChanged; }
    // Subscribe-only: nothing fires it.
    TVNotifyIntPairEvent& FramePair() { return m_framePair; }
    // Handlers of one frame, fired with (sender, frame) when the frame is reached.
    template <auto Method, typename T>
    void AddFrameHandler(std::uint32_t frame, T* object, std::uint32_t tag = 0)
    {
        FrameHandlers(frame).Add<Method>(object, tag);
    }

    bool SubscribeVideoStop(const TVNotifyEvent::Binding& binding) override;
    bool UnsubscribeVideoStop(const TVNotifyEvent::Binding& binding) override;
    bool SubscribeVideoStart(const TVNotifyEvent::Binding& binding) override;
    bool UnsubscribeVideoStart(const TVNotifyEvent::Binding& binding) override;
    bool SubscribeVideoFrameChange(const TVNotifyIntEvent::Binding& binding) override;
    bool UnsubscribeVideoFrameChange(const TVNotifyIntEvent::Binding& binding) override;
    bool SubscribeVideoPause(const TVNotifyBoolEvent::Binding& binding) override;
    bool UnsubscribeVideoPause(const TVNotifyBoolEvent::Binding& binding) override;
    bool SubscribeVideoFrameMarker(std::uint32_t frame, const TVNotifyIntEvent::Binding& binding) override;
    bool UnsubscribeVideoFrameMarker(std::uint32_t frame, const TVNotifyIntEvent::Binding& binding) override;
    bool SubscribeVideoFramePair(const TVNotifyIntPairEvent::Binding& binding) override;

protected:
    explicit TVVideoEvents(TVEventRegistry& events);

    // The frame's handlers, made on first use.
    TVNotifyIntEvent& FrameHandlers(std::uint32_t frame);
    // The frame's handlers; null when none were ever added.
    TVNotifyIntEvent* FoundFrameHandlers(std::uint32_t frame);

    TVNotifyEvent m_stopped;
    TVNotifyEvent m_started;
    TVNotifyIntEvent m_frameChanged;
    TVNotifyBoolEvent m_pauseChanged;
    TVNotifyIntPairEvent m_framePair;

private:
    std::map<std::uint32_t, std::unique_ptr<TVNotifyIntEvent>> m_frameHandlers;
};

}  // namespace vt
