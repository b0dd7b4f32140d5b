/*
 * Builds a scene's game-state variables from test rows and pairs them with saved copies. A row's
 * path is split into group and name, the containers on the way are found or made, and the variable
 * gets a cell filled from the row. Reading back walks the same levels, from state object to group
 * to variable, through a lookup that makes nothing. The binding takes its copies once, in its
 * constructor, so the rows have to be added first.
 */
#include "tests/game/support/state_table.h"

#include <gtest/gtest.h>

#include "core/object/scene.h"
#include "core/object/state_variable.h"

namespace vt::gametest {

namespace {

constexpr std::string_view kStatePrefix = "global.state.";
constexpr std::string_view kStateObject = "state";

// Joins several lambdas into one callable; the using-declaration puts their call operators into
// one overload set, from which std::visit picks by the type held.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

TVBase& ChildNamed(TVBase& parent, std::string_view name)
{
    if (TVBase* found = parent.FindChild(name))
        return *found;
    auto child = std::make_unique<TVBase>(parent.Events());
    child->SetName(std::string(name));
    child->SetPathContainer(true);
    return *parent.AddChild(std::move(child));
}

TVBase& StateObject(TVScene& scene)
{
    const TVObjectList& globals = scene.List(TVSceneList::Global);
    for (TVBase* object : globals)
        if (object->Name() == kStateObject)
            return *object;
    auto state = std::make_unique<TVBase>(scene.Events());
    state->SetName(std::string(kStateObject));
    state->SetPathContainer(true);
    return *scene.AddObject(std::move(state), TVSceneList::Global);
}

}  // namespace

// Only the integer handler looks at the cell's kind; the others call the setter of their own type.
void SetCell(TVValue& cell, const StateInit& value)
{
    std::visit(Overloaded{
                   [&](bool v) { cell.SetBool(v); },
                   [&](std::int64_t v) {
                       // The casts wrap rather than clamp: 300 becomes 44 in a U8 cell, and -1
                       // becomes 65535 in a U16 one.
                       switch (cell.Kind()) {
                       case TVValueKind::U8: cell.SetU8(static_cast<std::uint8_t>(v)); break;
                       case TVValueKind::U16: cell.SetU16(static_cast<std::uint16_t>(v)); break;
                       case TVValueKind::U32: cell.SetU32(static_cast<std::uint32_t>(v)); break;
                       case TVValueKind::S8: cell.SetS8(static_cast<std::int8_t>(v)); break;
                       case TVValueKind::S16: cell.SetS16(static_cast<std::int16_t>(v)); break;
                       case TVValueKind::F32: cell.SetF32(static_cast<float>(v)); break;
                       case TVValueKind::Bool: cell.SetBool(v != 0); break;
                       case TVValueKind::String:
                       case TVValueKind::Name: cell.SetString(std::to_string(v)); break;
                       default: cell.SetS32(static_cast<std::int32_t>(v)); break;
                       }
                   },
                   [&](double v) { cell.SetF32(static_cast<float>(v)); },
                   [&](const std::string& v) { cell.SetString(v); },
                   [&](const Vector3& v) { cell.SetVector3(v); },
                   [&](const Vector2& v) { cell.SetVector2(v); },
               },
               value);
}

TVStateVariable* AddStateVariable(TVScene& scene, const StateRow& row)
{
    const std::string_view path = row.path;
    // The search starts behind the 13-character prefix: "global.state.door.open" has its dot at
    // 17, giving "door" and "open". Later dots stay in the name, and a path shorter than the
    // prefix gives npos.
    const std::size_t dot = path.find('.', kStatePrefix.size());
    // The last two tests refuse an empty group, as in "global.state..open", and an empty name, as
    // in "global.state.door.".
    if (path.substr(0, kStatePrefix.size()) != kStatePrefix || dot == std::string_view::npos ||
        dot == kStatePrefix.size() || dot + 1 >= path.size()) {
        ADD_FAILURE() << "not a game-state path: " << path;
        return nullptr;
    }
    const std::string_view group = path.substr(kStatePrefix.size(), dot - kStatePrefix.size());
    const std::string_view name = path.substr(dot + 1);

    TVBase& groupObject = ChildNamed(StateObject(scene), group);
    auto* variable = dynamic_cast<TVStateVariable*>(groupObject.FindChild(name));
    if (variable == nullptr) {
        auto made = std::make_unique<TVStateVariable>(scene.Events());
        made->SetName(std::string(name));
        variable = static_cast<TVStateVariable*>(groupObject.AddChild(std::move(made)));
    }
    // Runs for a variable found as well as for one just made, so a repeated path keeps its object
    // and takes the last row's kind and value.
    SetCell(variable->CreateValue(row.kind), row.value);
    return variable;
}

void AddStateVariables(TVScene& scene, std::span<const StateRow> rows)
{
    // A bad path records a non-fatal failure, so the rows after it are still added.
    for (const StateRow& row : rows)
        AddStateVariable(scene, row);
}

namespace {

// Returns nullptr instead of making the object, which lets listing and binding work on a scene
// without any state.
const TVBase* FindStateObject(const TVScene& scene)
{
    for (const TVBase* object : scene.List(TVSceneList::Global))
        if (object->Name() == kStateObject)
            return object;
    return nullptr;
}

}  // namespace

std::vector<TVStateVariable*> LiveStateVariables(const TVScene& scene)
{
    std::vector<TVStateVariable*> found;
    if (const TVBase* state = FindStateObject(scene))
        for (const TVBase* group : state->Children())
            for (TVBase* child : group->Children())
                if (auto* variable = dynamic_cast<TVStateVariable*>(child))
                    found.push_back(variable);
    return found;
}

StateTabBinding::StateTabBinding(TVScene& scene)
{
    if (const TVBase* state = FindStateObject(scene))
        for (const TVBase* group : state->Children())
            for (TVBase* child : group->Children()) {
                // Kind and contents are read from the live value below, so a variable without one
                // gets no saved copy.
                auto* live = dynamic_cast<TVStateVariable*>(child);
                if (live == nullptr || live->Value() == nullptr)
                    continue;
                auto cell = std::make_unique<TVValue>(live->Value()->Kind());
                cell->SetFrom(*live->Value());
                auto saved = std::make_unique<TVSavedVariable>(live->Name(), std::move(cell));
                saved->BindLive(live);
                m_slots.BindStateVariable(*saved, group->Name(), live->Name());
                // Moving the pointer leaves the saved variable at its address, so the reference
                // passed to the slot table above still names the same object.
                m_saved.push_back({group->Name(), std::move(saved)});
            }
}

// The binding keeps ownership; the pointer is good for as long as the binding lives.
TVSavedVariable* StateTabBinding::Saved(std::string_view group, std::string_view name) const
{
    for (const Entry& saved : m_saved)
        if (saved.group == group && saved.variable->Name() == name)
            return saved.variable.get();
    return nullptr;
}

}  // namespace vt::gametest
