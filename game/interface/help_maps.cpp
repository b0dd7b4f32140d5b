// Serves "aihelpmapmanager", "aihelpmaphaven", "aihelpmapspire",
// "aihelpmapvudurir" and "aihelpmapzazuvur".

#include "game/interface/help_maps.h"

#include <string>

#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/services/shell_services.h"
#include "game/interface/interface_bar.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

constexpr std::uint32_t kPageWidgetState = 1;

bool IsLongDemo(const TVBehaviourContext& context)
{
    return context.shell != nullptr && context.shell->Edition() == TVEdition::LongDemo;
}

// A panel that resolves to no surface is skipped, and its source is then not resolved either. Both
// references must already be bound, since they are passed by dereferencing their owners.
void ShowSource(TVVideoSurfaceRef& panel, TVBaseRef& source)
{
    if (TVVideoSurface* surface = panel.Get())
        surface->SetSource(source.Resolve());
}

}  // namespace

TVAIHelpMapManager::TVAIHelpMapManager(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_current(context, *this)
{
}

void TVAIHelpMapManager::BindMembers()
{
    // The completed variables and the puzzles' node table serve the pages'
    // hints, which the viewer does not show.
    BindRefArray<TVBaseRef>(m_visited, "m_puzzleVisitedRes");
}

// The index is signed so that a negative number is rejected here and cannot wrap into a huge array
// index. The last test covers an entry that is still unbound, so asking before BindMembers gives
// false.
bool TVAIHelpMapManager::IsPuzzleVisited(std::int64_t puzzle) const
{
    if (puzzle < 0 || puzzle >= static_cast<std::int64_t>(kPuzzleCount) || !m_visited[puzzle])
        return false;
    auto* variable = CheckedCast<TVStateVariable>(m_visited[puzzle]->Resolve(), Name() + ".m_puzzleVisitedRes");
    const TVValue* cell = variable != nullptr ? variable->Value() : nullptr;
    return cell != nullptr && cell->Kind() == TVValueKind::Bool && cell->GetBool();
}

// The three per-puzzle vectors get the same length, so one index reads the icon, building and
// visited look of the same puzzle. Slot i stands for puzzle firstPuzzle + i: with 10 and 9, slot 3
// is puzzle 13 and the last slot is puzzle 18.
HelpMapBase::HelpMapBase(const TVBehaviourContext& context, std::size_t firstPuzzle, std::size_t count)
    : TVAIObject(context.scene),
      m_icons(count),
      m_buildings(count),
      m_context(context),
      m_firstPuzzle(firstPuzzle),
      m_buildingStates(count),
      m_fade(context.scene.Events())
{
}

void HelpMapBase::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
    SubscribeStop();
}

void HelpMapBase::BindMembers()
{
    // The back button, the hint description and level buttons, the
    // background, the name widget, the popups, the puzzles' names and hint
    // texts serve the pages' hints, which the viewer does not show.
    BindRef(m_previousPage, "m_previousPageWidget");
    BindRef(m_nextPage, "m_nextPageWidget");
    BindRefArray<TVBaseRef>(m_iconTextures, "m_icons_texture");
    m_fade.BindMembers(*this, "m_widgetTransitionFade.");
    BindRefArray<TVImageWidgetRef>(m_icons, "m_icons_button");
    BindRefArray<TVVideoSurfaceRef>(m_buildings, "m_buildings_button");
    BindRefArray<TVBaseRef>(m_buildingStates, "m_buildings_button_states");
    BindPageMembers();
}

// Needs BindMembers to have run, because the references are dereferenced without a test; only what
// they resolve to may be null. Stop undoes the hiding of the bar's frame.
void HelpMapBase::Start()
{
    m_fade.Start();
    for (auto* page : {m_previousPage.get(), m_nextPage.get()})
        if (TVStatePanel* panel = page->Get())
            panel->SetState(kPageWidgetState);
    if (auto* bar = CurrentInstanceOf<TVAIGameInterfaceBar>(m_context))
        bar->SetFrameVisible(false);
    const auto* manager = CurrentInstanceOf<TVAIHelpMapManager>(m_context);
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        // Visited or not, each icon gets the first of the three textures; the visited mark is made
        // on the building alone.
        if (TVImageWidget* icon = m_icons[i]->Get())
            icon->SetSource(m_iconTextures[0]->Resolve());
        // A building not visited is left with the source it already had.
        if (manager != nullptr && manager->IsPuzzleVisited(static_cast<std::int64_t>(m_firstPuzzle + i)))
            ShowSource(*m_buildings[i], *m_buildingStates[i]);
    }
    // The page's own step comes last so that it can override the common set-up, as the spire does
    // when it hides the icons and buildings prepared above.
    StartPage();
}

void HelpMapBase::Stop()
{
    if (auto* bar = CurrentInstanceOf<TVAIGameInterfaceBar>(m_context))
        bar->SetFrameVisible(true);
}

// The range is chosen while the base is being constructed, so the edition is read from the
// parameter and not from a member. Without a shell the full range applies: 19 + 6 ends at puzzle
// 24, the last one in the manager's table.
TVAIHelpMapZazuvur::TVAIHelpMapZazuvur(const TVBehaviourContext& context)
    : HelpMapBase(context, IsLongDemo(context) ? 20 : 19, IsLongDemo(context) ? 1 : 6)
{
}

void TVAIHelpMapSpire::BindPageMembers()
{
    // Member names count from 1 and the arrays from 0: i = 0 binds "m_level1Button",
    // "m_mapPanelLevel1" and "m_mapPanelLevel1State".
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string level = std::to_string(i + 1);
        BindRef(m_levelButtons[i], "m_level" + level + "Button");
        BindRef(m_levelPanels[i], "m_mapPanelLevel" + level);
        BindRef(m_levelStates[i], "m_mapPanelLevel" + level + "State");
    }
}

void TVAIHelpMapSpire::StartPage()
{
    // All three levels get their picture now, although only the first is made visible below.
    for (std::size_t i = 0; i < 3; ++i)
        ShowSource(*m_levelPanels[i], *m_levelStates[i]);
    for (std::size_t i = 0; i < 3; ++i)
        if (TVStatePanel* button = m_levelButtons[i]->Get())
            button->SetState(i == 0 ? kMarkedState : kUnmarkedState);
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        SetWidgetVisible(m_icons[i]->Get(), false);
        SetWidgetVisible(m_buildings[i]->Get(), false);
    }
    for (std::size_t i = 0; i < 3; ++i)
        SetWidgetVisible(m_levelPanels[i]->Get(), i == 0);
}

}  // namespace vt
