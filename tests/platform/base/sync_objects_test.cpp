// Named mutexes and events shared between processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/base/object_folder.h"
#include "tests/platform/base/forked.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class Mutexes : public RuntimeFolder {};

// A child that creates and owns the mutex name, says so, and lingers.
pid_t Holder(const char* name, const Signal& ready) {
  // The signal is raised only once the mutex is owned, so a parent that has awaited it knows the
  // mutex is taken. The child never returns or releases: it has to be killed, which is what leaves
  // the mutex abandoned.
  return Forked([name, &ready] {
    HANDLE mutex = CreateMutex(nullptr, TRUE, name);
    if (!mutex) return 1;
    ready.Raise();
    for (;;) pause();
  });
}

// How the next waiter waits: alone, or among other objects.
struct AbandonCase {
  const char* name;
  bool among_others;
};

void PrintTo(const AbandonCase& c, std::ostream* os) { *os << c.name; }

class AbandonedMutexes : public Mutexes, public testing::WithParamInterface<AbandonCase> {};

TEST_P(AbandonedMutexes, PassToTheNextWaiterWhenTheHoldingProcessIsKilled) {
  Signal ready;
  const pid_t holder = Holder("Global\\zentra.test.mutex", ready);
  ASSERT_TRUE(ready.Await());
  HANDLE mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, "Global\\zentra.test.mutex");
  ASSERT_NE(mutex, nullptr) << GetLastError();
  // This event is never set, so a wait on both objects can end only through the mutex. The mutex
  // stands at index 1, which is why WAIT_ABANDONED_0 + 1 is expected.
  HANDLE idle = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  const HANDLE both[] = {idle, mutex};

  EXPECT_EQ(WaitForSingleObject(mutex, 1), WAIT_TIMEOUT) << "a 1 ms probe while the child holds it";
  // The holder is killed before the endless wait begins, so the wait has to notice an owner that
  // is already gone.
  Killed(holder);
  const DWORD result = GetParam().among_others ? WaitForMultipleObjects(2, both, FALSE, INFINITE)
                                               : WaitForSingleObject(mutex, INFINITE);
  EXPECT_EQ(result, GetParam().among_others ? WAIT_ABANDONED_0 + 1 : WAIT_ABANDONED);
  // The waiter owns it now, once.
  EXPECT_TRUE(ReleaseMutex(mutex));
  // The abandoned wait gave exactly one level of ownership, so a second release must fail.
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  // Abandonment is reported once, to the waiter that took the mutex over; after its release the
  // next wait is an ordinary one.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "no longer abandoned";
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(idle);
  CloseHandle(mutex);
}

INSTANTIATE_TEST_SUITE_P(Waits, AbandonedMutexes,
                         testing::Values(AbandonCase{"Alone", false}, AbandonCase{"AmongOthers", true}),
                         [](const testing::TestParamInfo<AbandonCase>& info) { return info.param.name; });

// A child forked while one thread held the folder lock (as a test's probe
// or a service's worker may be) shares the lock's open file; the lock must
// still be free once the holder lets go, or every later open waits for ever.
TEST_F(Mutexes, TheFolderLockIsFreeAfterItsHolderLetsGoThoughAChildForkedMeanwhileLives) {
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kSession);
  ASSERT_NE(folder, nullptr);
  Signal done;
  pid_t child = -1;
  {
    zt_kernel::FolderLock lock(*folder);
    ASSERT_TRUE(lock.held());
    // Forked inside the lock's scope, so the child gets a copy of the lock's descriptor. A flock
    // belongs to the open file and not to the process, so closing the parent's descriptor would
    // not end it while the child's copy is open; it takes an explicit unlock.
    child = Forked([&done] { return done.Await() ? 0 : 1; });
  }
  // A fresh open has an open file of its own, so its flock competes with the earlier one even
  // within this process. LOCK_NB turns a lock still held into a failure instead of a hang.
  const int probe = openat(folder->fd(), ".lock", O_RDWR | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0) << "the forked child still holds the folder lock";
  // Ends the probe's own lock, which would otherwise stand in the way of the CreateMutex below.
  close(probe);
  HANDLE mutex = CreateMutex(nullptr, FALSE, "zentra.fork.probe");
  EXPECT_NE(mutex, nullptr);
  CloseHandle(mutex);
  // The child lives until this point, so the checks above ran while it still had its copy of the
  // descriptor.
  done.Raise();
  EXPECT_EQ(Reaped(child), 0);
}

