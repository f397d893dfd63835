// The service control stand-in: the spooler with two services that depend
// on it, each a program of the test; stops are seen on the fixed clock.
#include "platform/setup/service_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/setup/machine.h"

namespace {

// Runs services from a table through the service control functions and checks their states, their
// order and the log of starts and stops. SetUp registers a spooler, two services that depend on it
// and one that does not, then opens the manager through which tests get their handles. Time stands
// still unless a test advances the clock, so a stop stays pending until then. TearDown stops what
// still runs, dependents before the spooler, because the spooler refuses to stop while they run.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ServiceTableAdd("Spooler", {ZT_LINGER}, {}));
    ASSERT_TRUE(ServiceTableAdd("FaxRouter", {ZT_LINGER}, {"Spooler"}));
    // Written in lower case on purpose of the match: the dependency has to find "Spooler" whatever
    // the case.
    ASSERT_TRUE(ServiceTableAdd("PrintMailer", {ZT_LINGER}, {"spooler"}));
    ASSERT_TRUE(ServiceTableAdd("Unrelated", {ZT_LINGER}, {}));
    manager_ = OpenSCManager(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(manager_, nullptr);
    // Takes away whatever was logged so far, so that a test's expected log starts with its own
    // first action.
    ServiceLogTake();
  }
  void TearDown() override {
    // Whatever still runs is stopped, dependents first.
    for (const char* name : {"FaxRouter", "PrintMailer", "Spooler", "Unrelated"}) {
      SC_HANDLE s = OpenService(manager_, name, SERVICE_ALL_ACCESS);
      SERVICE_STATUS status{};
      // Fails for a service that is not running, which is then only closed; the clock moves just
      // for a stop that was accepted.
      if (ControlService(s, SERVICE_CONTROL_STOP, &status)) {
        // An accepted stop is only pending. The clock has to move on before the query can find the
        // service stopped, and the spooler's turn comes only after its dependents have got that
        // far.
        ClockAdvance(std::chrono::milliseconds(1000));
        QueryServiceStatus(s, &status);
      }
      CloseServiceHandle(s);
    }
    CloseServiceHandle(manager_);
  }

  SC_HANDLE Open(const char* name) { return OpenService(manager_, name, SERVICE_ALL_ACCESS); }

  static DWORD State(SC_HANDLE service) {
    SERVICE_STATUS status{};
    EXPECT_TRUE(QueryServiceStatus(service, &status));
    return status.dwCurrentState;
  }

  static std::vector<std::string> ActiveDependents(SC_HANDLE service) {
    DWORD needed = 0, returned = 0;
    std::vector<std::string> names;
    // With no room offered, the call can succeed only when there is nothing to report, hence the
    // count of 0.
    if (EnumDependentServices(service, SERVICE_ACTIVE, nullptr, 0, &needed, &returned)) {
      EXPECT_EQ(returned, 0u);
      return names;
    }
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    // Sized in bytes by the first call and not by a number of entries. The names are copied into
    // strings before the buffer goes away.
    std::vector<unsigned char> buffer(needed);
    auto* entries = reinterpret_cast<ENUM_SERVICE_STATUS*>(buffer.data());
    EXPECT_TRUE(EnumDependentServices(service, SERVICE_ACTIVE, entries, needed, &needed, &returned));
    for (DWORD i = 0; i < returned; ++i) names.push_back(entries[i].lpServiceName);
    return names;
  }

  zt::testing::Machine machine_;
  FixedClock clock_;
  SC_HANDLE manager_ = nullptr;
};

