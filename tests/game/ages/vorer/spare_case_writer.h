#pragma once
// A Vorer case written member by member, as bridge_case.h describes the
// cases: an object member names the node's object of the member's own name,
// a member no step uses the spare object of the kind it expects, and a
// variable no step reads the case's spare variable. Each case file has its
// own kinds of object and builds them its own way.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loading/node_loader.h"
#include "core/object/ai_object.h"
#include "tests/game/support/behaviour_case.h"
#include "tests/game/support/node_builder.h"

namespace vt::gametest::vorer {

template <class Kind>
class SpareCaseWriter {
public:
    // How a case file's node holds its objects: the spare object of each kind
    // and how an object of a kind is built.
    struct NodeKinds {
        std::string_view (*spareOf)(Kind);
        void (*add)(NodeBuilder& b, const std::string& name, Kind kind);
        // The spares the node holds, built in this order before the case's objects.
        std::vector<Kind> spares;
        // The row unused variables name; none when its path is empty.
        StateRow spareVariable;
    };

    SpareCaseWriter(std::string_view key, TVNodeLocation node, NodeKinds kinds)
        : m_prefix(TVNodeLoader::NodeName(node.world, node.zone, node.node) + "."), m_kinds(std::move(kinds))
    {
        m_case.key = std::string(key);
        m_case.node = node;
    }

    SpareCaseWriter& Object(std::string_view member, Kind kind)
    {
        m_objects.emplace_back(ObjectOf(member), kind);
        return String(member, m_prefix + ObjectOf(member));
    }
    // Elements member[0] .. member[count - 1].
    SpareCaseWriter& Objects(std::string_view member, std::size_t count, Kind kind)
    {
        for (std::size_t i = 0; i < count; ++i)
            Object(TVAIObject::ElementName(member, {i}), kind);
        return *this;
    }
    SpareCaseWriter& Grid(std::string_view member, std::size_t rows, std::size_t columns, Kind kind)
    {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < columns; ++j)
                Object(TVAIObject::ElementName(member, {i, j}), kind);
        return *this;
    }
    SpareCaseWriter& Unused(std::string_view member, Kind kind)
    {
        return String(member, m_prefix + std::string(m_kinds.spareOf(kind)));
    }
    SpareCaseWriter& UnusedArray(std::string_view member, std::size_t count, Kind kind)
    {
        for (std::size_t i = 0; i < count; ++i)
            Unused(TVAIObject::ElementName(member, {i}), kind);
        return *this;
    }
    SpareCaseWriter& UnusedGrid(std::string_view member, std::size_t rows, std::size_t columns, Kind kind)
    {
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < columns; ++j)
                Unused(TVAIObject::ElementName(member, {i, j}), kind);
        return *this;
    }
    // A variable of the game state; a row of the same path already there is kept.
    SpareCaseWriter& Variable(std::string_view member, StateRow row)
    {
        String(member, row.path);
        for (const StateRow& known : m_case.state)
            if (known.path == row.path)
                return *this;
        m_case.state.push_back(std::move(row));
        return *this;
    }
    SpareCaseWriter& UnusedVariable(std::string_view member) { return String(member, m_kinds.spareVariable.path); }
    SpareCaseWriter& UnusedVariables(std::string_view member, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            UnusedVariable(TVAIObject::ElementName(member, {i}));
        return *this;
    }
    SpareCaseWriter& Number(std::string_view member, std::string_view typeWord, std::string value)
    {
        m_case.members.push_back({std::string(member), std::string(typeWord), std::move(value)});
        return *this;
    }
    // Elements member[0] .. member[count - 1] holding 1 .. count.
    SpareCaseWriter& Numbers(std::string_view member, std::size_t count, std::string_view typeWord)
    {
        for (std::size_t i = 0; i < count; ++i)
            Number(TVAIObject::ElementName(member, {i}), typeWord, std::to_string(i + 1));
        return *this;
    }
    SpareCaseWriter& String(std::string_view member, std::string value)
    {
        return Number(member, "string", std::move(value));
    }

    BehaviourCase Done()
    {
        if (!m_kinds.spareVariable.path.empty())
            m_case.state.push_back(m_kinds.spareVariable);
        m_case.objects = [objects = m_objects, kinds = m_kinds](NodeBuilder& b) {
            for (Kind kind : kinds.spares)
                kinds.add(b, std::string(kinds.spareOf(kind)), kind);
            for (const auto& [name, kind] : objects)
                kinds.add(b, name, kind);
        };
        return std::move(m_case);
    }

private:
    std::string m_prefix;
    NodeKinds m_kinds;
    BehaviourCase m_case;
    std::vector<std::pair<std::string, Kind>> m_objects;
};

}  // namespace vt::gametest::vorer
