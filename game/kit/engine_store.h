#pragma once
// What the behaviours' descriptions call process-wide (a count two behaviours
// share, the instance a family of behaviours registers itself as): one of each
// per engine instead of a static, so every engine, and every test's fresh
// one, starts from nothing. An entry is made on first use with its default
// constructor and freed with the store, the last made first.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vt {

class TVEngineStore {
public:
    TVEngineStore() = default;
    TVEngineStore(const TVEngineStore&) = delete;
    TVEngineStore& operator=(const TVEngineStore&) = delete;
    ~TVEngineStore()
    {
        while (!m_order.empty())
            m_order.pop_back();
    }

    // The engine's one T, made now when there is none yet.
    template <typename T>
    T& Get()
    {
        auto found = m_entries.find(std::type_index(typeid(T)));
        if (found != m_entries.end())
            return static_cast<Entry<T>&>(*found->second).value;
        auto entry = std::make_unique<Entry<T>>();
        T& value = entry->value;
        m_entries.emplace(std::type_index(typeid(T)), entry.get());
        m_order.push_back(std::move(entry));
        return value;
    }

private:
    struct EntryBase {
        virtual ~EntryBase() = default;
    };
    template <typename T>
    struct Entry final : EntryBase {
        T value{};
    };

    std::unordered_map<std::type_index, EntryBase*> m_entries;
    std::vector<std::unique_ptr<EntryBase>> m_order;  // owns, in the order made
};

}  // namespace vt
