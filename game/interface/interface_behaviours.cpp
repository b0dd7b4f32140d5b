/*
 * Fills the class catalog with the interface behaviours, so that game data naming a class key gets
 * the matching C++ class. Each entry pairs a key with a factory that MadeWith builds for one class
 * around the shared context. Nothing runs here beyond registration: a behaviour's own work starts
 * later, through its overrides such as Create, BindMembers and Start. The entries do not refer to
 * one another; where behaviours cooperate, as the main menu does with the interface bar, they look
 * each other up at run time.
 */
#include "game/interface/interface_behaviours.h"

#include <string>

#include "game/interface/actor_groups_and_spawns.h"
#include "game/interface/billboards.h"
#include "game/interface/demo_screens.h"
#include "game/interface/fader_markers_sets.h"
#include "game/interface/geometry_color_controllers.h"
#include "game/interface/geometry_fader.h"
#include "game/interface/global_node_hook.h"
#include "game/interface/help_maps.h"
#include "game/interface/interface_bar.h"
#include "game/interface/journal.h"
#include "game/interface/main_menu.h"
#include "game/interface/options_menus.h"
#include "game/interface/options_manager.h"
#include "game/interface/particle_emit_actors.h"
#include "game/interface/spline_paths.h"
#include "game/interface/vertex_ripple.h"
#include "game/interface/video_state_machines.h"
#include "game/kit/behaviour_offer.h"

