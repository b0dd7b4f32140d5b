/*
 * Collects the command blocks of the given scene lists whose names end in a suffix, then runs them
 * in the order collected. The public functions choose lists and suffix, and all end in one helper
 * whose collector lives just for that run. Each block taken gets a destroy subscription carrying
 * its index, so a death during the run empties that slot instead of leaving a dangling pointer.
 */
#include "core/script/command_block_runs.h"

#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "core/object/scene.h"
#include "core/script/command_block.h"

namespace vt {

namespace {

// The blocks to run, each forgotten when it dies before its turn.
class BlockRun final : public TVEventTarget {
public:
    explicit BlockRun(TVEventRegistry& events) : TVEventTarget(&events) {}
    ~BlockRun() { UnhookEvents(); }

    void Take(const TVObjectList& list, std::string_view suffix)
    {
        for (TVBase* object : list) {
            // Exactly the block class: a class derived from it has its own runs.
            if (typeid(*object) != typeid(TVCommandBlock) || !object->Name().ends_with(suffix))
                continue;
            // An index stays valid because slots are nulled, never erased: the third block taken
            // keeps 2 even if the first dies.
            const auto index = static_cast<std::uint32_t>(m_blocks.size());
            m_blocks.push_back(static_cast<TVCommandBlock*>(object));
            object->SubscribeDestroy<&BlockRun::OnDestroyed>(this, index);
        }
    }

    void RunAll()
    {
        // Each slot is read only at its turn, since an earlier block may have nulled it.
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            if (TVCommandBlock* block = m_blocks[i])
                block->Run();
    }

private:
    void OnDestroyed(std::uint32_t index) { m_blocks[index] = nullptr; }
    std::vector<TVCommandBlock*> m_blocks;
};

void Run(TVScene& scene, std::initializer_list<TVSceneList> lists, std::string_view suffix)
{
    BlockRun run(scene.Events());
    for (TVSceneList list : lists)
        run.Take(scene.List(list), suffix);
    run.RunAll();
}

}  // namespace

// The underscore keeps the two suffixes apart: "door_deinit" ends in "einit", so it is not taken
// here.
void RunInitBlocks(TVScene& scene) { Run(scene, {TVSceneList::Shared, TVSceneList::Node}, kInitBlockSuffix); }
void RunDeinitBlocks(TVScene& scene) { Run(scene, {TVSceneList::Shared, TVSceneList::Node}, kDeinitBlockSuffix); }
void RunNodeInitBlocks(TVScene& scene) { Run(scene, {TVSceneList::Node}, kInitBlockSuffix); }
void RunNodeDeinitBlocks(TVScene& scene) { Run(scene, {TVSceneList::Node}, kDeinitBlockSuffix); }
void RunGlobalInitBlocks(TVScene& scene) { Run(scene, {TVSceneList::Global}, kInitBlockSuffix); }
void RunGlobalDeinitBlocks(TVScene& scene) { Run(scene, {TVSceneList::Global}, kDeinitBlockSuffix); }

void RunNodeLoadedBlocks(TVScene& scene, bool resetNode)
{
    if (resetNode)
        RunNodeInitBlocks(scene);
    else
        RunInitBlocks(scene);
}

void RunNodeLeavingBlocks(TVScene& scene, bool resetNode)
{
    if (resetNode)
        RunNodeDeinitBlocks(scene);
    else
        RunDeinitBlocks(scene);
}

}  // namespace vt
