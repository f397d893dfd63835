// What the tests of incoming documents and delivery reports stand on: the
// transport's fixture with a service whose switches each test chooses,
// documents seeded in the user's pots on the test server, the new-mail
// indicators of the shared block set by the test (the new-mail threads of the
// sessions wait while the test holds their mutex), the platform clock fixed,
// and the messages the logon fills read back with their attachments.
#ifndef ZT_TESTS_MAPI_PROVIDERS_INCOMING_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_INCOMING_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mapi/providers/incoming_values.h"
#include "mapi/providers/record_text.h"
#include "platform/base/clock.h"
#include "platform/base/kernel_objects.h"
#include "platform/mapi/message.h"
#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/document_fixture.h"
#include "tests/mapi/providers/transport_fixture.h"

namespace zttest {

// Procedures of the user program the tests count.
inline constexpr uint32_t kProcDeleteDocument = 6, kProcGetInfo = 20, kProcPutReadFlag = 42,
                          kProcCheckLogin = 55, kProcGetReceivedBlock = 85, kProcGetSentBlock = 87,
                          kProcExchangeStatus = 113, kProcNewDocFlag = 135, kProcGetReceivedNew = 142,
                          kProcPutNote = 1001, kProcLogin = 11;

// One attachment of a message: its names and content.
struct SeenAttachment {
  std::string display;
  std::string file;
  std::string bytes;
  LONG method = 0;
};

// A received document as the line would store it.
struct Received {
  std::string sender;   // sender name
  std::string ident;    // sender number
  std::string comment;
  std::string line = "12";
  int32_t status = 0;
  SeededPages pages;
  std::map<short, int32_t> words;
  std::vector<std::string> log = {"Empfang 1", "Empfang 2"};
  int32_t received = 1700000000;
};

class IncomingTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    notifMutex_ = CreateMutex(nullptr, TRUE, (std::string("zentra.mapi.mutex.notif.") + kHost + "." + kUser).c_str());
    ClockFix(std::chrono::system_clock::from_time_t(1750000000));
  }
  void TearDown() override {
    ClockRelease();
    probe_.reset();
    TransportTest::TearDown();
    ReleaseMutex(notifMutex_);
    CloseHandle(notifMutex_);
    unsetenv("ZT_SINGLEPAGE");
  }

  struct Switches {
    bool incomingCopy = true;
    bool incomingDelete = false;
    bool outgoingReport = false;
    bool outgoingDelete = false;
    const char* gateway = "";
    std::vector<SPropValue> extra = {};  // further values of the service
  };
  // A logon over the recording host on a server of the interface version.
  IXPLogon* LogonWith(const Switches& s, int version = 12) {
    server().WithHost(kHost, [&](HostState& h) { h.compat_highest = version; });
    std::vector<SPropValue> values = {TextProp(PR_ZT_SERVER, kHost),
                                      TextProp(PR_ZT_USER, kUser),
                                      TextProp(PR_ZT_PASSWORD, kPassword),
                                      LongProp(PR_ZT_TRACE_LEVEL, 2),
                                      BooleanProp(PR_ZT_INCOMING_COPY, s.incomingCopy),
                                      BooleanProp(PR_ZT_INCOMING_DELETE, s.incomingDelete),
                                      BooleanProp(PR_ZT_OUTGOING_REPORT, s.outgoingReport),
                                      BooleanProp(PR_ZT_OUTGOING_DELETE, s.outgoingDelete)};
    values.push_back(TextProp(PR_ZT_GW_ADDRTYPE, s.gateway));
    values.insert(values.end(), s.extra.begin(), s.extra.end());
    if (services_ == nullptr) {
      EXPECT_EQ(MakeService(values), S_OK);
    } else {  // the switches of the next case
      LPPROFSECT section = Section();
      EXPECT_EQ(section->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr), S_OK);
      EXPECT_EQ(section->SaveChanges(0), S_OK);
      section->Release();
    }
    ULONG flags = kHeadlessLogon;
    EXPECT_EQ(Logon(&flags), S_OK);
    // A session of the same user and server shares the logon's block.
    probe_.reset(Login());
    return logon_;
  }

  // The new-mail indicators as the new-mail thread would have set them.
  void SetIndicators(int received, int sent) {
    probe_->m_pShared->lEmpf = received;
    probe_->m_pShared->lSend = sent;
  }
  int ForcedBiff() const { return probe_->m_pShared->fForceBiff; }
  void ClearForcedBiff() { probe_->m_pShared->fForceBiff = 0; }

  static int32_t Receive(const Received& r) {
    int32_t faxid = 0;
    server().WithHost(kHost, [&](HostState& h) {
      faxid = h.store.AddDocument(kUser, kPotReceived);
      StoredDocument& d = *h.store.Find(kUser, faxid);
      SetFieldText(d.received.sender, r.sender);
      SetFieldText(d.received.ident, r.ident);
      SetFieldText(d.received.comment, r.comment);
      SetFieldText(d.received.extension, r.line);
      d.received.status = r.status;
      d.received.received = r.received;
      d.pages = r.pages;
      d.page_info = r.words;
      short count = 0;
      for (const auto& [key, bytes] : r.pages) count = std::max(count, key.first);
      d.received.pages = count;
      d.log = r.log;
      d.read_flag = true;
    });
    return faxid;
  }
  static bool Exists(int32_t faxid) {
    return server().ReadHost<bool>(kHost, [&](HostState& h) { return h.store.Find(kUser, faxid) != nullptr; });
  }
  static StoredDocument Document(int32_t faxid) {
    return server().ReadHost<StoredDocument>(kHost, [&](HostState& h) {
      const StoredDocument* d = h.store.Find(kUser, faxid);
      return d ? *d : StoredDocument{};
    });
  }

  ULONG Poll() {
    ULONG incoming = 99;
    EXPECT_EQ(logon_->Poll(&incoming), S_OK);
    return incoming;
  }
  // A new message filled by StartMessage; its result in *hr. The caller
  // releases it.
  LPMESSAGE Start(HRESULT* hr = nullptr) {
    LPMESSAGE message = nullptr;
    EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
    ULONG ref = 0;
    const HRESULT result = logon_->StartMessage(0, message, &ref);
    if (hr) *hr = result;
    else EXPECT_EQ(result, S_OK);
    return message;
  }

  static std::vector<SeenAttachment> Attachments(LPMESSAGE message) {
    std::vector<SeenAttachment> seen;
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(message->GetAttachmentTable(0, &table), S_OK);
    LPSRowSet rows = nullptr;
    SizedSPropTagArray(1, columns) = {1, {PR_ATTACH_NUM}};
    EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
    for (ULONG r = 0; rows && r < rows->cRows; ++r) {
      LPATTACH attach = nullptr;
      EXPECT_EQ(message->OpenAttach(rows->aRow[r].lpProps[0].Value.ul, nullptr, 0, &attach), S_OK);
      SeenAttachment a;
      a.display = ValueOf(attach, PR_DISPLAY_NAME);
      a.file = ValueOf(attach, PR_ATTACH_FILENAME);
      a.method = std::stol(ValueOf(attach, PR_ATTACH_METHOD));
      LPSPropValue data = nullptr;
      if (a.method == ATTACH_BY_VALUE && SUCCEEDED(HrGetOneProp(attach, PR_ATTACH_DATA_BIN, &data)))
        a.bytes.assign(reinterpret_cast<const char*>(data->Value.bin.lpb), data->Value.bin.cb);
      MAPIFreeBuffer(data);
      attach->Release();
      seen.push_back(a);
    }
    FreeProws(rows);
    table->Release();
    return seen;
  }
  static std::vector<std::string> FileNames(LPMESSAGE message) {
    std::vector<std::string> names;
    for (const SeenAttachment& a : Attachments(message)) names.push_back(a.file);
    return names;
  }
  // The attachment's bytes in a file of the test's folder.
  std::string Saved(const SeenAttachment& a) {
    const std::string path = files_.PathOf(a.file);
    WriteFileBytes(path, a.bytes);
    return path;
  }
  static int AlphaCalls(uint32_t procedure) { return Calls(procedure); }
  static size_t AllCalls() {
    return server().ReadHost<size_t>(kHost, [](HostState& h) { return h.calls.size(); });
  }

  HANDLE notifMutex_ = nullptr;
  SessionPtr probe_;
  ScratchDir files_{"zt-incoming"};
};

// Releases the messages of a scope.
struct MessageRelease {
  void operator()(IMessage* message) const {
    if (message) message->Release();
  }
};
using MessagePtr = std::unique_ptr<IMessage, MessageRelease>;

}  // namespace zttest

#endif