// Children forked while another thread opens and closes named objects can
// open them too: no lock of the object tables stays taken in the child.
TEST_F(Mutexes, OpenInChildrenForkedWhileAnotherThreadOpensAndCloses) {
  std::atomic<bool> stop{false};
  std::thread churn([&stop] {
    while (!stop) {
      HANDLE mutex = CreateMutex(nullptr, FALSE, "zentra.fork.churn");
      CloseHandle(mutex);
    }
  });
  int stuck = 0;
  // Whether a fork falls into the moment a lock is held is chance, hence a hundred tries; the
  // first child that fails ends the loop, so a fault costs one alarm and not a hundred.
  for (int i = 0; i < 100 && stuck == 0; ++i) {
    const pid_t child = Forked([] {
      alarm(10);  // a child caught on a lock ends as killed, not as a hang
      // Only the forking thread exists in the child. A lock the churning thread held at that
      // moment would be copied as taken, with nobody left to release it, and this call would hang.
      HANDLE mutex = CreateMutex(nullptr, FALSE, "zentra.fork.churn");
      return mutex != nullptr && CloseHandle(mutex) ? 0 : 1;
    });
    if (Reaped(child) != 0) ++stuck;
  }
  stop = true;
  churn.join();
  EXPECT_EQ(stuck, 0);
}

TEST_F(Mutexes, PassAbandonedWhenTheOwningThreadEnds) {
  HANDLE mutex = CreateMutex(nullptr, FALSE, "zentra.mapi.mutex.notif.host.user");
  ASSERT_NE(mutex, nullptr);
  // The thread ends while it owns the mutex and the process lives on, so ownership must be tracked
  // by thread for the next wait to see the mutex as abandoned.
  std::thread([mutex] { EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0); }).join();
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST_F(Mutexes, AreRecursiveForTheirOwnerAndHeldUntilTheLastRelease) {
  HANDLE mutex = CreateMutex(nullptr, TRUE, "Global\\zentra.test.recursive");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Together with the initial ownership, these two waits make three levels, which the loop below
  // releases one by one.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  // Asks from a new process each time, since a wait by this thread would just add a level. Exit
  // code 10 means the mutex was held, 20 that it was free, 2 that it could not be opened and 3 any
  // other result.
  auto probe = [] {
    return Reaped(Forked([] {
      HANDLE other = OpenMutex(SYNCHRONIZE, FALSE, "Global\\zentra.test.recursive");
      if (!other) return 2;
      const DWORD result = WaitForSingleObject(other, 0);
      return result == WAIT_TIMEOUT ? 10 : result == WAIT_OBJECT_0 ? 20 : 3;
    }));
  };
  for (int level = 3; level > 0; --level) {
    EXPECT_EQ(probe(), 10) << "another process times out while " << level << " levels are held";
    EXPECT_TRUE(ReleaseMutex(mutex));
  }
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  EXPECT_EQ(probe(), 20) << "free after the last release";
  CloseHandle(mutex);
}

