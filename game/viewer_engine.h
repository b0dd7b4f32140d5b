#pragma once
// The engine the viewer loads nodes with, beyond the start-up's singletons:
// the script engine and command-block runner, the class tables and the class
// registry (with the renderer's classes when the renderer's contexts are
// given, and every behaviour the game's folders offer, each made with the
// engine's behaviour context), the loader registry and the node loader, wired
// to the shell, the renderer and the fade picture. Made when the viewer has
// started its device (the class tables depend on whether it is a 3-D one)
// and freed after the scene has been emptied, in the reverse order, before
// the renderer's contexts.
//
// The script command table: the engine core's rows, the renderer's (with
// the particles' and the screen effects'), and those of the videos and
// panels (whose waits pause the executing block), the 3-D ones only with a
// 3-D device; object arguments are dotted paths the scene resolves at the
// call. The scene's "_init" and "_deinit" blocks are run by the game's global
// node hook ("aiglobal") while one is active, else by the node loader. The
// loader reaches the cursor of the in-game interface through the interface's
// seam, and the music of a jump load through the world route handlers,
// which live as long as the engine. The "Incorrect type" boxes of the variable getters wait
// for ShowPendingWarnings, which the program calls after each frame tick.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/loading/class_catalog.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/script/command_block.h"
#include "core/script/engine_procedures.h"
#include "core/script/script_engine.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/frame/click_dispatcher.h"

namespace vt {

class Services;
class TVClassRegistry;
class TVRenderContexts;
class TVRenderLayers;
class TVWorldHandlerHolder;

class TVViewerEngine {
public:
    // The quality level the class registry stamps objects at: the settings
    // file has no key for one.
    static constexpr std::int32_t kQualityLevel = 0;

    // Services must hold the engine singletons (at least the scene, the
    // archives and the clock). None is owned; the shell, the fade (3-D only),
    // the layers and the renderer's contexts may be null and must outlive the
    // engine.
    TVViewerEngine(Services& services, TVShellServices* shell, TVNodeFadeSink* fade, TVRenderLayers* layers,
                   bool threeD, TVRenderContexts* render = nullptr);
    ~TVViewerEngine();
    TVViewerEngine(const TVViewerEngine&) = delete;
    TVViewerEngine& operator=(const TVViewerEngine&) = delete;

    TVNodeLoader& NodeLoader() { return *m_nodeLoader; }
    TVLoaderRegistry& Loaders() { return *m_loaders; }
    TVClassRegistry& Registry() { return *m_registry; }
    TVScriptEngine& Scripts() { return m_scripts; }
    TVCommandBlockRunner& CommandBlocks() { return m_commands; }
    // The commands the table registered, in its order.
    const std::vector<std::string>& CommandNames() const { return m_commandNames; }
    // After the frame tick: the boxes the tick's scripts asked for.
    void ShowPendingWarnings() { m_warnings.ShowPending(); }
    TVScriptWarnings& Warnings() { return m_warnings; }
    // What the engine's behaviours are made with.
    const TVBehaviourContext& BehaviourContext() const { return m_context; }
    TVEngineStore& Store() { return m_store; }
    // The view's clicks go here; the node loader blocks it.
    TVClickDispatcher& Clicks() { return m_clicks; }
    // A new or opened game: the route handlers forget the lake visit.
    void ResetWorldHandlerFlag();
    // What FillClassRegistry left out, as logged.
    const TVClassTableGaps& Gaps() const { return m_gaps; }

    // The edition switch's set-up: the objects of the common list, created
    // and activated; the special loader rules of the edition.
    void LoadCommonObjects();
    void LoadSpecialList(TVEdition edition);

private:
    class RenderServices;

    void RegisterCommands(bool threeD);

    Services& m_services;
    TVRenderContexts* m_render;
    // The store and the context outlive the registry, whose factories hand
    // the context to every behaviour.
    TVEngineStore m_store;
    TVClickDispatcher m_clicks;
    TVBehaviourContext m_context;
    TVScriptWarnings m_warnings;
    TVScriptEngine m_scripts;
    TVCommandBlockRunner m_commands{m_scripts};
    std::vector<std::string> m_commandNames;
    TVClassCatalog m_catalog;
    TVClassTableGaps m_gaps;
    std::unique_ptr<TVClassRegistry> m_registry;
    std::unique_ptr<TVLoaderRegistry> m_loaders;
    std::unique_ptr<RenderServices> m_renderServices;
    std::unique_ptr<TVWorldHandlerHolder> m_routes;
    std::unique_ptr<TVInterfaceServices> m_interface;
    std::unique_ptr<TVNodeLoader> m_nodeLoader;
};

// The script command table's rows: the engine core's, the renderer's (its
// particle and screen-effect rows only with the renderer's contexts) and
// those of the videos and panels, whose waits pause the blocks of
// `core.blocks`.
std::vector<TVCommandRow> EngineCommandRows(TVScene& scene, const TVCoreCommandDeps& core, TVRenderContexts* render);

// Every folder's key table: the in-game interface, then the ages. The
// context must outlive the behaviours the catalog's factories make.
void OfferGameBehaviours(TVClassCatalog& catalog, const TVBehaviourContext& context);

}  // namespace vt
