// Parses the input as a brace text document and walks the tree it gives,
// reading every value through its getters.
#include <functional>

#include "core/file/dsc_document.h"
#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "testkit/dsc_writer.h"

namespace {

// Recurses once per nested block, so the input's brace depth sets the call depth. Lookup results
// are dropped: with duplicate names, the node found need not be the one being visited.
void Walk(const vt::TVDscBlock& block)
{
    for (const auto& child : block.Children()) {
        if (const auto* inner = dynamic_cast<const vt::TVDscBlock*>(child.get())) {
            Walk(*inner);
            (void)block.FindBlock(inner->Name());
        } else if (const auto* entry = dynamic_cast<const vt::TVDscEntry*>(child.get())) {
            (void)block.FindEntry(entry->Name());
            // The bound is inclusive, so one index past the last value is asked for too: an entry
            // with two values gets 0, 1 and 2, and one with none still gets 0.
            for (std::size_t i = 0; i <= entry->ValueCount(); ++i) {
                const vt::TVValue* v = vt::GetDscValue(entry, static_cast<std::int64_t>(i));
                (void)vt::GetStringValue(v);
                (void)vt::GetS32Value(v);
                (void)vt::GetF32Value(v);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.dsc");
    vt::TVDscDocument doc;
    // The declared size may lie: ask for one byte more than there is, then all.
    if (doc.LoadFromStream(s, size + 1))
        std::abort();
    // Uses the same stream and document as the refused call above, so it starts from whatever
    // state that call left.
    if (doc.LoadFromStream(s, size))
        Walk(doc.Root());
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    DscBlock root;
    root.children.push_back(DscEntry{"version", {std::int32_t{3}}});
    root.children.push_back(DscBlock{
        "cube_mapping",
        {DscEntry{"front_slicing", {std::int32_t{4}, std::int32_t{4}}},
         DscEntry{"name", {DscQuoted{"a, b"}, 2.5f, std::int32_t{-3}, true, DscWord{"w1_z03"}}},
         DscBlock{"inner", {DscEntry{"flag", {}}}}}});
    // The tail is added by hand after the writer's text: a comment, CRLF line ends and a word with
    // two points.
    const std::string text = WriteDscDocument(root) + "; comment\r\nx (1.2.3) ; trailing\r\n";
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    return {std::vector<std::byte>(bytes, bytes + text.size())};
}
