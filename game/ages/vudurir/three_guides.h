#pragma once
// Vudurir's three guides (fire, water, wind) after the personality test
// ("aiguidesmanager"): the manager holds every place of every guide, picks
// each guide's place at each activation (the savegame's stored place, or a
// random one among those valid at start), shows the guides whose node the
// player is in, and enables the hotspot of the guide the test assigned only.
//
// The guides are plain objects the manager owns, each with its adjacent
// twin, which draws it from the neighbouring node it can be seen from. A
// guide is an event target: it hangs handlers on the scene's shared flare
// interpolators, which outlive it, and dying takes them off.
//
// What the lines may get wrong ends in a logged warning: a stored place
// outside its list is drawn at random, a list with no guide valid at start
// leaves that kind without a current guide, adjacent guides load no twin of
// their own, and a reference naming another class is nil (logged once).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/object/event.h"
#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TVAIGuidesManager;
class TVInterpolatorObject;
class TVRootNode;
enum class TVInterpolatorValueKind : std::uint8_t;

// A reference that names its class's mismatch once.
class TVGuideRef {
public:
    TVGuideRef(TVScene& scene, std::string owner, std::string name);
    template <typename T>
    T* Get()
    {
        TVBase* found = m_ref.Resolve();
        if (found == nullptr)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(found))
            return typed;
        WarnOnce(typeid(*found), typeid(T));
        return nullptr;
    }
    TVBase* Resolve() { return m_ref.Resolve(); }

private:
    void WarnOnce(const std::type_info& found, const std::type_info& expected);

    TVBaseRef m_ref;
    std::string m_owner;
    bool m_warned = false;
};

class TGuide : public TVEventTarget {
public:
    enum class Kind : std::uint8_t { Fire, Water, Wind };
    // What a flare's brightness is multiplied by: nothing in the game sets it,
    // so the flare follows the shared interpolators whole.
    static constexpr float kFlareFactor = 1.0f;

    TGuide(const TVBehaviourContext& context, Kind kind);
    virtual ~TGuide();
    TGuide(const TGuide&) = delete;
    TGuide& operator=(const TGuide&) = delete;

    // A new guide of that kind.
    static std::unique_ptr<TGuide> Make(const TVBehaviourContext& context, Kind kind);

    // Reads the members "<prefix><name>" of the manager that loads it; a
    // guide that is not an adjacent one loads its twin with the prefix
    // extended by the kind's member.
    void LoadMembers(const TVAIGuidesManager& manager, const std::string& prefix);

    virtual void SetVisible(bool flag);
    // Plays the guide's fade in (true) or out; called from outside the
    // manager, by the scene's objects.
    virtual void StartFade(bool flag);
    void Activate();
    void Deactivate();

    bool IsInCurrentNode() const;
    void SetHotspotEnabled(bool flag);

    Kind GetKind() const { return m_kind; }
    bool IsAdjacent() const { return m_isAdjacent; }
    bool IsValidAtStart() const { return m_isValidAtStart; }
    const std::string& GuideNode() const { return m_guideNode; }
    // nil for an adjacent guide.
    TGuide* Adjacent() const { return m_adjacent.get(); }

protected:
    using GuideRef = std::unique_ptr<TVGuideRef>;
    GuideRef Ref(std::string_view member) const;
    GuideRef Fixed(std::string_view name) const;
    virtual void LoadOwnMembers() = 0;
    virtual std::string_view AdjacentMember() const = 0;
    void StartSound(GuideRef& sound);

    const TVBehaviourContext& m_context;
    const TVAIGuidesManager* m_loader = nullptr;
    std::string m_prefix;
    GuideRef m_fade;
    GuideRef m_loopSound;
    GuideRef m_loopStopSound;
    GuideRef m_flashFlare;

private:
    void SubscribeFlare(TVInterpolatorObject* interpolator, bool fadeIn);
    void UnsubscribeFlare(TVInterpolatorObject* interpolator);
    void OnFirstFrame();
    void OnFlareValue(TVInterpolatorValueKind kind, const void* value);
    void OnFadeInFinished(TVBase* sender);
    void OnFadeOutFinished(TVBase* sender);

