/*
 * Checks a queue that carries handler calls from any thread to the one that calls RunAll. Jobs are
 * event targets known to the queue's registry, and posting names a job, a method and a tag. RunAll
 * works through the first list and then the second, and the shared journal records the order in
 * which jobs ran. The last two tests post from other threads, during a run and in bulk.
 */
#include "core/clock/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace vt {
namespace {

// Counts its runs and can note them in a journal. The journal has no lock, so it relies on
// handlers running on the thread that calls RunAll; jobs for the threaded tests pass null.
class Job : public TVEventTarget {
public:
    Job(TVEventRegistry& registry, std::vector<std::string>* journal, std::string name)
        : TVEventTarget(&registry), m_journal(journal), m_name(std::move(name))
    {
    }
    void Run(std::uint32_t tag)
    {
        ++runs;
        if (m_journal)
            m_journal->push_back(m_name + ":" + std::to_string(tag));
        // Runs last, when the journal entry is already written, so an action that posts or
        // destroys other jobs can't disturb this record.
        if (action)
            action();
    }
    std::atomic<int> runs = 0;
    std::function<void()> action;

private:
    std::vector<std::string>* m_journal;
    std::string m_name;
};

class QueueTest : public ::testing::Test {
protected:
    std::unique_ptr<Job> Make(std::string name) { return std::make_unique<Job>(registry, &journal, std::move(name)); }

    TVEventRegistry registry;
    TVMainThreadQueue queue{registry};
    std::vector<std::string> journal;
};

TEST_F(QueueTest, RunsEachPostedHandlerOnceInOrder)
{
    auto a = Make("a");
    auto b = Make("b");
    queue.RunAll();  // nothing posted: nothing happens
    // Posted before the first-list jobs, yet b runs after a, since the list decides before the
    // order of posting does.
    queue.PostSecond<&Job::Run>(b.get(), 2);
    queue.PostFirst<&Job::Run>(a.get(), 1);
    queue.PostFirst<&Job::Run>(a.get(), 9);  // already waiting: once, first tag
    EXPECT_EQ(queue.PendingCount(), 2u);
    queue.RunAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:2"}));
    queue.RunAll();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(QueueTest, PostsMadeByHandlersRunNowOnTheSecondListAndNextTickOnTheFirst)
{
    auto a = Make("a");
    auto b = Make("b");
    auto again = Make("again");
    a->action = [&] {
        queue.PostSecond<&Job::Run>(b.get(), 2);
        queue.PostFirst<&Job::Run>(again.get(), 3);
    };
    queue.PostFirst<&Job::Run>(a.get(), 1);
    queue.RunAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:2"}));
    queue.RunAll();
    EXPECT_EQ(journal.back(), "again:3");
}

TEST_F(QueueTest, ObjectsThatDieBeforeOrDuringTheRunAreNotCalled)
{
    auto before = Make("before");
    auto killer = Make("killer");
    auto victim = Make("victim");
    // No tag is given, so the journal shows the default 0.
    queue.PostFirst<&Job::Run>(before.get());
    queue.PostFirst<&Job::Run>(killer.get());
    queue.PostFirst<&Job::Run>(victim.get());
    before.reset();
    killer->action = [&] { victim.reset(); };
    queue.RunAll();
    EXPECT_EQ(journal, std::vector<std::string>{"killer:0"});
}

TEST_F(QueueTest, PostingFromAnotherThreadNeverWaitsForRunningHandlers)
{
    auto worker = std::make_unique<Job>(registry, nullptr, "worker");
    auto main = Make("main");
    // Starts as a failure value, so the test can't pass if the handler doesn't run.
    std::future_status status = std::future_status::timeout;
    main->action = [&] {
        // While this handler runs on the main thread, another thread posts.
        auto posted = std::async(std::launch::async, [&] { queue.PostFirst<&Job::Run>(worker.get()); });
        status = posted.wait_for(std::chrono::seconds(10));
    };
    queue.PostFirst<&Job::Run>(main.get());
    queue.RunAll();
    EXPECT_EQ(status, std::future_status::ready);
    EXPECT_EQ(worker->runs, 0);  // posted during the run: kept for the next tick
    queue.RunAll();
    EXPECT_EQ(worker->runs, 1);
}

TEST_F(QueueTest, ConcurrentPostsAreNeitherLostNorDoubled)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::unique_ptr<Job>> jobs;
    for (int i = 0; i < kThreads * kPerThread; ++i)
        jobs.push_back(std::make_unique<Job>(registry, nullptr, "job"));
    std::atomic<int> finished = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread posts its own slice of 500 jobs: thread 2 at i = 3 takes job 1003.
                // No job is posted twice, so each must run exactly once.
                Job* job = jobs[static_cast<std::size_t>(t * kPerThread + i)].get();
                if (i % 2)
                    queue.PostFirst<&Job::Run>(job);
                else
                    queue.PostSecond<&Job::Run>(job);
            }
            ++finished;
        });
    }
    // Running while the threads still post makes the two overlap. Posts that arrive after the last
    // pass are picked up by the final RunAll, once the threads are joined.
    while (finished < kThreads)
        queue.RunAll();
    for (auto& p : posters)
        p.join();
    queue.RunAll();
    for (const auto& job : jobs)
        ASSERT_EQ(job->runs, 1);
}

}  // namespace
}  // namespace vt
