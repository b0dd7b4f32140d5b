#pragma once
// Serves "aisequencefader", "aivideomarkers", "w1_z01_drowsy" and
// "herbivore_click", with `GeometrySetBehaviour`, the base (of no key of its
// own) of the behaviours that hand a set of link nodes to the geometry-set
// screen effect:
// - the sequence fader hides, as its node loads, the first v of its
//   geometries, v the integer a game-state variable holds;
// - the video markers run a command block at chosen frames of a video (two
//   markers at one frame both run, in their order);
// - "w1_z01_drowsy" plays its set with an interpolator in node w1_z01_n310
//   alone: the effect is on until the interpolator finishes;
// - "herbivore_click" binds its members and does nothing with them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/script/command_block.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"

namespace vt {

struct TVBehaviourContext;
class TVGeometrySetEffect;
class TVVideo;

inline constexpr std::string_view kSequenceFaderKey = "aisequencefader";
inline constexpr std::string_view kVideoMarkersKey = "aivideomarkers";
inline constexpr std::string_view kDrowsyKey = "w1_z01_drowsy";
inline constexpr std::string_view kHerbivoreClickKey = "herbivore_click";

// Turns the geometry-set effect on (nothing without one).
void GeometrySetEnable(TVGeometrySetEffect* effect);

class aisequencefader final : public TVAIObject {
public:
    explicit aisequencefader(const TVBehaviourContext& context);
    ~aisequencefader() override;

    // Puts Start on the node-loaded event.
    void Create(std::string_view name) override;
    void BindMembers() override;
    // Hides geometries 0 .. v - 1; a variable of no integer type, or none,
    // changes nothing.
    void Start() override;

    std::size_t GeometryCount() const { return m_geometries.size(); }

private:
    std::unique_ptr<TVVariableRef> m_visibilityVariable;
    std::vector<std::unique_ptr<TVDrawableRef>> m_geometries;
};

class aivideomarkers final : public TVAIObject {
public:
    explicit aivideomarkers(const TVBehaviourContext& context);
    ~aivideomarkers() override;

    // Reads the markers and puts a handler on each of their frames of the
    // video (when it is one).
    void BindMembers() override;
    void OnFrame(TVBase* video, std::int32_t frame);

    struct Marker {
        std::int32_t frame = 0;
        bool enabled = false;
        std::unique_ptr<TVCommandBlockRef> command;
        std::string name;
    };
    const std::vector<Marker>& Markers() const { return m_markers; }

private:
    std::vector<Marker> m_markers;
};

class GeometrySetBehaviour : public TVAIObject {
public:
    GeometrySetBehaviour(const TVBehaviourContext& context, std::string listName);
    ~GeometrySetBehaviour() override;

    // The list from "<list>.size" and "<list>.item[i].m_geometry".
    void BindReferences() override;
    // Each link node of the list joins the effect; other targets are skipped.
    void Activate() override;
    // Empties the effect and turns it off (every set's, not only this one's).
    void Deactivate() override;

    std::size_t GeometryCount() const { return m_geometries.size(); }

protected:
    TVGeometrySetEffect* Effect() const;

    const TVBehaviourContext& m_context;

private:
    std::string m_listName;
    std::vector<std::unique_ptr<TVLinkNodeRef>> m_geometries;
};

class w1_z01_drowsy final : public GeometrySetBehaviour {
public:
    explicit w1_z01_drowsy(const TVBehaviourContext& context);
    ~w1_z01_drowsy() override;

    void BindReferences() override;
    // In node w1_z01_n310 alone: the set joins the effect, the interpolator
    // starts, and a set of at least one geometry turns the effect on.
    void Activate() override;
    // The interpolator's end: the effect off, the interpolator's loop cleared.
    void OnInterpolatorFinished(TVBase* sender);

private:
    std::unique_ptr<TVInterpolatorRef> m_interpolator;
};

class herbivore_click final : public TVAIObject {
public:
    explicit herbivore_click(const TVBehaviourContext& context);
    ~herbivore_click() override;

    void Create(std::string_view name) override;
    void BindReferences() override;

    float ProbabilityOfSeeing() const { return m_probabilityOfSeeing; }

private:
    std::unique_ptr<TVBaseRef> m_panels[2];
    std::unique_ptr<TVBaseRef> m_panelStates[2];
    float m_probabilityOfSeeing = 0;
    std::unique_ptr<TVHotspotRef> m_hotspotBehind;
};

}  // namespace vt
