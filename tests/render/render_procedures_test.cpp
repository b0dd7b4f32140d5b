// The renderer's rows of the script command table: the 3-D rule over the
// classes they take, and nil or another class for every object they take.
#include "render/render_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/scene.h"
#include "core/script/script_engine.h"

namespace vt {
namespace {

TEST(RenderProcedures, RowsOverDrawablesLightsetsAndClipGroupsNeedTheDeviceAndTakeNilAndOtherClasses)
{
    TVEventRegistry events;
    TVScene scene(events);
    scene.SetCurrentNodeName("w1_z01_n010");
    auto plain = std::make_unique<TVBase>(events);
    plain->SetName("plain");
    scene.AddObject(std::move(plain), TVSceneList::Node);
    const std::vector<TVCommandRow> rows = RenderCommandRows(scene, nullptr);

    // Every row but the cube nodes' is over a class of the 3-D tables.
    for (const TVCommandRow& row : rows)
        EXPECT_EQ(row.threeDOnly, row.name != "LayerSetState") << row.name;
    TVScriptEngine flat;
    EXPECT_EQ(RegisterCommandRows(flat, rows, /*threeD=*/false), 1u);
    EXPECT_FALSE(flat.RunScriptChunk("GeometrySetVisibility('w1_z01_n010.plain', 0)"));

    TVScriptEngine engine;
    engine.SetObjectResolver([&](std::string_view path) { return scene.ResolvePath(path); });
    EXPECT_EQ(RegisterCommandRows(engine, rows, /*threeD=*/true), rows.size());
    std::vector<double> results;
    engine.RegisterCommand("Result", [&](TVScriptCall& call) {
        for (int i = 1; i <= call.ArgumentCount(); ++i)
            results.push_back(call.Number(i));
    });
    for (const TVCommandRow& row : rows) {
        if (row.name == "LayerSetState")
            continue;
        for (const char* path : {"'NULL.x'", "'w1_z01_n010.plain'", "nil"}) {
            std::string call = row.name + "(" + path;
            for (std::size_t i = 1; i < row.args.size(); ++i)
                call += ", 1";
            call += ")";
            results.clear();
            EXPECT_TRUE(engine.RunScriptChunk("Result(" + call + ")")) << call << ": " << engine.LastError();
            // Nil gives zeros, and the identity for a world matrix.
            std::vector<double> expected(results.size(), 0.0);
            if (row.name == "GetDrawableWorldMatrix")
                for (std::size_t d = 0; d < 4; ++d)
                    expected.at(d * 5) = 1.0;
            EXPECT_EQ(results, expected) << call;
        }
    }
    scene.ClearAll();
}

}  // namespace
}  // namespace vt