TEST_F(Mutexes, RefuseReleaseByAThreadThatDoesNotOwnThem) {
  HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  // Ownership belongs to the thread and not to the process: the second thread can neither release
  // the mutex nor get it. The refused release must leave the owner's level alone, so the owner's
  // own release still succeeds.
  std::thread([mutex] {
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_EQ(WaitForSingleObject(mutex, 1), WAIT_TIMEOUT);
  }).join();
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

class MutexTimeouts : public Mutexes, public testing::WithParamInterface<DWORD> {};

TEST_P(MutexTimeouts, EndWaitsWhileAnotherProcessHoldsIt) {
  Signal ready;
  const pid_t holder = Holder("zentra.mapi.mutex.host.user", ready);
  ASSERT_TRUE(ready.Await());
  // Asks for initial ownership of a mutex that exists already: the handle is valid,
  // ERROR_ALREADY_EXISTS is set, and the request to own it is ignored.
  HANDLE mutex = CreateMutex(nullptr, TRUE, "zentra.mapi.mutex.host.user");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(ReleaseMutex(mutex)) << "initial ownership is not given for a mutex that exists";
  const auto start = steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(mutex, GetParam()), WAIT_TIMEOUT);
  // A wait may end late but never early: with 30, at least 30 ms must have passed, and with 0 the
  // check holds at once.
  EXPECT_GE(steady_clock::now() - start, milliseconds(GetParam()));
  Killed(holder);
  CloseHandle(mutex);
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, MutexTimeouts, testing::Values(0u, 1u, 30u));

TEST_F(Mutexes, WakeAWaiterOfAnotherProcessOnRelease) {
  HANDLE mutex = CreateMutex(nullptr, TRUE, "Global\\zentra.test.handover");
  ASSERT_NE(mutex, nullptr);
  Signal waiting;
  const pid_t waiter = Forked([&waiting] {
    HANDLE other = OpenMutex(SYNCHRONIZE, FALSE, "Global\\zentra.test.handover");
    if (!other) return 2;
    // Raised before the wait, so the parent's release may come before or after the child falls
    // asleep. The child must get the mutex either way.
    waiting.Raise();
    return WaitForSingleObject(other, INFINITE) == WAIT_OBJECT_0 && ReleaseMutex(other) ? 0 : 1;
  });
  ASSERT_TRUE(waiting.Await());
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(Reaped(waiter), 0);
  CloseHandle(mutex);
}

class Events : public RuntimeFolder {};

// Children that each wait for the event name and report through released;
// each waits alone or among other objects.
std::vector<pid_t> Waiters(int count, const char* name, const Signal& waiting, const Signal& released) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    children.push_back(Forked([i, name, &waiting, &released] {
      HANDLE event = OpenEvent(SYNCHRONIZE, FALSE, name);
      HANDLE idle = CreateEvent(nullptr, TRUE, FALSE, nullptr);
      if (!event || !idle) return 2;
      waiting.Raise();
      const HANDLE both[] = {idle, event};
      // Children with an odd number wait on two objects, where the event has index 1 and gives
      // WAIT_OBJECT_0 + 1; the others wait on the event alone. One run thus covers both kinds of
      // wait on the same event.
      const DWORD result = i % 2 ? WaitForMultipleObjects(2, both, FALSE, INFINITE)
                                 : WaitForSingleObject(event, INFINITE);
      if (result != (i % 2 ? WAIT_OBJECT_0 + 1 : WAIT_OBJECT_0)) return 1;
      released.Raise();
      return 0;
    }));
  }
  for (int i = 0; i < count; ++i) waiting.Await();
  return children;
}

TEST_F(Events, AutoResetReleasesExactlyOneWaiterPerSet) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "Global\\zentra.test.event");
  ASSERT_NE(event, nullptr);
  Signal waiting, released;
  const std::vector<pid_t> children = Waiters(3, "Global\\zentra.test.event", waiting, released);
  for (size_t set = 0; set < children.size(); ++set) {
    EXPECT_TRUE(SetEvent(event));
    // The next set must not come before this one is taken: setting an event that is already set
    // adds nothing, so two quick sets could release a single waiter.
    EXPECT_TRUE(released.Await());
    // The others stay asleep: the set was taken by one.
    EXPECT_FALSE(released.Pending(100)) << "after set " << set;
  }
  for (pid_t child : children) EXPECT_EQ(Reaped(child), 0);
  // An auto-reset event goes back to unset when a wait takes it, so after three sets and three
  // waiters nothing may be left.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "every set was consumed";
  CloseHandle(event);
}

