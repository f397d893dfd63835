/*
 * Checks the OS layer's thread and priority calls against real threads. A thread body gets a
 * pointer to a record on the test's stack, stores what it observes there, and the test reads it
 * back once the thread has ended or reported its run. The record must therefore outlive the
 * thread. An event in the record can hold the thread back while the test checks a time-out or
 * changes the priority.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/os/os.h"
#include "common/os/os_priority.h"

namespace {

struct Work {
  std::atomic<int> runs{0};
  void* seen_argument = nullptr;
  size_t stack_size = 0;
  OsHandle release = nullptr;  // the thread waits for it when set
};

void RunWork(void* argument) {
  Work* work = static_cast<Work*>(argument);
  work->seen_argument = argument;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &work->stack_size);
    pthread_attr_destroy(&attributes);
  }
  if (work->release) OsWaitEvent(work->release, 10000);
  // Raised last, so a test that sees 1 here can rely on the fields written above.
  ++work->runs;
}

TEST(OsThreads, RunTheFunctionWithItsArgumentAndStayWaitable) {
  Work work;
  OsHandle thread = OsStartThread(RunWork, 0, &work, 0);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(OsWaitObject(thread, 10000));
  EXPECT_EQ(work.runs.load(), 1);
  EXPECT_EQ(work.seen_argument, &work);
  EXPECT_TRUE(OsWaitObject(thread, 0)) << "an ended thread stays signalled while its handle is open";
  EXPECT_TRUE(OsCloseHandle(thread));
  EXPECT_FALSE(OsWaitObject(thread, 0));
}

TEST(OsThreads, WaitTimesOutWhileTheThreadRuns) {
  Work work;
  work.release = OsCreateEvent(1, 0);
  OsHandle thread = OsStartThread(RunWork, 0, &work, 0);
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(OsWaitEvent(thread, 50));
  OsSetEvent(work.release);
  EXPECT_TRUE(OsWaitEvent(thread, 10000));
  OsCloseHandle(thread);
  OsCloseEvent(work.release);
}

TEST(OsThreads, ReturningNormallyClosesTheHandleAtTheEnd) {
  Work work;
  OsHandle thread = OsStartThread(RunWork, 0, &work, 1);
  ASSERT_NE(thread, nullptr);
  // Both polling loops share this limit. The second loop is needed because runs turns 1 inside
  // RunWork, before the thread has ended and its handle is closed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (work.runs.load() == 0 && std::chrono::steady_clock::now() < deadline) OsSleep(5);
  ASSERT_EQ(work.runs.load(), 1);
  // Once the thread is gone its handle is no longer open.
  while (OsWaitObject(thread, 0) && std::chrono::steady_clock::now() < deadline) OsSleep(5);
  EXPECT_FALSE(OsWaitObject(thread, 0));
  EXPECT_FALSE(OsCloseHandle(thread)) << "the thread closed it itself";
}

TEST(OsThreads, StackSizeIsTheRequestedOne) {
  Work work;
  OsHandle thread = OsStartThread(RunWork, 1 << 20, &work, 0);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(OsWaitObject(thread, 10000));
  // The bounds accept 1 MiB up to just under 2 MiB, so a default stack of 2 MiB or more used in
  // place of the request is caught.
  EXPECT_GE(work.stack_size, static_cast<size_t>(1 << 20));
  EXPECT_LT(work.stack_size, static_cast<size_t>(2 << 20));
  OsCloseHandle(thread);
}

TEST(OsThreads, NoFunctionStartsNothing) { EXPECT_EQ(OsStartThread(nullptr, 0, nullptr, 0), nullptr); }

struct PriorityCase {
  int level;
  int system_priority;
};

void PrintTo(const PriorityCase& c, std::ostream* os) { *os << "level " << c.level; }

class PriorityLevels : public testing::TestWithParam<PriorityCase> {};

TEST_P(PriorityLevels, MapToTheSystemPriority) {
  EXPECT_EQ(OsSystemPriorityOfLevel(GetParam().level), GetParam().system_priority);
}

// Levels 0 to 6 are the defined ones; a level outside them, such as 7, 65535 or -1, gives 0, the
// same as level 3.
INSTANTIATE_TEST_SUITE_P(Levels, PriorityLevels,
                         testing::Values(PriorityCase{0, -15}, PriorityCase{1, -2}, PriorityCase{2, -1},
                                         PriorityCase{3, 0}, PriorityCase{4, 1}, PriorityCase{5, 2},
                                         PriorityCase{6, 15}, PriorityCase{7, 0}, PriorityCase{65535, 0},
                                         PriorityCase{-1, 0}));

TEST(OsThreadPriority, NiceValuesKeepTheOrderOfThePriorities) {
  // One above the highest nice value, 19, so level 0 can pass; each further level must then give a
  // strictly lower nice value.
  int previous = 20;
  for (int level = 0; level <= 6; ++level) {
    const int nice = OsNiceOfSystemPriority(OsSystemPriorityOfLevel(level));
    EXPECT_LT(nice, previous) << "level " << level;
    EXPECT_GE(nice, -20);
    EXPECT_LE(nice, 19);
    previous = nice;
  }
  EXPECT_EQ(OsNiceOfSystemPriority(0), 0);
  EXPECT_EQ(OsNiceOfSystemPriority(7), 0);
}

struct NiceProbe {
  OsHandle release;
  // 99 lies outside the nice range of -20 to 19, so a value never stored cannot pass for a
  // measured one.
  std::atomic<int> nice{99};
  std::atomic<bool> measured{false};
};

void ReportNice(void* argument) {
  NiceProbe* probe = static_cast<NiceProbe*>(argument);
  OsWaitEvent(probe->release, 10000);
  errno = 0;
  probe->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  probe->measured = true;
}

TEST(OsThreadPriority, LowersAStartedThread) {
  NiceProbe probe;
  probe.release = OsCreateEvent(1, 0);
  OsHandle thread = OsStartThread(ReportNice, 0, &probe, 0);
  ASSERT_NE(thread, nullptr);
  // Set while ReportNice waits for the event, so the thread measures itself after the change.
  // Level 1 means priority -2, a lowering, which needs no privilege.
  EXPECT_TRUE(OsSetThreadPriority(thread, 1));
  OsSetEvent(probe.release);
  ASSERT_TRUE(OsWaitObject(thread, 10000));
  EXPECT_EQ(probe.nice.load(), OsNiceOfSystemPriority(-2));
  EXPECT_FALSE(OsSetThreadPriority(thread, 3)) << "the thread has ended";
  OsCloseHandle(thread);
  OsCloseEvent(probe.release);
}

TEST(OsThreadPriority, CallingThreadAndBadHandles) {
  // A null handle means the calling thread, so a separate thread keeps the lowered priority off
  // the test runner. Level 2 maps to -1, which is nice 5.
  std::thread([] {
    EXPECT_TRUE(OsSetThreadPriority(nullptr, 2));
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 5);
  }).join();
  OsHandle event = OsCreateEvent(1, 0);
  EXPECT_FALSE(OsSetThreadPriority(event, 3)) << "an event is no thread";
  OsCloseEvent(event);
}

}  // namespace