TEST_F(Services, TheSpoolerStopsOnlyOnceItsRunningDependentsHaveStopped) {
  SC_HANDLE spooler = Open("spooler");
  SC_HANDLE router = Open("FaxRouter");
  SC_HANDLE mailer = Open("PrintMailer");
  ASSERT_TRUE(spooler && router && mailer);
  ASSERT_TRUE(StartService(spooler, 0, nullptr)) << GetLastError();
  ASSERT_TRUE(StartService(router, 0, nullptr));
  // PrintMailer also depends on the spooler but has not been started, so it is missing here and
  // appears only in the second list.
  EXPECT_EQ(ActiveDependents(spooler), std::vector<std::string>{"FaxRouter"});
  ASSERT_TRUE(StartService(mailer, 0, nullptr));
  EXPECT_FALSE(StartService(mailer, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_ALREADY_RUNNING);
  EXPECT_EQ(ActiveDependents(spooler), (std::vector<std::string>{"FaxRouter", "PrintMailer"}));

  SERVICE_STATUS status{};
  EXPECT_FALSE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), ERROR_DEPENDENT_SERVICES_RUNNING);
  // The refused stop must not have begun anything: the spooler is still running and not pending.
  EXPECT_EQ(State(spooler), SERVICE_RUNNING);

  // Each dependent goes through the same steps: the stop returns with the state pending, a query
  // without clock movement still says pending, and after 1000 ms it says stopped.
  for (SC_HANDLE dependent : {router, mailer}) {
    ASSERT_TRUE(ControlService(dependent, SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(status.dwCurrentState, SERVICE_STOP_PENDING) << "a stop answers at once";
    EXPECT_EQ(State(dependent), SERVICE_STOP_PENDING) << "until the clock moves on";
    ClockAdvance(std::chrono::milliseconds(1000));
    EXPECT_EQ(State(dependent), SERVICE_STOPPED);
  }
  EXPECT_TRUE(ActiveDependents(spooler).empty());
  ASSERT_TRUE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  ClockAdvance(std::chrono::milliseconds(1000));
  EXPECT_EQ(State(spooler), SERVICE_STOPPED);
  EXPECT_FALSE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_NOT_ACTIVE);

  // Starting it and then them brings all back.
  for (SC_HANDLE s : {spooler, router, mailer}) ASSERT_TRUE(StartService(s, 0, nullptr));
  for (SC_HANDLE s : {spooler, router, mailer}) EXPECT_EQ(State(s), SERVICE_RUNNING);
  // Refused requests leave no trace: neither the second start of PrintMailer nor the two rejected
  // stops of the spooler are in the list. A stop makes two entries, one when asked for and one
  // when done.
  EXPECT_EQ(ServiceLogTake(),
            (std::vector<std::string>{"start Spooler", "start FaxRouter", "start PrintMailer", "stop FaxRouter",
                                      "stopped FaxRouter", "stop PrintMailer", "stopped PrintMailer", "stop Spooler",
                                      "stopped Spooler", "start Spooler", "start FaxRouter", "start PrintMailer"}));
  for (SC_HANDLE s : {spooler, router, mailer}) CloseServiceHandle(s);
}

TEST_F(Services, ADependentStartsWhatItNeedsFirst) {
  SC_HANDLE mailer = Open("PrintMailer");
  ASSERT_TRUE(StartService(mailer, 0, nullptr));
  // Starting PrintMailer alone brings the spooler up first; FaxRouter, which needs the same
  // spooler, is not started along with it.
  EXPECT_EQ(ServiceLogTake(), (std::vector<std::string>{"start Spooler", "start PrintMailer"}));
  CloseServiceHandle(mailer);
}

// A service whose program says when it serves runs from then on; one that
// ends before it does has stopped.
TEST_F(Services, AServiceWithAReadyEventRunsOnceItsProgramSetsIt) {
  // The folder and its variable have to be in place before the spooler program starts, and they
  // outlive it within this test.
  ScratchDir runtime("zt_services_runtime");
  ScopedEnv runtime_env("ZT_RUNTIME_DIR", runtime.path().string());
  // SetUp already added a Spooler; adding the name again is accepted, this time with a program
  // that announces itself through the named event.
  ASSERT_TRUE(ServiceTableAdd("Spooler", {ZT_SPOOLER, "--ready-event", "zt.test.spooler.ready"}, {},
                              "zt.test.spooler.ready"));
  // This program ends without setting its event. Starting it still returns true below, so only the
  // state tells that the service did not stay up.
  ASSERT_TRUE(ServiceTableAdd("Quitter", {ZT_LINGER, "3"}, {}, "zt.test.quitter.ready"));
  SC_HANDLE spooler = Open("Spooler");
  SC_HANDLE quitter = Open("Quitter");
  ASSERT_TRUE(StartService(spooler, 0, nullptr)) << GetLastError();
  ASSERT_TRUE(StartService(quitter, 0, nullptr)) << GetLastError();
  EXPECT_EQ(State(spooler), SERVICE_RUNNING) << "its socket is served";
  EXPECT_EQ(State(quitter), SERVICE_STOPPED);
  SERVICE_STATUS status{};
  ASSERT_TRUE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  ClockAdvance(std::chrono::milliseconds(1000));
  EXPECT_EQ(State(spooler), SERVICE_STOPPED);
  // The event was already set once by the first run, so a restart must not take that old signal
  // for the new program's.
  ASSERT_TRUE(StartService(spooler, 0, nullptr)) << "started again, it waits for its new readiness";
  EXPECT_EQ(State(spooler), SERVICE_RUNNING);
  for (SC_HANDLE s : {spooler, quitter}) CloseServiceHandle(s);
}

TEST_F(Services, UnknownServicesMachinesAndControlsAreRefused) {
  EXPECT_EQ(OpenService(manager_, "NoSuchService", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
  EXPECT_EQ(OpenSCManager("otherhost", nullptr, SC_MANAGER_ALL_ACCESS), nullptr);
  SC_HANDLE spooler = Open("Spooler");
  SERVICE_STATUS status{};
  // The spooler was never started here, yet the error names the control and not the inactive
  // service, so the code is checked before the state.
  EXPECT_FALSE(ControlService(spooler, 4, &status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SERVICE_CONTROL);
  // A program given without a folder is refused, and so is a service name that contains a
  // backslash.
  EXPECT_FALSE(ServiceTableAdd("Relative", {"zt-spooler"}, {}));
  EXPECT_FALSE(ServiceTableAdd("A\\B", {ZT_LINGER}, {}));
  CloseServiceHandle(spooler);
}

}  // namespace
