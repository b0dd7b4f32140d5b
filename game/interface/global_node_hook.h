#pragma once
// Serves "aiglobal": the behaviour that runs the game's initialisation and
// clean-up command blocks whenever a node is loaded or left. While one lives
// and is active it takes those runs over from the node loader, which runs
// them itself only when no such behaviour exists, so no block runs twice.

#include <string_view>

#include "core/object/ai_object.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kGlobalNodeHookKey = "aiglobal";

class TVAIGlobal final : public TVAIObject {
public:
    explicit TVAIGlobal(const TVBehaviourContext& context);
    ~TVAIGlobal() override;

    // Subscribes both handlers (once) and claims the loader's block runs.
    void Activate() override;

    // "_init" blocks of the shared list and then of the node list; the empty
    // reset node runs its node list's alone. "_deinit" the same as a node is
    // left, by the numbers of the node being loaded.
    void OnNodeLoaded();
    void OnNodeLeaving();

private:
    bool ToResetNode() const;

    const TVBehaviourContext& m_context;
    bool m_active = false;
};

}  // namespace vt
