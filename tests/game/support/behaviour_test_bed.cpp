#include "tests/game/support/behaviour_test_bed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/viewer_engine.h"

namespace vt::gametest {

BehaviourTestBed::BehaviourTestBed()
{
    random.Seed(kSeed);
    OfferGameBehaviours(catalog, context);
}

std::unique_ptr<TVAIObject> BehaviourTestBed::Make(std::string_view key, const testkit::MemberLines& lines)
{
    const TVBehaviourFactory* factory = catalog.Behaviour(key);
    EXPECT_NE(factory, nullptr) << "no behaviour offered under " << key;
    if (factory == nullptr)
        return nullptr;
    std::unique_ptr<TVAIObject> behaviour = (*factory)(registry);
    behaviour->Create(key);
    behaviour->LoadMemberText(lines.Text());
    behaviour->BindMembersAndRelease();
    return behaviour;
}

void BehaviourTestBed::Step(double seconds)
{
    m_now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
    clock.Tick();
}

}  // namespace vt::gametest
