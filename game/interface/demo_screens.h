#pragma once
// Serves "aidemodownload" (the demo's intro panel with a spoken line),
// "aidemolong" (the demo's end screen) and "aiframegrab" (frame-capture
// settings, kept only).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kDemoDownloadKey = "aidemodownload";
inline constexpr std::string_view kDemoLongKey = "aidemolong";
inline constexpr std::string_view kFrameGrabKey = "aiframegrab";

// What the intro keeps across its behaviours and nodes, once per engine: the
// spoken line waiting for its node, and the view as it was when the intro's
// still screens were first reached.
struct TVDemoIntroState {
    bool speechPending = false;
    bool viewSaved = false;
    float savedPitch = 0;
    float savedYaw = 0;
};

class TVAIDemoDownload final : public TVAIObject {
public:
    explicit TVAIDemoDownload(const TVBehaviourContext& context);

    // Start at every node load; Start adds Tick, which runs once.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    void Tick() override;

    // The intro's panel-state videos have stopped: step 0 shows the second
    // panel's video, step 1 ends the intro and leaves the speech pending.
    void OnIntroStep(TVBase* sender, std::uint32_t step);
    // The speech has played to its end.
    void OnSpeechEnded(TVBase* sender);

private:
    TVDemoIntroState* IntroState() const;
    bool AtNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const;

    const TVBehaviourContext& m_context;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, 2> m_panelIntro;
    std::array<std::unique_ptr<TVBaseRef>, 2> m_panelIntroState;
    std::unique_ptr<TVBaseRef> m_davurSpeech;
    std::unique_ptr<TVBaseRef> m_hTo1_1_190;
};

class TVAIDemoLong final : public TVAIObject {
public:
    explicit TVAIDemoLong(const TVBehaviourContext& context);

    // Start at node loaded: the end screen's panel shows its video.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_endScreenPanel;
    std::unique_ptr<TVBaseRef> m_endScreenPanelState;
};

class TVAIFrameGrab final : public TVAIObject {
public:
    explicit TVAIFrameGrab(const TVBehaviourContext& context);

    void BindMembers() override;

    std::int32_t FrameCount() const { return m_frameCount; }
    const std::string& FrameName() const { return m_frameName; }
    const std::string& Format() const { return m_format; }

private:
    std::int32_t m_frameCount = 0;
    std::string m_frameName;
    std::string m_format;
};

}  // namespace vt
