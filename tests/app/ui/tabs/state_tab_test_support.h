#pragma once
// What the tests of the age tabs share: a running game whose scene holds the
// age's "global.state.<group>.<name>" variables, and a fixture that opens a
// savegame as the game flows do, saves it and opens the saved file again.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/model/savegame/savegame.h"
#include "app/model/savegame/state_slot_table.h"
#include "core/file/stream.h"
#include "core/object/base.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "testkit/savegame_writer.h"
#include "testkit/state_groups_writer.h"
#include "testkit/support/temp_dir.h"
#include "tests/app/model/savegame/live_state_scene.h"
#include "tests/app/ui/ui_test_support.h"

namespace vt::testing_ui {

// A savegame at the node with those groups.
inline testkit::SavegameContents StateTabSavegame(std::u16string title, TVNodePosition at,
                                                  std::vector<testkit::SaveGroup> groups)
{
    testkit::SavegameContents s;
    s.title = std::move(title);
    s.world = at.world;
    s.zone = at.zone;
    s.node = at.node;
    s.groups = std::move(groups);
    return s;
}

// Every saved value of the game by "group.name".
inline std::map<std::string, std::string> SavedStateOf(const TVSavegame& game)
{
    std::map<std::string, std::string> all;
    for (const auto& group : game.Groups())
        for (const auto& v : group->Variables())
            all[group->Name() + "." + v->Name()] = v->Value().GetString();
    return all;
}

// The running game, standing at one node: a scene with a game-state variable
// of the file's type for every one listed, and no camera or node loader.
class StateTabLiveGame final : public TVLiveGame, public LiveStateScene {
public:
    StateTabLiveGame(std::span<const testkit::StateVariable> variables, TVNodePosition at) : StateTabLiveGame(at)
    {
        for (const testkit::StateVariable& v : variables)
            Add(v.group, v.name, v.typeCode);
    }
    // The variables of the groups, each of its value's type.
    StateTabLiveGame(const std::vector<testkit::SaveGroup>& groups, TVNodePosition at) : StateTabLiveGame(at)
    {
        for (const testkit::SaveGroup& g : groups)
            for (const testkit::SaveVariable& v : g.variables)
                Add(g.name, v.name, v.value.typeCode);
    }

    // The live cell of "group.name".
    TVValue& Cell(const std::string& full) { return *m_cells.at(full); }

    TVBase* ResolvePath(std::string_view path) override { return scene.ResolvePath(path); }
    TVCameraAngles CameraAngles() const override { return {}; }
    void SetCameraAngles(float, float) override {}
    TVNodePosition CurrentNode() const override { return m_at; }
    void SetTargetNode(std::uint8_t, std::uint8_t, std::uint16_t) override {}
    void ResetPreviousNode() override {}
    std::optional<TVThumbnail> CaptureView() override { return std::nullopt; }

private:
    explicit StateTabLiveGame(TVNodePosition at) : m_at(at) {}

    void Add(std::string_view groupName, std::string_view name, std::uint8_t typeCode)
    {
        const std::optional<TVValueKind> kind = ValueKindOfTypeCode(typeCode);
        ASSERT_TRUE(kind) << "type code " << int{typeCode} << " of " << name;
        m_cells[std::string(groupName) + "." + std::string(name)] = &AddVariable(groupName, name, *kind);
    }

    TVNodePosition m_at;
    std::map<std::string, TVValue*> m_cells;
};

// Counts the changes a cell announces.
struct ChangeWatcher {
    int count = 0;
    void Changed(TVValue*) { ++count; }
};

// The fixture of an age tab: the tab on its rules, a live game of the age's
// variables, and the savegame round trip.
template <typename Context, typename Tab, typename Control>
class StateTabTest : public ::testing::Test {
protected:
    // `variables`: what StateTabLiveGame is made of; `streamName` names the
    // opened files in load errors.
    template <typename Variables>
    StateTabTest(const Variables& variables, TVNodePosition at, std::string streamName)
        : live(variables, at), m_streamName(std::move(streamName))
    {
    }

    // Opens the game as the game flows do, then refreshes the tab with
    // `refresh` (none: nullptr).
    void Open(const std::vector<std::byte>& bytes, void (Tab::*refresh)() = &Tab::RefreshAll)
    {
        TVStream stream(bytes, m_streamName);
        TVSavegame fresh;
        std::string error;
        ASSERT_TRUE(fresh.Load(stream, 3, error)) << error;
        model.TakeGame(std::move(fresh));
        model.Activate(live, table, journal.Path() / "journal");
        if (refresh)
            (tab.*refresh)();
    }
    void Open(const testkit::SavegameContents& contents, void (Tab::*refresh)() = &Tab::RefreshAll)
    {
        Open(testkit::WriteSavegame(contents), refresh);
    }
    // The file the game saves now.
    std::vector<std::byte> Save()
    {
        std::string error;
        std::optional<std::vector<std::byte>> bytes = BuildSave(error);
        EXPECT_TRUE(bytes) << error;
        return bytes.value_or(std::vector<std::byte>{});
    }
    // Saves and opens the saved file again.
    void SaveAndReopen()
    {
        std::string error;
        const std::optional<std::vector<std::byte>> bytes = BuildSave(error);
        ASSERT_TRUE(bytes) << error;
        Open(*bytes);
    }

    // The saved value of "group.name", "(none)" when the file lacks it.
    std::string Saved(const std::string& full)
    {
        const auto dot = full.find('.');
        const TVSavedVariable* v = model.FindVariable(full.substr(0, dot), full.substr(dot + 1));
        return v ? v->Value().GetString() : "(none)";
    }
    std::string Live(const std::string& full) { return live.Cell(full).GetString(); }
    std::map<std::string, std::string> SavedState() { return SavedStateOf(model); }

    template <typename W>
    W* Get(Control control)
    {
        return tab.template ControlAs<W>(control);
    }
    bool Shown(Control control) { return tab.Control(control)->isVisibleTo(&tab); }
    bool Covered(Control section) { return tab.Cover(section)->isVisibleTo(&tab); }
    // The user picks an entry.
    void Pick(Control control, int index)
    {
        auto* list = Get<QComboBox>(control);
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }

    ApplicationFirst application;
    testkit::TempDir journal;
    StateTabLiveGame live;
    StateSlotTable table;
    TVSavegame model;
    Context rules{table};
    Tab tab{rules};

private:
    std::optional<std::vector<std::byte>> BuildSave(std::string& error)
    {
        const TVSaveSnapshot snapshot = model.PrepareSave(
            live, [](const TVThumbnail&, int) { return std::vector<std::byte>{}; }, u"Saved", TVSystemTime{});
        return model.BuildFile(snapshot, error);
    }

    std::string m_streamName;
};

}  // namespace vt::testing_ui
