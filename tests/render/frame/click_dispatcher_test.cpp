// The view's click dispatcher: a click reaches the installed handler with its
// object unless blocked; a new handler replaces the old, none clears it; the
// handler goes with its object, so a click after the object died calls
// nothing; an invalid cast in the handler ends that click alone.
#include "render/frame/click_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "core/object/invalid_cast.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

class CloseUp : public TVBase {
public:
    explicit CloseUp(TVEventRegistry& events) : TVBase(events) {}
    void OnClick() { ++clicks; }
    int clicks = 0;
};

class ClickDispatcherTest : public ::testing::Test {
protected:
    TVEventRegistry events;
    TVClickDispatcher dispatcher{events};
};

TEST_F(ClickDispatcherTest, AClickReachesTheInstalledHandlerUnlessBlocked)
{
    CloseUp first(events);
    CloseUp second(events);
    EXPECT_FALSE(dispatcher.Dispatch());  // nothing installed

    dispatcher.SetClickHandler<&CloseUp::OnClick>(&first);
    EXPECT_TRUE(dispatcher.Dispatch());
    dispatcher.Block();
    EXPECT_FALSE(dispatcher.Dispatch());
    dispatcher.Unblock();
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_EQ(first.clicks, 2);

    dispatcher.SetClickHandler<&CloseUp::OnClick>(&second);
    dispatcher.Dispatch();
    EXPECT_EQ(first.clicks, 2);
    EXPECT_EQ(second.clicks, 1);

    // No handler or no object clears it.
    dispatcher.SetClickHandler(nullptr, &second);
    EXPECT_FALSE(dispatcher.HasClickHandler());
    dispatcher.SetClickHandler<&CloseUp::OnClick>(&second);
    dispatcher.SetClickHandler<&CloseUp::OnClick>(static_cast<CloseUp*>(nullptr));
    EXPECT_FALSE(dispatcher.Dispatch());
    EXPECT_EQ(second.clicks, 1);
}

TEST_F(ClickDispatcherTest, TheHandlerGoesWithItsObject)
{
    auto closeUp = std::make_unique<CloseUp>(events);
    dispatcher.SetClickHandler<&CloseUp::OnClick>(closeUp.get());
    closeUp.reset();  // freed without removing its handler, as an edition switch frees it
    EXPECT_FALSE(dispatcher.HasClickHandler());
    EXPECT_FALSE(dispatcher.Dispatch());

    // An object that was replaced may die without touching the dispatcher.
    CloseUp kept(events);
    auto replaced = std::make_unique<CloseUp>(events);
    dispatcher.SetClickHandler<&CloseUp::OnClick>(replaced.get());
    dispatcher.SetClickHandler<&CloseUp::OnClick>(&kept);
    replaced.reset();
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_EQ(kept.clicks, 1);
}

// A handler that frees its own object from the click.
class SelfFreeing : public TVBase {
public:
    SelfFreeing(TVEventRegistry& events, std::unique_ptr<SelfFreeing>& owner) : TVBase(events), m_owner(owner) {}
    void OnClick() { m_owner.reset(); }

private:
    std::unique_ptr<SelfFreeing>& m_owner;
};

TEST_F(ClickDispatcherTest, AHandlerMayFreeItsObject)
{
    std::unique_ptr<SelfFreeing> owner;
    owner = std::make_unique<SelfFreeing>(events, owner);
    dispatcher.SetClickHandler<&SelfFreeing::OnClick>(owner.get());
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(dispatcher.Dispatch());
}

// A handler whose reference names an object of another class.
class WrongClass : public TVBase {
public:
    explicit WrongClass(TVEventRegistry& events) : TVBase(events) {}
    void OnClick() { throw TVInvalidCastError("node.stranger", typeid(TVBase), typeid(WrongClass)); }
};

TEST_F(ClickDispatcherTest, AnInvalidCastEndsTheClickAloneAndIsLogged)
{
    testkit::LogCapture log;
    WrongClass closeUp(events);
    closeUp.SetName("close_up");
    dispatcher.SetClickHandler<&WrongClass::OnClick>(&closeUp);
    EXPECT_TRUE(dispatcher.Dispatch());
    EXPECT_TRUE(dispatcher.HasClickHandler());
    EXPECT_TRUE(log.ErrorLogged("node.stranger")) << log.Text();
}

}  // namespace
}  // namespace vt
