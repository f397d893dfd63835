// What the session's tests stand on: the test server with a user whose
// records name this host, a runtime folder of the test's own, the MAPI
// host's support object over a hub, and a sink that records what it hears.
#ifndef ZT_TESTS_MAPI_PROVIDERS_SESSION_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_SESSION_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mapi/providers/session.h"
#include "platform/base/message_box.h"
#include "platform/mapi/support.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/server/server_fixture.h"

namespace zttest {

inline constexpr const char* kUser = "ANNA";
inline constexpr const char* kPassword = "secret";

// One extended notification as a sink heard it.
struct HeardEvent {
  ULONG event;
  std::vector<BYTE> parameters;
};

class RecordingSink : public IMAPIAdviseSink {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  ULONG OnNotify(ULONG count, LPNOTIFICATION notes) override {
    std::lock_guard<std::mutex> hold(mutex_);
    for (ULONG i = 0; i < count; ++i) {
      if (notes[i].ulEventType != fnevExtended) continue;
      const EXTENDED_NOTIFICATION& ext = notes[i].info.ext;
      heard_.push_back({ext.ulEvent, std::vector<BYTE>(ext.pbEventParameters, ext.pbEventParameters + ext.cb)});
    }
    changed_.notify_all();
    return 0;
  }
  // What was heard once there are at least n, or after 10 seconds.
  std::vector<HeardEvent> WaitFor(size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait_for(hold, std::chrono::seconds(10), [&] { return heard_.size() >= n; });
    return heard_;
  }
  std::vector<HeardEvent> Heard() {
    std::lock_guard<std::mutex> hold(mutex_);
    return heard_;
  }
  void Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    heard_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HeardEvent> heard_;
};

// The session's side of the support object: only the hub is needed.
class HubHost : public zt::mapi::SupportHost {
 public:
  zt::mapi::NotificationHub& Hub() override { return hub_; }
  HRESULT ModifyStatusRow(zt::mapi::SupportObject*, ULONG, LPSPropValue, ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT SetProviderUid(zt::mapi::SupportObject*, const MAPIUID&) override { return MAPI_E_NO_SUPPORT; }
  HRESULT OpenRegisteredEntry(ULONG, LPENTRYID, LPCIID, ULONG, ULONG*, LPUNKNOWN*) override {
    return MAPI_E_UNKNOWN_ENTRYID;
  }
  HRESULT CompareRegisteredEntries(ULONG, LPENTRYID, ULONG, LPENTRYID, ULONG, ULONG*) override {
    return MAPI_E_UNKNOWN_ENTRYID;
  }
  HRESULT StatusRecips(zt::mapi::SupportObject*, LPMESSAGE, LPADRLIST) override { return MAPI_E_NO_SUPPORT; }
  HRESULT PrepareRegisteredRecips(ULONG, LPSPropTagArray, LPADRLIST) override { return MAPI_E_NO_SUPPORT; }

 private:
  zt::mapi::NotificationHub hub_;
};

class SessionTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    unsetenv("ZT_RPCVERSION");
    unsetenv("RPCTRANSPORT");
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser(kUser, kPassword);
      h.compat_highest = 12;
      h.config["LOGOID"] = "LOGO";
      h.config["PHONEBOOKB"] = "25";
    });
    MessageBoxTakeRecords();
    zt::mapi::SupportScope scope;
    scope.profile = "test";
    zt::mapi::SupportObject* support = nullptr;
    ASSERT_EQ(zt::mapi::CreateSupportObject(scope, &host_, &support), S_OK);
    support_ = zt::mapi::AsSupport(support);
  }

  void TearDown() override {
    support_->Release();
    MessageBoxTakeRecords();
  }

  // A session of the user with the usual settings; null when it failed,
  // with the result in *hr.
  CSession* Login(HRESULT* hr, BOOL ui = TRUE, LONG stored = 0, BOOL multiple = FALSE, LONG transport = 0,
                  const char* password = kPassword) {
    CSession* session = nullptr;
    *hr = GetSessionObj(nullptr, ui, support_, kHost, kUser, password, multiple, stored, transport, &session);
    if (session) session->AddRef();
    return session;
  }
  CSession* Login() {
    HRESULT hr;
    CSession* session = Login(&hr);
    EXPECT_EQ(hr, S_OK);
    return session;
  }

  // Subscribes the sink to the key of each name for the user and server,
  // before any session of them exists.
  void Subscribe(RecordingSink* sink, std::initializer_list<const char*> names) {
    CSession* probe = new CSession(nullptr, FALSE, support_, kHost, kUser, kPassword, FALSE, 0);
    probe->AddRef();
    for (const char* name : names) {
      ULONG connection = 0;
      EXPECT_EQ(probe->SubscribeMAPIEvent(name, fnevExtended, 0, sink, &connection), S_OK);
    }
    probe->Release();
  }

  // Marks a document of the user in the pot as flagged or not, which is
  // what the new-mail query of that kind answers.
  static void Flag(short pot, bool flagged) {
    server().WithHost(kHost, [&](HostState& h) {
      StoredDocument& document = h.store.Owner(kUser).documents[100 + pot];
      document.pot = pot;
      document.read_flag = flagged;
    });
  }

  static size_t Logins() {
    return server().ReadHost<size_t>(kHost, [](HostState& h) { return h.logins.size(); });
  }

  // A sink that outlives the hub's hold on it.
  RecordingSink& NewSink() { return sinks_.emplace_back(); }

  ScratchDir runtime_{"zt-mapi-runtime"};
  ScopedEnv runtimeEnv_{"ZT_RUNTIME_DIR", runtime_.path().string()};
  std::deque<RecordingSink> sinks_;
  HubHost host_;
  IMAPISupport* support_ = nullptr;
};

// Ends a session at the end of a scope.
struct SessionRelease {
  void operator()(CSession* session) const {
    if (session) session->Release();
  }
};
using SessionPtr = std::unique_ptr<CSession, SessionRelease>;

}  // namespace zttest

#endif
