#pragma once
// Serves "aihelpmapmanager" and the four help-map pages "aihelpmaphaven",
// "aihelpmapspire", "aihelpmapvudurir" and "aihelpmapzazuvur". The manager is
// the table of the game's 25 puzzles and their visited variables; it is
// current through the interface's current instances. A page shows, when its
// node loads, the places of its age's puzzles, marking those visited; with no
// manager it marks none.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/interface/current_instance.h"
#include "game/interface/options_menus.h"
#include "render/video/video_surface.h"
#include "render/widget/image_widget.h"
#include "render/widget/state_panel.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kHelpMapManagerKey = "aihelpmapmanager";
inline constexpr std::string_view kHelpMapHavenKey = "aihelpmaphaven";
inline constexpr std::string_view kHelpMapSpireKey = "aihelpmapspire";
inline constexpr std::string_view kHelpMapVudurirKey = "aihelpmapvudurir";
inline constexpr std::string_view kHelpMapZazuvurKey = "aihelpmapzazuvur";

using TVImageWidgetRef = TVTypedRef<TVImageWidget>;

class TVAIHelpMapManager final : public TVAIObject {
public:
    static constexpr std::size_t kPuzzleCount = 25;

    explicit TVAIHelpMapManager(const TVBehaviourContext& context);
    void BindMembers() override;
    // The bool of the puzzle's visited variable; false outside 0..24, for a
    // missing variable and for one that holds no bool.
    bool IsPuzzleVisited(std::int64_t puzzle) const;

private:
    std::array<std::unique_ptr<TVBaseRef>, kPuzzleCount> m_visited;
    TVCurrentInstanceMembership<TVAIHelpMapManager> m_current;
};

// One age's page: `count` puzzles from `firstPuzzle`.
class HelpMapBase : public TVAIObject {
public:
    // Start at node loaded, Stop (the bar's frame shown) at node leaving.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    void Stop() override;

protected:
    HelpMapBase(const TVBehaviourContext& context, std::size_t firstPuzzle, std::size_t count);
    virtual void BindPageMembers() {}
    virtual void StartPage() {}

    // Per puzzle: its icon and its building, with the building's visited look.
    std::vector<std::unique_ptr<TVImageWidgetRef>> m_icons;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_buildings;

private:
    const TVBehaviourContext& m_context;
    std::size_t m_firstPuzzle;
    std::vector<std::unique_ptr<TVBaseRef>> m_buildingStates;
    std::array<std::unique_ptr<TVBaseRef>, 3> m_iconTextures;
    std::unique_ptr<TVStatePanelRef> m_previousPage;
    std::unique_ptr<TVStatePanelRef> m_nextPage;
    TVWidgetTransitionFade m_fade;
};

class TVAIHelpMapHaven final : public HelpMapBase {
public:
    explicit TVAIHelpMapHaven(const TVBehaviourContext& context) : HelpMapBase(context, 0, 6) {}
};

class TVAIHelpMapVudurir final : public HelpMapBase {
public:
    explicit TVAIHelpMapVudurir(const TVBehaviourContext& context) : HelpMapBase(context, 10, 9) {}
};

// Six puzzles from 19; the long demo has puzzle 20 alone.
class TVAIHelpMapZazuvur final : public HelpMapBase {
public:
    explicit TVAIHelpMapZazuvur(const TVBehaviourContext& context);
};

// Vizev's spire: three levels, level 1 shown first with every puzzle's
// icon and building hidden.
class TVAIHelpMapSpire final : public HelpMapBase {
public:
    explicit TVAIHelpMapSpire(const TVBehaviourContext& context) : HelpMapBase(context, 6, 4) {}

private:
    void BindPageMembers() override;
    void StartPage() override;

    std::array<std::unique_ptr<TVStatePanelRef>, 3> m_levelButtons;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, 3> m_levelPanels;
    std::array<std::unique_ptr<TVBaseRef>, 3> m_levelStates;
};

}  // namespace vt
