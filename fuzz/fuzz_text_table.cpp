// Reads the input as a text table record, then looks texts up in it.
#include "core/file/stream.h"
#include "core/object/event.h"
#include "fuzz/fuzz_target.h"
#include "render/widget/text_table.h"
#include "testkit/text_table_writer.h"

namespace {

// Volatile, so the result must be stored and the lookups cannot be optimised away.
volatile std::size_t g_found = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.texts");
    vt::TVEventRegistry events;
    vt::TVTextTable table(events);
    // An error ends the reading but not the run: the lookups below work on whatever the table
    // holds by then.
    try {
        table.LoadFromStream(stream);
    } catch (const vt::TVStreamError&) {
    }
    std::size_t found = 0;
    // Looks each entry up again by its group's name and its own. A null answer is simply not
    // counted.
    for (std::size_t g = 0; g < table.GetChildCount(); ++g)
        for (std::size_t e = 0; e < table.GetChild(g)->GetChildCount(); ++e)
            if (const std::u16string* text =
                    table.FindText(table.GetChild(g)->Name(), table.GetChild(g)->GetChild(e)->Name()))
                found += text->size();
    g_found = found + (table.FindText("menu", "title") != nullptr ? 1 : 0);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using vt::testkit::TextTableGroup;
    // Covers a 101-character name and a group without entries, for which the inner loop never
    // runs.
    const std::vector<TextTableGroup> groups = {
        {"menu", {{"title", u"Vidi IV"}, {std::string(101, 'k'), u"long"}, {"quit", u"Quitter"}}, {}},
        {"empty", {}, {}},
    };
    return {vt::testkit::TextTableRecord("texts", groups)};
}
