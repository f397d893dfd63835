// What the transport's tests stand on: the profile fixture with a service
// of the transport alone, its logons made directly (over a support host that
// records the status rows) or by a MAPI session with its harness, and the
// recipients whose options are opened.
#ifndef ZT_TESTS_MAPI_PROVIDERS_TRANSPORT_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_TRANSPORT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mapi/providers/send_options.h"
#include "platform/mapi/session.h"
#include "tests/mapi/providers/profile_fixture.h"
#include "tests/mapi/providers/service_inf.h"

namespace zttest {

// One ModifyStatusRow as the support object passed it: its texts and numbers.
struct StatusCall {
  ULONG flags = 0;
  std::map<ULONG, std::string> texts;
  std::map<ULONG, ULONG> numbers;
};

// A session's side that keeps each status row change.
class StatusHost : public HubHost {
 public:
  HRESULT ModifyStatusRow(zt::mapi::SupportObject*, ULONG count, LPSPropValue values, ULONG flags) override {
    StatusCall call;
    call.flags = flags;
    for (ULONG i = 0; i < count; ++i) {
      if (PROP_TYPE(values[i].ulPropTag) == PT_STRING8) call.texts[values[i].ulPropTag] = values[i].Value.lpszA;
      else call.numbers[values[i].ulPropTag] = values[i].Value.ul;
    }
    calls.push_back(call);
    return S_OK;
  }
  // A non-delivery report: each row as "<display name>: <report text>".
  HRESULT StatusRecips(zt::mapi::SupportObject*, LPMESSAGE message, LPADRLIST list) override {
    std::vector<std::string> rows;
    for (ULONG i = 0; i < list->cEntries; ++i) {
      const ADRENTRY& e = list->aEntries[i];
      std::string name = "-", text = "-";
      for (ULONG j = 0; j < e.cValues; ++j) {
        if (e.rgPropVals[j].ulPropTag == PR_DISPLAY_NAME) name = e.rgPropVals[j].Value.lpszA;
        if (e.rgPropVals[j].ulPropTag == PR_REPORT_TEXT) text = e.rgPropVals[j].Value.lpszA;
      }
      rows.push_back(name + ": " + text);
    }
    reports.push_back(rows);
    if (onReport) onReport(message);
    FreePadrlist(list);
    return S_OK;
  }
  // Entries the support object opens, by their entry id's bytes.
  HRESULT OpenRegisteredEntry(ULONG cb, LPENTRYID id, LPCIID, ULONG, ULONG* type, LPUNKNOWN* unknown) override {
    auto found = entries.find(std::string(reinterpret_cast<const char*>(id), cb));
    if (found == entries.end()) return MAPI_E_UNKNOWN_ENTRYID;
    found->second->AddRef();
    *type = MAPI_MAILUSER;
    *unknown = found->second;
    return S_OK;
  }
  std::vector<StatusCall> calls;
  std::vector<std::vector<std::string>> reports;
  std::function<void(LPMESSAGE)> onReport;
  std::map<std::string, LPMAPIPROP> entries;
};

inline constexpr ULONG kHeadlessLogon = LOGON_NO_DIALOG;

class TransportTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    windowsFolder_.Write("mapisvc.inf", kTransportServiceInf);
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
  }
  void TearDown() override {
    EndLogon();
    if (session_) {
      session_->Logoff(0, 0, 0);
      session_->Release();
      session_ = nullptr;
    }
    MAPIUninitialize();
    ProfileTest::TearDown();
  }

  // The service of the test user, traced up to the debug level.
  void MakeGoodService(const char* password = kPassword) {
    ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser),
                           TextProp(PR_ZT_PASSWORD, password), LongProp(PR_ZT_TRACE_LEVEL, 2)}),
              S_OK);
  }

  XPPROVIDERINIT* Init() { return reinterpret_cast<XPPROVIDERINIT*>(library_.Symbol("XPProviderInit")); }

  // A logon made as MAPI makes it, over the recording host; the result of
  // TransportLogon, with the flags it answered in *flags.
  HRESULT Logon(ULONG* flags) {
    ULONG version = 0;
    EXPECT_EQ(Init()(library_.Handle(), nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, 0,
                     CURRENT_SPI_VERSION, &version, &provider_),
              S_OK);
    support_ = TransportSupport(&statusHost_);
    LPMAPIERROR error = nullptr;
    HRESULT hr = provider_->TransportLogon(support_, 0, const_cast<LPSTR>("fax"), flags, &error, &logon_);
    EXPECT_EQ(error, nullptr);
    return hr;
  }
  IXPLogon* GoodLogon() {
    MakeGoodService();
    ULONG flags = kHeadlessLogon;
    EXPECT_EQ(Logon(&flags), S_OK);
    return logon_;
  }
  void EndLogon() {
    if (logon_) logon_->Release();
    if (provider_) provider_->Release();
    logon_ = nullptr;
    provider_ = nullptr;
  }

  // A MAPI session over the profile, headless.
  HRESULT StartSession() {
    return MAPILogonEx(0, const_cast<LPSTR>("fax"), nullptr, MAPI_EXTENDED | MAPI_NEW_SESSION, &session_);
  }
  // The transport's row of the session's status table.
  std::map<ULONG, std::string> StatusRow() {
    std::map<ULONG, std::string> row;
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(session_->GetStatusTable(0, &table), S_OK);
    LPSRowSet rows = nullptr;
    SizedSPropTagArray(7, columns) = {7,
                                      {PR_PROVIDER_DISPLAY, PR_DISPLAY_NAME, PR_STATUS_CODE, PR_STATUS_STRING,
                                       PR_RESOURCE_METHODS, PR_ZT_SERVER, PR_ZT_USER}};
    EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
    for (ULONG r = 0; rows && r < rows->cRows; ++r) {
      if (rows->aRow[r].lpProps[0].ulPropTag != PR_PROVIDER_DISPLAY) continue;
      for (ULONG c = 0; c < rows->aRow[r].cValues; ++c) {
        const SPropValue& v = rows->aRow[r].lpProps[c];
        if (PROP_TYPE(v.ulPropTag) == PT_STRING8) row[v.ulPropTag] = v.Value.lpszA;
        else if (PROP_TYPE(v.ulPropTag) == PT_LONG) row[v.ulPropTag] = std::to_string(v.Value.ul);
      }
    }
    FreeProws(rows);
    table->Release();
    return row;
  }

  // A recipient's values as MAPI hands them to the options callback.
  static LPPROPDATA Recipient(std::vector<SPropValue> values) {
    LPPROPDATA source = nullptr;
    EXPECT_EQ(CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &source), S_OK);
    values.push_back(TextProp(PR_DISPLAY_NAME, "Bau GmbH"));
    values.push_back(TextProp(PR_ADDRTYPE, "FAX"));
    values.push_back(TextProp(PR_EMAIL_ADDRESS, "+49301234"));
    EXPECT_EQ(source->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr), S_OK);
    return source;
  }

  static int Calls(uint32_t procedure) {
    return server().ReadHost<int>(kHost, [&](HostState& h) { return h.CallCount("alpha", procedure); });
  }

  StatusHost statusHost_;
  IXPProvider* provider_ = nullptr;
  IXPLogon* logon_ = nullptr;
  IMAPISupport* support_ = nullptr;
  LPMAPISESSION session_ = nullptr;
};

// One value of an object, as text ("<missing>" when it has none).
inline std::string ValueOf(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  std::string text = "<missing>";
  if (SUCCEEDED(HrGetOneProp(object, tag, &value)))
    text = PROP_TYPE(value->ulPropTag) == PT_STRING8 ? value->Value.lpszA : std::to_string(value->Value.l);
  MAPIFreeBuffer(value);
  return text;
}

}  // namespace zttest

#endif
