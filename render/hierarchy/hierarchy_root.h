#pragma once
// TVRootNode: the root of a loaded, animated hierarchy. It holds the
// hierarchy's top node (named "root"), the hierarchy's animation clips, and
// the clip mixer that plays them: while the root plays, every frame advances
// the mixer by the clock's step, and the two clip events tell listeners when
// a clip wrapped around (the first event) or ended (the second). Like every
// hierarchy node it is a node drawable, and the nodes of its hierarchy draw
// their geometry where the clips move them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_clip.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"
#include "render/hierarchy/hierarchy_node.h"

namespace vt {

class TVClock;
class TVScene;

class TVRootNode : public TVHierarchyNode {
public:
    static constexpr std::uint32_t kTypeId = 22;
    static constexpr std::string_view kTopNodeName = "root";

    // How the record gives the hierarchy.
    enum class HierarchyForm : std::uint8_t { None = 0, Inline = 1, Linked = 2 };

    // The clock gives the frame step and must outlive the node; without one
    // the clips do not advance. Such a root draws nothing.
    explicit TVRootNode(TVEventRegistry& events, const TVClock* clock = nullptr);
    // The context's clock advances the clips; the registry reads the
    // geometry of the nodes.
    TVRootNode(TVEventRegistry& events, const TVHierarchyContext& context, TVClassRegistry* registry);
    ~TVRootNode() override;

    // The record: 4 bytes skipped, name (scrambled string), local matrix, the
    // hierarchy form (u8) followed by an inline node body (form 1) or the
    // dotted path of the hierarchy to copy after the load (form 2, scrambled
    // string), the clip count (u32) and the clip records, then the name of
    // the clip that plays from the first frame on (scrambled, empty: none).
    void LoadFromStream(TVStream& stream) override;
    // On the first frame the starting clip begins to play; while playing:
    // advances the clips by the clock's step and fires the clip events. Then
    // the hierarchy's nodes update.
    void Update() override;

    // The top node is a copy of `hierarchy` (its effects the copy's own),
    // renamed "root"; the clips that played on the old one stop.
    void Attach(const TVHierarchyNode& hierarchy);
    void Attach(std::unique_ptr<TVHierarchyNode> hierarchy);
    TVHierarchyNode* Top() const;
    // A root without a node of its own carries its tree on one made on first
    // use: the frames of every node of the tree then hang below it, so the
    // tree moves as one with it, each node still drawing itself.
    TVSceneNode* CarrierNode() override;

    // The post-load step: copies the hierarchy the record's path names (the
    // scene's dotted paths) as the top node. False when there is no path or
    // it names no hierarchy node.
    bool ResolveLink(const TVScene& scene);
    const std::string& LinkPath() const { return m_linkPath; }
    void SetLinkPath(std::string path) { m_linkPath = std::move(path); }

    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    // SetClipTime: the clips playing on the root go on from `time` (seconds),
    // so a stopped root shows its clip there once it plays again.
    void SetClipTime(float time);
    bool IsPlaying() const { return m_playing; }

    // Starts the clip at `startTime`, fading it in over `fadeDuration` seconds
    // over the clips playing already: each channel of the hierarchy binds the
    // clip's track of the channel's name, or holds when the clip has none.
    TVClipPlayer& ApplyTransition(TVAnimClip& clip, float startTime, float fadeDuration);
    TVClipMixer& Mixer() { return m_mixer; }

    TVAnimClip& AddClip(std::unique_ptr<TVAnimClip> clip);
    std::size_t ClipCount() const;
    TVAnimClip* Clip(std::size_t index) const;
    TVAnimClip* FindClip(std::string_view name) const;

    // Fired with the clip and -1 when it wrapped around, and with the clip
    // and 1 when it ended.
    TVNodeNotifyEvent& FirstEvent() { return m_first; }
    TVNodeNotifyEvent& SecondEvent() { return m_second; }

    const TVClock* Clock() const { return m_clock; }
    void SetClock(const TVClock* clock) { m_clock = clock; }

    // The clip that plays from the first frame on; empty: none.
    const std::string& StartClipName() const { return m_startClip; }
    void SetStartClipName(std::string name) { m_startClip = std::move(name); }

protected:
    // A copy of a root keeps its clock, clips and starting clip.
    std::unique_ptr<TVHierarchyNode> CloneNode() const override;

private:
    void RefreshTargets();
    // False when a clip event's handler freed the node.
    bool AdvanceClips();
    void StartClip();

    const TVClock* m_clock;
    bool m_playing = false;
    bool m_startClipTried = false;
    std::string m_linkPath;
    std::string m_startClip;
    TVNodeNotifyEvent m_first;
    TVNodeNotifyEvent m_second;
    TVClipMixer m_mixer;
    std::vector<TVHierarchyNode*> m_animatedNodes;
    std::vector<TVBlendTarget*> m_targets;
    // The updates firing clip events right now, innermost first.
    struct FiringFrame {
        bool destroyed;
        FiringFrame* outer;
    };
    FiringFrame* m_firingFrame = nullptr;
    TVResourceRef<TVSceneNode> m_carrier;
};

using TVRootNodeRef = TVTypedRef<TVRootNode>;

}  // namespace vt
