/*
 * Feeds hand-built records to a state variable's stream loader and checks the name, the value cell
 * and how far the stream was read. Record writes the fields in the order the loader expects and
 * leaves the value bytes to a callback, so a test can pair a type code with the bytes it likes.
 * One variable is loaded again and again within a test, so each load also has to replace, or on
 * failure keep, what the former one left.
 */
#include "core/object/state_variable.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

// The order is fixed: one skipped word, the name in scrambled form, the type code, then whatever
// `value` writes.
std::vector<std::byte> Record(std::string_view name, std::uint32_t code,
                              const std::function<void(TVStreamWriter&)>& value)
{
    TVStreamWriter w;
    w.WriteU32(0xAABBCCDD);  // the skipped word
    WriteCryptedString(w, name);
    w.WriteU32(code);
    value(w);
    return w.Take();
}

class StateVariableTest : public ::testing::Test {
protected:
    TVEventRegistry registry;
    TVStateVariable variable{registry};
};

TEST_F(StateVariableTest, ReadsNameTypeCodeAndValue)
{
    struct Case {
        std::uint32_t code;
        std::function<void(TVStreamWriter&)> write;
        std::function<void(const TVValue&)> check;
    };
    // Code 3 is written as 0xFFFFFFFF and read through the signed getter, which gives -1 from the
    // same 32 bits.
    const std::vector<Case> cases = {
        {1, [](TVStreamWriter& w) { w.WriteU8(200); }, [](const TVValue& v) { EXPECT_EQ(v.GetU8(), 200); }},
        {6, [](TVStreamWriter& w) { w.WriteS32(-7); }, [](const TVValue& v) { EXPECT_EQ(v.GetS32(), -7); }},
        {3, [](TVStreamWriter& w) { w.WriteU32(0xFFFFFFFF); },
         [](const TVValue& v) { EXPECT_EQ(v.GetS32(), -1); }},
        {7, [](TVStreamWriter& w) { w.WriteF32(0.5f); }, [](const TVValue& v) { EXPECT_EQ(v.GetF32(), 0.5f); }},
        {9, [](TVStreamWriter& w) { w.WriteU8(1); }, [](const TVValue& v) { EXPECT_TRUE(v.GetBool()); }},
        {11,
         [](TVStreamWriter& w) {
             w.WriteF32(1);
             w.WriteF32(2);
             w.WriteF32(3);
         },
         [](const TVValue& v) { EXPECT_EQ(v.GetVector3(), (Vector3{1, 2, 3})); }},
        // A name string is read in the plain form, not the scrambled one.
        {13, [](TVStreamWriter& w) { WriteString(w, "vorer"); },
         [](const TVValue& v) {
             EXPECT_EQ(v.Kind(), TVValueKind::Name);
             EXPECT_EQ(v.GetString(), "vorer");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TVStream s = TVStream::FromBytes(Record("bridge_at200", c.code, c.write), "state.bin");
        variable.LoadFromStream(s);
        // The loader must use up the value exactly; a wrong width for a code would leave bytes
        // over or run past the end.
        EXPECT_TRUE(s.AtEnd());
        EXPECT_EQ(variable.Name(), "bridge_at200");
        // An assertion that ends the test, since the check below dereferences the pointer.
        ASSERT_NE(variable.Value(), nullptr);
        c.check(*variable.Value());
    }
}

TEST_F(StateVariableTest, UnknownTypeCodeLeavesNoCellAndWarns)
{
    testkit::TempDir dir;
    ASSERT_TRUE(TVLog::Open(dir.Path()));
    // The log level is shared by the whole process, so the old one is kept and put back after the
    // loop.
    const std::uint8_t level = TVLog::Level();
    TVLog::SetLevel(3);
    for (std::uint32_t code : {0u, 8u, 12u, 14u, 1000u}) {
        // Puts a cell with 5 in place before each load, so the null below proves that an unknown
        // code drops the old value.
        variable.CreateValue(TVValueKind::S32).SetS32(5);
        TVStream s = TVStream::FromBytes(Record("lamp", code, [](TVStreamWriter& w) { w.WriteU32(1); }), "state.bin");
        variable.LoadFromStream(s);
        EXPECT_EQ(variable.Value(), nullptr) << code;
        // Reading a variable without a cell gives 0.
        EXPECT_EQ(variable.GetS32(), 0);
        EXPECT_EQ(s.Remaining(), 4u);  // the record stops after the code
    }
    TVLog::SetLevel(level);
    // The path is taken while the log is open, and the log is closed before its file is read back.
    const auto path = TVLog::FilePath();
    TVLog::Close();
    const std::string text = testkit::ReadFileText(path);
    EXPECT_NE(text.find("WARNING: State variable \"lamp\" has an unknown value type (12)"), std::string::npos)
        << text;
}

TEST_F(StateVariableTest, TruncatedRecordThrowsAndChangesNothing)
{
    const auto bytes = Record("clock_hour", 11, [](TVStreamWriter& w) {
        w.WriteF32(1);
        w.WriteF32(2);
        w.WriteF32(3);
    });
    // This name and value must survive all the failed loads, so the loader may not change the
    // variable until the whole record has been read.
    variable.SetName("before");
    variable.CreateValue(TVValueKind::U8).SetU8(9);
    // Tries each proper prefix, from no bytes to one byte short, so the cut falls inside every
    // field in turn.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        TVStream s = TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)}, "cut.bin");
        EXPECT_THROW(variable.LoadFromStream(s), TVStreamError) << cut;
        EXPECT_EQ(variable.Name(), "before");
        EXPECT_EQ(variable.GetS32(), 9);
    }
    // A name count far beyond the record.
    TVStreamWriter w;
    w.WriteU32(0);
    // The count promises about two billion characters and none follow. The error must be a
    // TVStreamError; a failed allocation would not pass.
    w.WriteU32(0x7FFFFFFF);
    TVStream huge = w.ToStream("huge.bin");
    EXPECT_THROW(variable.LoadFromStream(huge), TVStreamError);
}

}  // namespace
}  // namespace vt
