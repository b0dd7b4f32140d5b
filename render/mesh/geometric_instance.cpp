/*
 * Keeps a two-step tree of geometry, an instance holding levels and a level holding render tasks,
 * and hands owner, world matrix, active flag and visibility down it to the tasks. Loading has the
 * class registry read the objects a record refers to and keeps those of the wanted class. The
 * loaders fill local lists and replace the members at the end, so a record that fails part way
 * leaves the old list in place. The owner is passed on both when it is set and when children are
 * added or loaded, so either order works.
 */
#include "render/mesh/geometric_instance.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/render_task.h"

namespace vt {

namespace {

// Each object of a level or instance record takes at least its presence byte.
constexpr std::uint64_t kMinObjectSize = 1;

// Gives a second reference to the same object, not a copy; it is empty when the object is absent
// or of another class.
template <class T>
TVResourceRef<T> As(const TVResourceRef<TVResource>& object)
{
    return TVResourceRef<T>(dynamic_cast<T*>(object.Get()));
}

}  // namespace

// --- level of detail -----------------------------------------------------------------

TVGeometricInstanceLOD::TVGeometricInstanceLOD(const TVGeometricInstanceLOD& source)
    : TVResource(source), m_registry(source.m_registry)
{
    // Tasks are copied rather than shared, so that owner, matrix and flags set through one level
    // do not reach the other's tasks. The owner is not copied; the new level has none until
    // SetOwner.
    m_tasks.reserve(source.m_tasks.size());
    for (const auto& task : source.m_tasks)
        m_tasks.push_back(MakeResource<TVRenderTask>(*task));
}

TVGeometricInstanceLOD::~TVGeometricInstanceLOD() = default;

void TVGeometricInstanceLOD::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

void TVGeometricInstanceLOD::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    // The objects below can be read only through the registry, so the load stops before it takes
    // anything from the stream.
    if (!m_registry)
        stream.Fail("a level of detail read without the class registry");
    std::string name;
    if (fileVersion >= 5)
        name = ReadStringField(stream, TVStringField::GeometryName);
    const std::uint32_t count = stream.ReadU32();
    // Refuses a damaged count before the loop starts: 1000 objects need at least 1000 more bytes.
    stream.RequireRecords(count, kMinObjectSize);
    std::vector<TVResourceRef<TVRenderTask>> tasks;
    for (std::uint32_t i = 0; i < count; ++i) {
        // An object of another class leaves with this reference: when the
        // record shared it with others, they keep it.
        if (auto task = As<TVRenderTask>(m_registry->ReadObjectReference(stream)))
            tasks.push_back(std::move(task));
    }
    if (fileVersion >= 5)
        SetName(std::move(name));
    m_tasks = std::move(tasks);
    // The owner may have been set before the record was read, so the new tasks are given it here.
    for (const auto& task : m_tasks)
        task->SetOwner(m_owner);
}

void TVGeometricInstanceLOD::AddTask(TVResourceRef<TVRenderTask> task)
{
    if (!task)
        return;
    task->SetOwner(m_owner);
    m_tasks.push_back(std::move(task));
}

void TVGeometricInstanceLOD::CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const
{
    for (const auto& task : m_tasks)
        tasks.push_back(task.Get());
}

TVSkinBone* TVGeometricInstanceLOD::FindPart(std::string_view name) const
{
    for (const auto& task : m_tasks)
        if (TVSkinBone* part = task->FindPart(name))
            return part;
    return nullptr;
}

void TVGeometricInstanceLOD::SetOwner(TVSceneNode* node)
{
    m_owner = node;
    for (const auto& task : m_tasks)
        task->SetOwner(node);
}

// The flag is not stored in the level. It reaches the tasks held now, and a task added later keeps
// its own state until the next call; SetWorldMatrix and SetTasksShown work the same way.
void TVGeometricInstanceLOD::SetActive(bool flag)
{
    for (const auto& task : m_tasks)
        task->SetActive(flag);
}

void TVGeometricInstanceLOD::SetWorldMatrix(const Matrix& m)
{
    for (const auto& task : m_tasks)
        task->SetWorldMatrix(m);
}

void TVGeometricInstanceLOD::SetTasksShown(bool flag)
{
    for (const auto& task : m_tasks)
        task->SetShown(flag);
}

// --- instance ------------------------------------------------------------------------------

TVGeometricInstance::TVGeometricInstance(const TVGeometricInstance& source)
    : TVNodeGeometry(source), m_registry(source.m_registry)
{
    // Each level's copy constructor copies its tasks in turn, so nothing below the new instance is
    // shared with the source.
    m_levels.reserve(source.m_levels.size());
    for (const auto& level : source.m_levels)
        m_levels.push_back(MakeResource<TVGeometricInstanceLOD>(*level));
}

TVGeometricInstance::~TVGeometricInstance() = default;

void TVGeometricInstance::LoadFromStream(TVStream& stream)
{
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

void TVGeometricInstance::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    if (!m_registry)
        stream.Fail("a geometric instance read without the class registry");
    std::string name;
    if (fileVersion >= 5)
        name = ReadStringField(stream, TVStringField::GeometryName);
    const std::uint32_t count = stream.ReadU32();
    const bool active = stream.ReadU8() != 0;
    stream.RequireRecords(count, kMinObjectSize);
    std::vector<TVResourceRef<TVGeometricInstanceLOD>> levels;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (auto level = As<TVGeometricInstanceLOD>(m_registry->ReadObjectReference(stream))) {
            // Levels keep no flag of their own, so the record's flag goes straight to the tasks
            // the level has already read.
            level->SetActive(active);
            levels.push_back(std::move(level));
        }
    }
    if (fileVersion >= 5)
        SetName(std::move(name));
    m_levels = std::move(levels);
    for (const auto& level : m_levels)
        level->SetOwner(m_owner);
}

void TVGeometricInstance::AddLevel(TVResourceRef<TVGeometricInstanceLOD> level)
{
    if (!level)
        return;
    level->SetOwner(m_owner);
    m_levels.push_back(std::move(level));
}

// Goes through the copy constructor, so the clone has levels and tasks of its own and waits for
// SetOwner to learn its node.
TVResourceRef<TVNodeGeometry> TVGeometricInstance::CloneGeometry() const
{
    return MakeResource<TVGeometricInstance>(*this);
}

void TVGeometricInstance::SetOwner(TVSceneNode* node)
{
    m_owner = node;
    for (const auto& level : m_levels)
        level->SetOwner(node);
}

void TVGeometricInstance::SetWorldMatrix(const Matrix& world)
{
    for (const auto& level : m_levels)
        level->SetWorldMatrix(world);
}

void TVGeometricInstance::CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const
{
    for (const auto& level : m_levels)
        level->CollectRenderTasks(tasks);
}

void TVGeometricInstance::SetTasksVisible(bool visible)
{
    for (const auto& level : m_levels)
        level->SetTasksShown(visible);
}

// Levels are searched in list order, so with the same bone name in two levels the earlier level's
// bone is returned.
TVResource* TVGeometricInstance::FindPart(std::string_view name) const
{
    for (const auto& level : m_levels)
        if (TVSkinBone* part = level->FindPart(name))
            return part;
    return nullptr;
}

void TVGeometricInstance::SetActive(bool flag)
{
    for (const auto& level : m_levels)
        level->SetActive(flag);
}

}  // namespace vt