    Kind m_kind;
    std::string m_guideNode;
    bool m_isAdjacent = false;
    bool m_isValidAtStart = false;
    float m_pitch = 0;
    float m_yaw = 0;
    float m_offrandHeight = 0;
    GuideRef m_hotspot;
    GuideRef m_splinePath;
    GuideRef m_offrandWaypoint;
    GuideRef m_psFlash;
    GuideRef m_psSparks;
    GuideRef m_flareFader;
    GuideRef m_flareFadeIn;
    GuideRef m_flareFadeOut;
    std::unique_ptr<TGuide> m_adjacent;
};

class TFireGuide final : public TGuide {
public:
    explicit TFireGuide(const TVBehaviourContext& context) : TGuide(context, Kind::Fire) {}
    void SetVisible(bool flag) override;
    void StartFade(bool flag) override;

private:
    void LoadOwnMembers() override;
    std::string_view AdjacentMember() const override { return "m_adjacentFireGuide."; }

    GuideRef m_psSmoke;
    GuideRef m_psSparkOrbital;
    GuideRef m_psSmokeRenderer;
    GuideRef m_psSparkOrbitalDummy;
    std::vector<GuideRef> m_geometries;
    GuideRef m_ripple;
    GuideRef m_heat;
};

class TWaterGuide final : public TGuide {
public:
    explicit TWaterGuide(const TVBehaviourContext& context) : TGuide(context, Kind::Water) {}
    void SetVisible(bool flag) override;
    void StartFade(bool flag) override;

private:
    void LoadOwnMembers() override;
    std::string_view AdjacentMember() const override { return "m_adjacentWaterGuide."; }
    // The root node "m_actor" is, or the one the link node it names links.
    TVRootNode* ActorRoot();

    GuideRef m_hideSound;
    GuideRef m_actor;
    GuideRef m_clipMoveLeftRight;
    GuideRef m_clipHide;
    std::array<GuideRef, 5> m_nodes;  // wave, drip, splash emitters 1 to 3
    std::array<GuideRef, 4> m_systems;  // splashes 1 to 3, geyser
    std::array<GuideRef, 4> m_renderers;
};

class TWindGuide final : public TGuide {
public:
    explicit TWindGuide(const TVBehaviourContext& context) : TGuide(context, Kind::Wind) {}
    void SetVisible(bool flag) override;
    void StartFade(bool flag) override;

private:
    void LoadOwnMembers() override;
    std::string_view AdjacentMember() const override { return "m_adjacentWindGuide."; }

    // Dust, geyser, pollen, orbital.
    std::array<GuideRef, 4> m_systems;
    std::array<GuideRef, 4> m_renderers;
    GuideRef m_tornado;
    GuideRef m_ripple;
};

class TVAIGuidesManager final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "aiguidesmanager";
    static constexpr std::size_t kKinds = 3;
    // Draws of a place among those valid at start before the first valid one
    // is taken.
    static constexpr int kDrawBudget = 1024;

    explicit TVAIGuidesManager(const TVBehaviourContext& context);
    ~TVAIGuidesManager() override;

    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;
    void Start() override;
    void Stop() override;

    const std::vector<std::unique_ptr<TGuide>>& Guides(TGuide::Kind kind) const { return m_lists[Index(kind)]; }
    // nil when that kind has none.
    TGuide* Current(TGuide::Kind kind) const { return m_current[Index(kind)]; }

private:
    static std::size_t Index(TGuide::Kind kind) { return static_cast<std::size_t>(kind); }
    void LoadList(TGuide::Kind kind, std::string_view list);
    void ChoosePlace(TGuide::Kind kind);
    TGuide* DrawPlace(TGuide::Kind kind);
    void UpdateHotspots();
    void UpdateGuideVisibility();
    void OnFirstFrame();

    Ref m_personality;
    Ref m_testDone;
    Ref m_puzzleWon;
    std::array<Ref, kKinds> m_positions;
    std::array<std::vector<std::unique_ptr<TGuide>>, kKinds> m_lists;
    std::array<TGuide*, kKinds> m_current{};
};

}  // namespace vt