TEST_F(Events, ManualResetReleasesEveryWaiterUntilReset) {
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, "Global\\zentra.test.event");
  ASSERT_NE(event, nullptr);
  Signal waiting, released;
  const std::vector<pid_t> children = Waiters(4, "Global\\zentra.test.event", waiting, released);
  EXPECT_TRUE(SetEvent(event));
  // A single set has to let all four through, since a wait does not reset a manual-reset event.
  for (size_t i = 0; i < children.size(); ++i) EXPECT_TRUE(released.Await());
  for (pid_t child : children) EXPECT_EQ(Reaped(child), 0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0) << "still set";
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST_F(Events, KeepTheirKindAndStateWhenCreatedAgain) {
  HANDLE first = CreateEvent(nullptr, TRUE, TRUE, "zentra.test.kind");
  ASSERT_NE(first, nullptr);
  // Asks for the opposite kind and state, auto-reset and unset. Both are ignored for an event that
  // exists: the first wait below succeeds because the event is set, the second because it is still
  // manual-reset.
  HANDLE second = CreateEvent(nullptr, FALSE, FALSE, "zentra.test.kind");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "manual reset: the wait does not reset it";
  CloseHandle(second);
  CloseHandle(first);
}

TEST_F(Events, SetFromAnotherThreadEndsAnInfiniteWaitOnSeveral) {
  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // This thread owns the mutex throughout the wait, so the waiter can be released only by stop, at
  // index 0.
  HANDLE mutex = CreateMutex(nullptr, TRUE, "zentra.test.busy");
  ASSERT_TRUE(stop && mutex);
  DWORD result = 0;
  std::thread waiter([&] {
    HANDLE other = OpenMutex(SYNCHRONIZE, FALSE, "zentra.test.busy");
    const HANDLE both[] = {stop, other};
    result = WaitForMultipleObjects(2, both, FALSE, INFINITE);
    CloseHandle(other);
  });
  // The set may come before the waiter has begun to wait; a manual-reset event stays set, so it is
  // not missed.
  SetEvent(stop);
  waiter.join();
  // Read after the join, which makes the waiter's write to result visible here without a lock.
  EXPECT_EQ(result, WAIT_OBJECT_0);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  CloseHandle(stop);
}

TEST_F(Events, AWaitTakesUpToSixtyFourHandles) {
  // One more than the limit of 64, so that the same array serves the largest allowed wait and the
  // first refused one.
  std::vector<HANDLE> events(MAXIMUM_WAIT_OBJECTS + 1);
  for (HANDLE& event : events) ASSERT_NE(event = CreateEvent(nullptr, TRUE, FALSE, nullptr), nullptr);
  const struct {
    DWORD count;
    DWORD result;
    DWORD error;
  } cases[] = {{64, WAIT_OBJECT_0 + 63, 0}, {65, WAIT_FAILED, ERROR_INVALID_PARAMETER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Sets only the last handle of the count. With 64 the answer must be index 63; with 65 an
    // object is ready too, so the failure can come only from the count.
    EXPECT_TRUE(SetEvent(events[c.count - 1]));
    // Clears the error first, as the case that succeeds expects to find 0 afterwards.
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, events.data(), FALSE, 0), c.result);
    EXPECT_EQ(GetLastError(), c.error);
    // Leaves no event set, so the next case and the sleeping wait after the loop start clean.
    EXPECT_TRUE(ResetEvent(events[c.count - 1]));
  }
  // The last of 64 also ends a wait that sleeps on all of them.
  DWORD result = 0;
  std::thread waiter([&] { result = WaitForMultipleObjects(64, events.data(), FALSE, INFINITE); });
  EXPECT_TRUE(SetEvent(events[63]));
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0 + 63);
  for (HANDLE event : events) CloseHandle(event);
}

TEST_F(Events, WaitsRefuseHandlesTheyCannotWaitFor) {
  // A mapping is a valid handle of a kind that has no signalled state, so it must be refused like
  // the made-up handle value below. The refusals must not harm it: the first close still succeeds,
  // and only the second finds no such handle.
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(WaitForSingleObject(mapping, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7777), 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(mapping));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_FALSE(CloseHandle(mapping));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
