#pragma once
// The main window and the viewer's run-time side as each sees the other: the
// window drives the runtime through TVViewerControl, and the runtime reaches
// the window only through TVViewerRuntimeHost, so neither includes the other.

#include <string_view>

#include "app/ui/shell_globals.h"
#include "core/file/edition.h"
#include "core/services/shell_services.h"

namespace vt {

class TVBase;
class TVViewerPanel;

// What the window asks of the viewer's run-time side: the frame clock, the
// node loader and the device whose resources node loads create.
class TVViewerControl {
public:
    virtual ~TVViewerControl() = default;
    virtual void SetFrameClockEnabled(bool enabled) = 0;
    // The node to load, from the lists' folder names; false (nothing stored)
    // when they hold no node numbers.
    virtual bool SetNodeFromText(std::string_view world, std::string_view zone, std::string_view node) = 0;
    // Whether the lists follow the node at the end of the next load's fade.
    virtual void SetListsFollowLoad(bool follow) = 0;
    virtual void LoadNode() = 0;
    // Forgets the node and its behaviours (before an edition switch).
    virtual void ResetNodeLoader() = 0;
    // Makes the device's context current for work that creates or frees
    // its resources outside the frame tick.
    virtual void MakeDeviceCurrent() = 0;
    // The edition switch's set-up of the objects every node shares.
    virtual void LoadCommonObjects() {}
    virtual void LoadSpecialList(TVEdition /*edition*/) {}
    // The edition switch's fonts and shaders, which live on the device.
    virtual void ClearFonts() {}
    virtual void LoadFont(std::string_view /*name*/) {}
    virtual void InitShaderLoader() {}
    virtual void PreloadShader(std::string_view /*name*/) {}
    virtual void ClearShaders() {}
    // The next load is an editor jump ("Change", a new or an opened game).
    virtual void MarkJumpLoad() {}
    // A new or opened game: the music's route rules forget the lake visit.
    virtual void ResetWorldHandlerFlag() {}
    // A click on the view starts mouse look again, whatever a close-up left.
    virtual void ResumeMouseLook() {}
    // The edition switch's renderer steps: the hand cursor's node (null:
    // none), the shadow and the projector, and what a close-up left behind.
    virtual void AttachHandCursor(TVBase* /*node*/) {}
    virtual void DetachHandCursor() {}
    virtual void ResetScreenEffects() {}
    virtual void EndCloseUp() {}
};

// What the viewer's run-time side asks of the window it runs in.
class TVViewerRuntimeHost {
public:
    virtual ~TVViewerRuntimeHost() = default;
    // The runtime records which device runs and whether the DVD is out, and
    // runs the pending load at the end of its tick.
    virtual TVShellGlobals& Globals() = 0;
    // The view the devices draw into and the mouse looks through; never null.
    virtual TVViewerPanel* ViewerPanel() const = 0;
    // Frames are drawn only while the Viewer page is in front; the software
    // device's only while the window is active as well.
    virtual bool ViewerPageShown() const = 0;
    virtual bool IsActiveWindow() const = 0;
    // What the node loader asks of the shell (TVShellServices), the edition
    // aside: the lists, "Save As" and the loaded game's saved variables.
    virtual void SelectWorldZoneNode(int world, int zone, int node) = 0;
    virtual void SetSaveAsEnabled(bool enabled) = 0;
    virtual TVValue* NodeRuleVariable(TVNodeRuleVariable which) const = 0;
    virtual void ApplyNodeRuleVariable(TVNodeRuleVariable which) const = 0;
    // Any saved variable by group and name, the same way.
    virtual TVValue* SavedVariable(std::string_view /*group*/, std::string_view /*name*/) const { return nullptr; }
    virtual void ApplySavedVariable(std::string_view /*group*/, std::string_view /*name*/) const {}
    // A game is loaded: the game's menus show what needs one.
    virtual bool IsGameLoaded() const { return false; }
};

}  // namespace vt