namespace vt {

// The keys reach AddBehaviour as strings, so the compiler cannot notice a key paired with the
// wrong class; check both halves of a line when adding or moving one. The keys are string views in
// the behaviours' headers, hence the explicit std::string. TransitionBehaviour has no entry
// because it has no class key and is made in code by MakeTransitionBehaviour.
void OfferInterfaceBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context)
{
    // The class tables register these two in every device mode, the others
    // with 3-D rendering only.
    catalog.AddBehaviour(std::string(kOptionsManagerKey), MadeWith<TVAIOptionsManager>(context));
    catalog.AddBehaviour(std::string(kUserControlsKey), MadeWith<TVAIUserControls>(context));
    catalog.AddBehaviour(std::string(kGameInterfaceBarKey), MadeWith<TVAIGameInterfaceBar>(context));
    // TVAIMainMenu keeps a reference to the context and uses it in Start and Stop to find the
    // interface bar, so a context that died after registration would leave it dangling.
    catalog.AddBehaviour(std::string(kMainMenuKey), MadeWith<TVAIMainMenu>(context));
    catalog.AddBehaviour(std::string(kFrameGrabKey), MadeWith<TVAIFrameGrab>(context));
    catalog.AddBehaviour(std::string(kOrbitalBoundingVolumesKey), MadeWith<TVAIOrbitalBoundingVolumes>(context));
    // TVAILoading takes only the scene from the context, yet goes through the same factory form as
    // the rest.
    catalog.AddBehaviour(std::string(kLoadingKey), MadeWith<TVAILoading>(context));
    catalog.AddBehaviour(std::string(kDemoDownloadKey), MadeWith<TVAIDemoDownload>(context));
    catalog.AddBehaviour(std::string(kDemoLongKey), MadeWith<TVAIDemoLong>(context));
    catalog.AddBehaviour(std::string(kGlobalNodeHookKey), MadeWith<TVAIGlobal>(context));
    catalog.AddBehaviour(std::string(kRippleKey), MadeWith<TVAIRipple>(context));
    catalog.AddBehaviour(std::string(kGeometryFaderKey), MadeWith<TVAIGeometryFader>(context));
    catalog.AddBehaviour(std::string(kBillboardingSphericalKey), MadeWith<TVAIBillboardingSpherical>(context));
    catalog.AddBehaviour(std::string(kBugGlowsKey), MadeWith<TVAIBugGlows>(context));
    // The three state machine variants are separate classes, so the key alone decides which one a
    // node gets.
    catalog.AddBehaviour(std::string(kStateMachineKey), MadeWith<ccstatemachine>(context));
    catalog.AddBehaviour(std::string(kStateMachineSaveKey), MadeWith<ccstatemachinesave>(context));
    catalog.AddBehaviour(std::string(kStateMachineKeyFrameKey), MadeWith<ccstatemachinekf>(context));
    catalog.AddBehaviour(std::string(kGeometryColorControllerKey), MadeWith<aigeometrycolorcontroller>(context));
    // The keys of this family differ only in their endings, which makes a swapped pair easy to
    // miss.
    catalog.AddBehaviour(std::string(kGeometryColorControllerModulateVertexAlphaKey),
                         MadeWith<aigeometrycolorcontrollermodulatevertexalpha>(context));
    catalog.AddBehaviour(std::string(kGeometryColorControllerVertexAlphaKey),
                         MadeWith<aigeometrycolorcontrollervertexalpha>(context));
    catalog.AddBehaviour(std::string(kGeometryColorControllerPsSpriteKey),
                         MadeWith<aigeometrycolorcontrollerpssprite>(context));
    catalog.AddBehaviour(std::string(kSplinePathKey), MadeWith<aisplinepath>(context));
    catalog.AddBehaviour(std::string(kSplinePathLoadWaypointKey), MadeWith<aisplinepathloadwaypoint>(context));
    catalog.AddBehaviour(std::string(kSequenceFaderKey), MadeWith<aisequencefader>(context));
    catalog.AddBehaviour(std::string(kVideoMarkersKey), MadeWith<aivideomarkers>(context));
    catalog.AddBehaviour(std::string(kDrowsyKey), MadeWith<w1_z01_drowsy>(context));
    catalog.AddBehaviour(std::string(kHerbivoreClickKey), MadeWith<herbivore_click>(context));
    catalog.AddBehaviour(std::string(kAudioMenuKey), MadeWith<TVAIAudioMenu>(context));
    catalog.AddBehaviour(std::string(kCursorMenuKey), MadeWith<TVAICursorMenu>(context));
    catalog.AddBehaviour(std::string(kGameMenuKey), MadeWith<TVAIGameMenu>(context));
    catalog.AddBehaviour(std::string(kGraphicMenuKey), MadeWith<TVAIGraphicMenu>(context));
    // The two journal keys serve unrelated objects: the first only holds settings, the second
    // drives the book's widgets.
    catalog.AddBehaviour(std::string(kJournalKey), MadeWith<TVAIJournal>(context));
    catalog.AddBehaviour(std::string(kJournalInterfaceKey), MadeWith<TVAIJournalInterface>(context));
    // The manager and the single maps are registered one by one; a further map class needs a line
    // of its own.
    catalog.AddBehaviour(std::string(kHelpMapManagerKey), MadeWith<TVAIHelpMapManager>(context));
    catalog.AddBehaviour(std::string(kHelpMapHavenKey), MadeWith<TVAIHelpMapHaven>(context));
    catalog.AddBehaviour(std::string(kHelpMapSpireKey), MadeWith<TVAIHelpMapSpire>(context));
    catalog.AddBehaviour(std::string(kHelpMapVudurirKey), MadeWith<TVAIHelpMapVudurir>(context));
    catalog.AddBehaviour(std::string(kHelpMapZazuvurKey), MadeWith<TVAIHelpMapZazuvur>(context));
    catalog.AddBehaviour(std::string(kOrbitalActorGroupsKey), MadeWith<TVAIOrbitalActorGroups>(context));
    catalog.AddBehaviour(std::string(kOrbitalBugsKey), MadeWith<TVAIOrbitalBugs>(context));
    catalog.AddBehaviour(std::string(kPSEmitActorsKey), MadeWith<TVAIPSEmitActors>(context));
    catalog.AddBehaviour(std::string(kPSSpawnOnDeathKey), MadeWith<TVAIPSSpawnOnDeath>(context));
    catalog.AddBehaviour(std::string(kPSSpawnOnDeathPlaneKey), MadeWith<TVAIPSSpawnOnDeathPlane>(context));
}

}  // namespace vt
