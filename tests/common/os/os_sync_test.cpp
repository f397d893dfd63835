// Events, waits with time-outs and critical sections.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/os/os.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds, so 119.9 counts as 119 and a wait that ends slightly early
// fails a check for 120.
long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// A manual-reset event stays set through successful waits; an auto-reset event is cleared by the
// first one, hence {1, 0, 0} for the same initial state.
struct EventCase {
  const char* name;
  int manual_reset;
  int initial_state;
  std::vector<int> waits;  // results of successive waits of 0 ms
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EventStates : public testing::TestWithParam<EventCase> {};

TEST_P(EventStates, SuccessiveWaitsSeeTheResetRule) {
  OsHandle event = OsCreateEvent(GetParam().manual_reset, GetParam().initial_state);
  ASSERT_NE(event, nullptr);
  for (size_t i = 0; i < GetParam().waits.size(); ++i) {
    // A wait of 0 ms returns at once with the current state. On an auto-reset event it also uses
    // up the signal, so the order of the waits matters.
    EXPECT_EQ(OsWaitEvent(event, 0) != 0, GetParam().waits[i] != 0) << "wait " << i;
  }
  EXPECT_TRUE(OsCloseEvent(event));
}

INSTANTIATE_TEST_SUITE_P(Events, EventStates,
                         testing::Values(EventCase{"ManualSetStaysSet", 1, 1, {1, 1, 1}},
                                         EventCase{"AutoSetReleasesOneWait", 0, 1, {1, 0, 0}},
                                         EventCase{"ManualUnset", 1, 0, {0, 0}},
                                         EventCase{"AutoUnset", 0, 0, {0, 0}}),
                         [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST(OsEvents, SetAndResetChangeTheState) {
  OsHandle manual = OsCreateEvent(1, 0);
  EXPECT_TRUE(OsSetEvent(manual));
  EXPECT_TRUE(OsWaitEvent(manual, 0));
  EXPECT_TRUE(OsResetEvent(manual));
  EXPECT_FALSE(OsWaitEvent(manual, 0));
  OsCloseEvent(manual);

  OsHandle automatic = OsCreateEvent(0, 0);
  EXPECT_TRUE(OsSetEvent(automatic));
  EXPECT_TRUE(OsSetEvent(automatic)) << "setting a set event keeps one signal";
  // OsWaitObject consumes the signal just as OsWaitEvent does. Two sets without a wait between
  // them leave one signal, so the second wait fails.
  EXPECT_TRUE(OsWaitObject(automatic, 0));
  EXPECT_FALSE(OsWaitObject(automatic, 0));
  OsCloseEvent(automatic);
}

TEST(OsWaits, TimeOutReturnsFalseAfterTheTimeOut) {
  OsHandle event = OsCreateEvent(1, 0);
  const auto start = Clock::now();
  EXPECT_FALSE(OsWaitEvent(event, 120));
  EXPECT_GE(ElapsedMs(start), 120);
  const auto again = Clock::now();
  EXPECT_FALSE(OsWaitObject(event, 60));
  EXPECT_GE(ElapsedMs(again), 60);
  OsCloseEvent(event);
}

TEST(OsWaits, SetFromAnotherThreadEndsTheWaitEarly) {
  OsHandle event = OsCreateEvent(0, 0);
  std::thread setter([event] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    OsSetEvent(event);
  });
  const auto start = Clock::now();
  // The limit of 10 seconds is far above the 5 allowed below, so a wait that misses the signal
  // cannot pass as a slow one.
  EXPECT_TRUE(OsWaitEvent(event, 10000));
  EXPECT_LT(ElapsedMs(start), 5000);
  setter.join();
  OsCloseEvent(event);
}

TEST(OsWaits, WithoutLimitWaitsUntilSet) {
  // Not just -1 but other negative time-outs too mean no limit.
  for (int32_t forever : {-1, -5}) {
    OsHandle event = OsCreateEvent(1, 0);
    std::thread setter([event] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      OsSetEvent(event);
    });
    EXPECT_TRUE(OsWaitObject(event, forever));
    // Joined before the close, so the setter is done with the handle by then.
    setter.join();
    OsCloseEvent(event);
  }
  OsHandle event = OsCreateEvent(1, 0);
  std::thread setter([event] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    OsSetEvent(event);
  });
  EXPECT_TRUE(OsWaitEvent(event, OS_INFINITE));
  setter.join();
  OsCloseEvent(event);
}

