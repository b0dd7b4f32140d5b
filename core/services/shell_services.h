#pragma once
// What the engine core asks of the editor shell: the viewer's world, zone and
// node lists and its "Save As" entry, which the node loader updates when a
// transition ends; the edition that runs; and the saved game's variables that
// the node state rules set before every load.
//
// The shell implements it and hands the core an instance. TVNullShellServices
// stands in while there is no shell (tests, tools): no lists, no saved game,
// the edition it is given.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <string_view>

#include "core/file/edition.h"

namespace vt {

class TVValue;

// The saved variables that the node state rules write, by what the rules do
// with them.
enum class TVNodeRuleVariable : std::uint8_t {
    ZoneLevel,      // 8-bit: 4 in world 3 zone 4, else 2
    ZoneFlag,       // Boolean: set in world 3 zone 4
    PassageChoice,  // 32-bit signed: read to choose the passage of w4_z06_n260
    Passage,        // string: the node that passage leads to
};

class TVShellServices {
public:
    virtual ~TVShellServices() = default;

    // Moves the viewer's lists to the node, refilling the dependent lists.
    virtual void SelectWorldZoneNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) = 0;
    // Enables or disables the File entry "Save &As...".
    virtual void SetSaveAsEnabled(bool enabled) = 0;
    // The data source that runs.
    virtual TVEdition Edition() const = 0;
    // A game is loaded (a new or opened one).
    virtual bool IsGameLoaded() const { return false; }

    // The saved game's cell of the variable; nullptr while no game is loaded
    // or when the game lacks it.
    virtual TVValue* NodeRuleVariable(TVNodeRuleVariable which) = 0;
    // Copies the saved cell into its live game-state variable; nothing when
    // the variable is absent or unbound.
    virtual void ApplyNodeRuleVariable(TVNodeRuleVariable which) = 0;
    // The saved game's cell of "group.name" and its copy into the live
    // variable, as above, for the interface's music rules.
    virtual TVValue* SavedVariable(std::string_view /*group*/, std::string_view /*name*/) { return nullptr; }
    virtual void ApplySavedVariable(std::string_view /*group*/, std::string_view /*name*/) {}
};

// No shell: nothing to move or enable, no saved game.
class TVNullShellServices final : public TVShellServices {
public:
    explicit TVNullShellServices(TVEdition edition = TVEdition::Full) : m_edition(edition) {}

    void SetEdition(TVEdition edition) { m_edition = edition; }

    void SelectWorldZoneNode(std::uint8_t, std::uint8_t, std::uint16_t) override {}
    void SetSaveAsEnabled(bool) override {}
    TVEdition Edition() const override { return m_edition; }
    TVValue* NodeRuleVariable(TVNodeRuleVariable) override { return nullptr; }
    void ApplyNodeRuleVariable(TVNodeRuleVariable) override {}

private:
    TVEdition m_edition;
};

}  // namespace vt
