// A behaviour's reference that names an object of another class stops the
// engine's call into that behaviour, wherever the engine makes it
// (activation, deactivation, the scene's events, a delayed call, a video's
// stop handler): one "ERROR: " line names the behaviour and the reference,
// the behaviours after it go on and the node loads on.

#include <gtest/gtest.h>

#include "core/clock/clock.h"
#include "render/frame/drawable.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

enum class Where : std::uint32_t { Activate, Deactivate, Start, Stop, Tick, DelayedCall, VideoStop };

// Uses its "m_target" as a drawable in the call "m_where" names; `reached`
// counts the calls that went past the cast.
class CastProbe final : public TVAIObject {
public:
    explicit CastProbe(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

    void BindMembers() override
    {
        BindRef(m_target, "m_target");
        m_where = static_cast<Where>(MemberOr<std::uint32_t>("m_where", 0));
        BindRef(m_video, "m_video");
    }
    void Activate() override
    {
        // Found while its node is current; later calls use what was found.
        m_target->Resolve();
        SubscribeStart();
        SubscribeStop();
        SubscribeTick();
        m_context.clock.AddDelayedCall<&CastProbe::OnDelayedCall>(0.01, *this);
        VideoWaitSignalStop(m_video->Resolve(), TVNotifyEvent::Bind<&CastProbe::OnVideoStopped>(this));
        Use(Where::Activate);
    }
    void Deactivate() override { Use(Where::Deactivate); }
    void Start() override { Use(Where::Start); }
    void Stop() override { Use(Where::Stop); }
    void Tick() override { Use(Where::Tick); }
    void OnDelayedCall() { Use(Where::DelayedCall); }
    void OnVideoStopped(TVBase*) { Use(Where::VideoStop); }

    static inline int reached = 0;
    static inline int stopped = 0;

private:
    void Use(Where where)
    {
        if (where != m_where)
            return;
        ++stopped;
        m_target->Get();
        ++reached;
    }

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVDrawableRef> m_target;
    std::unique_ptr<TVBaseRef> m_video;
    Where m_where = Where::Activate;
};

// Activates after the probe: the node's load goes on past the stopped call.
class Follower final : public TVAIObject {
public:
    explicit Follower(const TVBehaviourContext& context) : TVAIObject(context.scene) {}
    void Activate() override { ++activated; }
    static inline int activated = 0;
};

struct CastCase {
    const char* name;
    Where where;
};

const CastCase kCases[] = {
    {"activation", Where::Activate}, {"deactivation", Where::Deactivate}, {"node loaded", Where::Start},
    {"node leaving", Where::Stop},   {"frame", Where::Tick},              {"delayed call", Where::DelayedCall},
    {"video stop", Where::VideoStop},
};

TEST(InvalidCastTest, StopsOnlyTheCallThatMetItAndTheNodeLoadsOn)
{
    for (const CastCase& c : kCases) {
        SCOPED_TRACE(c.name);
        gametest::BehaviourTestBed bed;
        bed.Offer<CastProbe>("cast_probe");
        bed.Offer<Follower>("follower");
        CastProbe::reached = CastProbe::stopped = Follower::activated = 0;
        gametest::NodeRecipe node;
        node.Objects([](gametest::NodeBuilder& b) {
                b.Stranger("stranger");
                b.Video("clip", 2, 50).Play();
            })
            .Behaviour("cast_probe",
                       testkit::MemberLines()
                           .String("m_target", "w1_z01_n010.stranger")
                           .String("m_video", "w1_z01_n010.clip")
                           .Integer("m_where", "u32", static_cast<std::int64_t>(c.where)))
            .Behaviour("follower");
        bed.Load({1, 1, 10}, node);
        bed.Frames(10);
        bed.Load({1, 1, 20});

        EXPECT_GE(CastProbe::stopped, 1);
        EXPECT_EQ(CastProbe::reached, 0);
        EXPECT_EQ(Follower::activated, 1);
        EXPECT_EQ(bed.CurrentNode(), (TVNodeLocation{1, 1, 20}));
        const std::string log = bed.LogSinceStart();
        EXPECT_NE(log.find("ERROR: \"cast_probe\": Invalid class typecast: \"w1_z01_n010.stranger\""),
                  std::string::npos)
            << log;
    }
}

}  // namespace
}  // namespace vt
