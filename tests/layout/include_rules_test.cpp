// The house's rules, read off the sources themselves: a layer includes only
// the layers below it, Qt stays in the window, and no two modules of
// different folders (nor any two of the window) depend on each other, directly
// or through others. A module is a header with its source.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Paths in these tests are relative to this root, and quoted includes are looked up from it too,
// so the build has to define the macro as the top of the source tree.
const fs::path kRoot = VT_SOURCE_DIR;

// Lowest first; a layer may include its own and those before it.
const std::vector<std::string> kLayers = {"platform", "core", "render", "sound", "app/model", "game", "app/ui"};

// Gives the layer's index in kLayers, so a smaller number means a lower layer. The added slash
// makes the match end at a whole folder name: "core/file/stream.h" gives 1, while
// "testkit/wav_writer.h" gives no value.
std::optional<std::size_t> LayerOf(const std::string& path)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (path.rfind(kLayers[i] + "/", 0) == 0)
            found = i;
    return found;
}

struct SourceFile {
    std::string path;                   // from the root, "/"-separated
    std::vector<std::string> projectIncludes;
    std::vector<std::string> qtIncludes;
};

std::vector<SourceFile> ReadSources(const std::vector<std::string>& tops)
{
    // Group 1 is the opening delimiter and group 2 the name between the delimiters. A line
    // starting with // does not match, because only blanks may stand before the #.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<SourceFile> files;
    for (const std::string& top : tops) {
        // A listed folder that does not exist is skipped, since the directory iterator would throw
        // on it.
        if (!fs::exists(kRoot / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            SourceFile file{fs::relative(entry.path(), kRoot).generic_string(), {}, {}};
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include))
                    continue;
                const std::string target = m[2];
                // A quoted name counts as the project's own only if it exists from the root; other
                // quoted names are dropped. An angle-bracket name counts as Qt when a capital
                // follows the Q, as in <QWidget>.
                if (m[1] == "\"" && fs::exists(kRoot / target))
                    file.projectIncludes.push_back(target);
                else if (m[1] == "<" && target.size() > 1 && target[0] == 'Q' && std::isupper(target[1]))
                    file.qtIncludes.push_back(target);
            }
            files.push_back(std::move(file));
        }
    }
    // Directory iteration has no fixed order; sorting keeps the order of failures the same from
    // run to run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// Cutting at the last dot gives a header and its source one name: "core/file/stream.h" and
// "core/file/stream.cpp" both become "core/file/stream".
std::string ModuleOf(const std::string& path) { return path.substr(0, path.rfind('.')); }
std::string FolderOf(const std::string& module) { return module.substr(0, module.rfind('/')); }

const std::vector<SourceFile>& LayerSources()
{
    static const std::vector<SourceFile> files = ReadSources(kLayers);
    return files;
}

TEST(IncludeRules, ALayerIncludesOnlyItselfAndTheLayersBelow)
{
    for (const SourceFile& file : LayerSources()) {
        const auto layer = LayerOf(file.path);
        ASSERT_TRUE(layer) << file.path;
        for (const std::string& target : file.projectIncludes) {
            const auto targetLayer = LayerOf(target);
            // The first half guards the dereference and also fails an include that lies in no
            // layer. A file in "core" (1) may include "platform" (0) but not "render" (2).
            EXPECT_TRUE(targetLayer && *targetLayer <= *layer) << file.path << " includes " << target;
        }
    }
}

TEST(IncludeRules, OnlyTheWindowIncludesQt)
{
    // "app/ui" is left out because Qt is allowed there. The message may call front() because gtest
    // evaluates it only when the list is not empty.
    for (const SourceFile& file : ReadSources({"platform", "core", "render", "sound", "app/model", "game", "testkit"}))
        EXPECT_TRUE(file.qtIncludes.empty()) << file.path << " includes <" << file.qtIncludes.front() << ">";
}

// Strongly connected groups of the module graph with more than one module.
std::vector<std::vector<std::string>> ModuleCycles(const std::map<std::string, std::set<std::string>>& graph)
{
    // Tarjan's algorithm: index numbers modules in order of first visit, and low holds the
    // smallest index a module is known to reach among those still on the stack.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> cycles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        // A module that includes no other has no key in the graph, so it is looked up and not
        // assumed.
        if (auto it = graph.find(v); it != graph.end())
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    // A module already off the stack belongs to a finished group and must not
                    // lower v's number, or separate groups would run together.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        // A smaller low means v reaches an earlier module; it stays on the stack until that one
        // closes the group. With a and b including each other, a is 0 and b is 1, b's low drops to
        // 0, and a then pops both.
        if (low[v] != index[v])
            return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1)
            cycles.push_back(std::move(group));
    };
    for (const auto& [v, targets] : graph)
        if (!index.count(v))
            visit(v);
    return cycles;
}

TEST(IncludeRules, ModulesOfDifferentFoldersAndOfTheWindowNeverDependOnEachOther)
{
    std::map<std::string, std::set<std::string>> graph;
    // Header and source share one node, so a.cpp including b.h and b.cpp including a.h make a
    // cycle even when neither header includes the other.
    for (const SourceFile& file : ReadSources({"platform", "core", "render", "sound", "app", "game", "testkit"}))
        for (const std::string& target : file.projectIncludes)
            if (ModuleOf(target) != ModuleOf(file.path))
                graph[ModuleOf(file.path)].insert(ModuleOf(target));
    for (const auto& group : ModuleCycles(graph)) {
        const bool oneFolder = std::all_of(group.begin(), group.end(),
                                           [&](const auto& m) { return FolderOf(m) == FolderOf(group.front()); });
        // Matching the start of the folder takes in the subfolders of app/ui. There a cycle fails
        // even inside one folder; elsewhere a cycle within one folder is allowed.
        const bool window = FolderOf(group.front()).rfind("app/ui", 0) == 0;
        std::ostringstream names;
        for (const std::string& m : group)
            names << ' ' << m;
        EXPECT_TRUE(oneFolder && !window) << "these modules depend on each other:" << names.str();
    }
}

}  // namespace
