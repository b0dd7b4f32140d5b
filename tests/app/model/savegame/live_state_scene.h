#pragma once
// The running game's state as the saved game sees it, for the fakes of the
// live game: a real scene whose "global.state" container holds a group per
// "<group>" and the "<group>.<name>" state variables in it.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/object/base.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"

namespace vt {

class LiveStateScene {
public:
    LiveStateScene()
    {
        auto state = std::make_unique<TVBase>(events);
        state->SetName("state");
        state->SetPathContainer(true);
        m_state = scene.AddObject(std::move(state), TVSceneList::Global);
    }
    LiveStateScene(const LiveStateScene&) = delete;
    LiveStateScene& operator=(const LiveStateScene&) = delete;

    // The group, made where it is missing.
    TVBase& Group(std::string_view name)
    {
        if (TVBase* group = m_state->FindChild(name))
            return *group;
        auto group = std::make_unique<TVBase>(events);
        group->SetName(std::string(name));
        return *m_state->AddChild(std::move(group));
    }
    // A new state variable of the kind in the group; its live cell.
    TVValue& AddVariable(std::string_view group, std::string_view name, TVValueKind kind)
    {
        auto variable = std::make_unique<TVStateVariable>(events);
        variable->SetName(std::string(name));
        TVValue& cell = variable->CreateValue(kind);
        Group(group).AddChild(std::move(variable));
        return cell;
    }

    TVEventRegistry events;
    TVScene scene{events};

private:
    TVBase* m_state = nullptr;
};

}  // namespace vt
