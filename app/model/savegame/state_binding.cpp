/*
 * Ties a saved variable's own cell to the live variable of the running game and copies values
 * either way. BindLive has to come first, since both copies go through m_live and return NotBound
 * without it. The binding owns nothing: a destroy subscription on the live variable clears it.
 */
#include "app/model/savegame/state_binding.h"

#include <array>

#include "core/file/game_strings.h"
#include "core/object/base.h"
#include "core/object/state_variable.h"

namespace vt {

bool SameValueType(TVValueKind a, TVValueKind b)
{
    auto text = [](TVValueKind k) { return k == TVValueKind::String || k == TVValueKind::Name; };
    return a == b || (text(a) && text(b));
}

TVSavedVariable::TVSavedVariable(std::string name, std::unique_ptr<TVValue> value)
    : m_name(std::move(name)), m_value(std::move(value))
{
    // A null argument becomes a default TVValue, so Value() can dereference m_value without a
    // check.
    if (!m_value)
        m_value = std::make_unique<TVValue>();
}

TVSavedVariable::~TVSavedVariable()
{
    // Unsubscribes, so a live variable that outlives this object does not call back into it.
    BindLive(nullptr);
}

void TVSavedVariable::BindLive(TVStateVariable* live)
{
    if (live == m_live)
        return;
    // The old subscription has to go while m_live still points to its variable.
    if (m_live)
        m_live->UnsubscribeDestroy<&TVSavedVariable::OnLiveDestroyed>(this);
    m_live = live;
    if (m_live)
        m_live->SubscribeDestroy<&TVSavedVariable::OnLiveDestroyed>(this);
}

void TVSavedVariable::OnLiveDestroyed()
{
    // The dying variable drops its destroy event itself.
    m_live = nullptr;
}

TVApplyResult TVSavedVariable::ApplyToGame()
{
    TVValue* live = m_live ? m_live->Value() : nullptr;
    if (!live)
        return TVApplyResult::NotBound;
    if (!SameValueType(live->Kind(), m_value->Kind()))
        return TVApplyResult::TypeMismatch;
    if (m_value->IsText())
        live->SetString(TextAsTheGameReads(m_value->GetString()));
    else
        live->SetFrom(*m_value);
    return TVApplyResult::Written;
}

TVApplyResult TVSavedVariable::CopyFromGame()
{
    const TVValue* live = m_live ? m_live->Value() : nullptr;
    if (!live)
        return TVApplyResult::NotBound;
    if (!SameValueType(live->Kind(), m_value->Kind()))
        return TVApplyResult::TypeMismatch;
    // With saved bytes "ab", NUL, "cd" and a live "ab" the texts compare equal, and the bytes from
    // the NUL on stay for the next save.
    if (m_value->IsText() && live->GetString() == TextAsTheGameReads(m_value->GetString()))
        return TVApplyResult::Written;
    m_value->SetFrom(*live);
    return TVApplyResult::Written;
}

TVBase* FindLiveStateGroup(TVStatePathResolver& resolver, std::string_view group)
{
    if (group.empty() || group == "NULL" || group.find('.') != std::string_view::npos)
        return nullptr;
    std::string path = "global.state.";
    path += group;
    return resolver.ResolvePath(path);
}

TVStateVariable* FindLiveStateVariable(TVBase* group, std::string_view name)
{
    if (!group || name.empty())
        return nullptr;
    // The name goes in as one unsplit path part.
    const std::array<std::string_view, 1> parts{name};
    return dynamic_cast<TVStateVariable*>(group->FindByPath(parts, 0));
}

}  // namespace vt
