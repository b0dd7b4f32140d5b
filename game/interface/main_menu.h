#pragma once
// Serves "aimainmenu" and "ailoading", the behaviours of the game's menu
// nodes. The main menu prepares its node when it is shown (the interface
// bar's frame hidden, the black canvas cleared, the buttons that need a game
// shown in their state 1 while none is loaded) and shows the bar's frame
// again when the node is left; its buttons carry no actions of their own.
// The loading behaviour hides the loading icon once the node has loaded.

#include <memory>
#include <string_view>

#include "core/object/ai_object.h"
#include "render/frame/drawable.h"
#include "render/widget/state_panel.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kMainMenuKey = "aimainmenu";
inline constexpr std::string_view kLoadingKey = "ailoading";

class TVAIMainMenu final : public TVAIObject {
public:
    // The state the buttons that need a game show without one.
    static constexpr std::uint32_t kNoGameState = 1;

    explicit TVAIMainMenu(const TVBehaviourContext& context);

    // Start at node loaded, Stop at node leaving.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVDrawableRef> m_blackCanvas;
    std::unique_ptr<TVStatePanelRef> m_saveGameButton;
    std::unique_ptr<TVStatePanelRef> m_resumeGameButton;
};

class TVAILoading final : public TVAIObject {
public:
    explicit TVAILoading(const TVBehaviourContext& context);

    // Start at node loaded.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVDrawableRef> m_loadingIcon;
};

}  // namespace vt