TEST(OsWaits, AutoResetEventReleasesOneWaiterPerSet) {
  OsHandle event = OsCreateEvent(0, 0);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      // The 3 seconds outlast the pauses before the second set, about 1.2 seconds at most, so the
      // remaining waiters are still waiting when it comes.
      if (OsWaitEvent(event, 3000)) ++released;
    });
  }
  // Gives the threads time to start waiting. A late one does no harm, since the event stays set
  // until one waiter takes the signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  OsSetEvent(event);
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (released.load() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time for a wrong second release
  EXPECT_EQ(released.load(), 1);
  OsSetEvent(event);
  // Two sets release two of the three waiters. The third ends by its own time-out, so the joins
  // can take until then.
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(released.load(), 2);
  OsCloseEvent(event);
}

TEST(OsWaits, ManualResetEventReleasesEveryWaiter) {
  OsHandle event = OsCreateEvent(1, 0);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      if (OsWaitEvent(event, 5000)) ++released;
    });
  }
  // A thread that starts its wait after the set is released too, because nothing resets the event.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OsSetEvent(event);
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(released.load(), 4);
  OsCloseEvent(event);
}

TEST(OsHandles, ClosedOrForeignHandlesFailWithoutHarm) {
  // Created set, so a wait would succeed at once if the closed handle still counted as open.
  OsHandle event = OsCreateEvent(1, 1);
  ASSERT_TRUE(OsCloseHandle(event));
  EXPECT_FALSE(OsCloseHandle(event));
  EXPECT_FALSE(OsWaitEvent(event, 0));
  EXPECT_FALSE(OsSetEvent(event));
  EXPECT_FALSE(OsResetEvent(event));
  // A valid address that no create call returned: the handle has to be recognised as foreign, not
  // merely tested for null.
  int not_a_handle = 0;
  EXPECT_FALSE(OsWaitObject(reinterpret_cast<OsHandle>(&not_a_handle), 0));
  EXPECT_FALSE(OsWaitObject(nullptr, 0));
  EXPECT_FALSE(OsCloseEvent(nullptr));
}

TEST(OsHandles, CloseDuringAWaitLetsTheWaitEndByItsTimeOut) {
  OsHandle event = OsCreateEvent(1, 0);
  std::thread closer([event] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    OsCloseEvent(event);
  });
  // Closing does not signal the event: the waiter gets false, as from a plain time-out. The event
  // must therefore outlive the close for as long as a thread waits on it.
  EXPECT_FALSE(OsWaitEvent(event, 200));
  closer.join();
}

TEST(OsCriticalSections, AreRecursiveAndExcludeOtherThreads) {
  OsCriticalSection section = OsNewCriticalSection();
  ASSERT_NE(section, nullptr);
  OsEnterCriticalSection(section);
  OsEnterCriticalSection(section);  // the owner enters again without blocking
  std::atomic<bool> other_entered{false};
  std::thread other([&] {
    OsEnterCriticalSection(section);
    other_entered = true;
    OsLeaveCriticalSection(section);
  });
  // Time for the other thread to reach the section and block; without it the check below could
  // pass merely because that thread had not started.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OsLeaveCriticalSection(section);
  EXPECT_FALSE(other_entered.load()) << "still held once";
  // The second leave matches the second enter and lets the other thread in. It must come before
  // the join, which would otherwise wait forever.
  OsLeaveCriticalSection(section);
  other.join();
  EXPECT_TRUE(other_entered.load());
  OsDeleteCriticalSection(section);
  OsDeleteCriticalSection(nullptr);
}

TEST(OsCriticalSections, SerialiseUpdatesFromManyThreads) {
  OsCriticalSection section = OsNewCriticalSection();
  // A plain long, so the section alone keeps concurrent increments from being lost: 8 threads with
  // 10000 each must give exactly 80000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        OsEnterCriticalSection(section);
        ++counter;
        OsLeaveCriticalSection(section);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 80000);
  OsDeleteCriticalSection(section);
}

TEST(OsPumpMessages, WaitsTheWholeTimeOutAndSaysSo) {
  const auto start = Clock::now();
  // With nothing to end it early the call lasts its full 80 ms, and it reports this through its
  // own result value instead of the true or false of the event waits.
  EXPECT_EQ(OsPumpMessages(80), OS_WAIT_TIMEOUT);
  EXPECT_GE(ElapsedMs(start), 80);
  const auto sleep = Clock::now();
  OsSleep(40);
  EXPECT_GE(ElapsedMs(sleep), 40);
}

}  // namespace
