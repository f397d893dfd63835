// What the tests of outgoing messages stand on: the incoming tests' logon
// (its switches and the server's interface version chosen per test) over a
// support host that keeps the non-delivery reports and opens the entries a
// test gives it, messages with recipients built in memory, and the send
// orders and documents the server was left with.
#ifndef ZT_TESTS_MAPI_PROVIDERS_OUTGOING_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_OUTGOING_FIXTURE_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mapi/convert/covers.h"
#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/send_record.h"
#include "platform/mapi/property_util.h"
#include "tests/mapi/providers/incoming_fixture.h"

namespace zttest {

inline constexpr const char* kOutBook = "PB1";
// Procedures of the user program the tests count.
inline constexpr uint32_t kProcMakeDocument = 3, kProcSendOld = 25, kProcSendNew = 132;

// One recipient row of a message.
struct Addressee {
  std::string name;
  std::string type;
  std::string address;
  std::vector<SPropValue> extra = {};
};

// A recipient row after the submission.
struct RowAfter {
  bool responsible = false;
  bool delivered = false;  // it has a delivery time
  std::string text = "-";  // its report text
};

// A body of this many text pages.
inline std::string BodyOfPages(int pages) {
  std::string body;
  for (int line = 0; line < 71 * (pages - 1) + 1; ++line) body += "Zeile " + std::to_string(line) + "\r\n";
  return body;
}

class OutgoingTest : public IncomingTest {
 protected:
  void SetUp() override {
    IncomingTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      Telebook& book = h.store.telebooks[kOutBook];
      SetText(book.record.tebu, kOutBook);
      SetText(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x3F;
      auto entry = [&](const char* key, const char* number, short net) {
        ts_o_tebul& e = book.entries[key];
        SetText(e.tebu, kOutBook);
        SetText(e.entry, key);
        SetText(e.name, key);
        SetText(e.number, number);
        e.net_type = net;
      };
      entry("AD1", "0301234", 1);
      entry("AD2", "0405678", 2);
      entry("AD3", "0609999", 3);
    });
  }
  void TearDown() override {
    for (auto& [id, entry] : statusHost_.entries) entry->Release();
    statusHost_.entries.clear();
    IncomingTest::TearDown();
  }

  IXPLogon* SendingLogon(int version = 12, const char* gateway = "") {
    return LogonWith({.incomingCopy = false, .gateway = gateway}, version);
  }

  // A message with the subject, body, values and recipients (each not yet
  // the transport's responsibility).
  static LPMESSAGE MessageOf(const std::vector<Addressee>& recipients, const std::string& body = "Guten Tag",
                             std::vector<SPropValue> values = {}) {
    LPMESSAGE message = nullptr;
    EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
    // A mail client's message has a priority; a value given wins.
    values.insert(values.begin(), LongValue(PR_PRIORITY, 0));
    values.push_back(TextValue(PR_SUBJECT, "Angebot 4711"));
    values.push_back(TextValue(PR_BODY, body.c_str()));
    EXPECT_EQ(message->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr), S_OK);
    AddAddressees(message, recipients);
    return message;
  }
  // The recipients added to the message.
  static void AddAddressees(LPMESSAGE message, const std::vector<Addressee>& recipients) {
    LPADRLIST list = nullptr;
    EXPECT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(static_cast<ULONG>(recipients.size()))),
                                 reinterpret_cast<void**>(&list)),
              S_OK);
    list->cEntries = static_cast<ULONG>(recipients.size());
    for (size_t i = 0; i < recipients.size(); ++i) {
      const Addressee& r = recipients[i];
      std::vector<SPropValue> row = {TextValue(PR_DISPLAY_NAME, r.name.c_str()),
                                     LongValue(PR_RECIPIENT_TYPE, MAPI_TO), BooleanValue(PR_RESPONSIBILITY, false)};
      // A resolved recipient is a mail user; a row without a type is not resolved.
      if (!r.type.empty()) row.push_back(TextValue(PR_ADDRTYPE, r.type.c_str()));
      if (!r.type.empty()) row.push_back(LongValue(PR_OBJECT_TYPE, MAPI_MAILUSER));
      if (!r.address.empty()) row.push_back(TextValue(PR_EMAIL_ADDRESS, r.address.c_str()));
      row.insert(row.end(), r.extra.begin(), r.extra.end());
      LPSPropValue copy = nullptr;
      EXPECT_EQ(ScDupPropset(static_cast<int>(row.size()), row.data(), MAPIAllocateBuffer, &copy), S_OK);
      list->aEntries[i] = {0, static_cast<ULONG>(row.size()), copy};
    }
    EXPECT_EQ(message->ModifyRecipients(MODRECIP_ADD, list), S_OK);
    FreePadrlist(list);
  }

  // A message with the subject and recipients submitted by the mail
  // client of the test's session, into its outbox.
  void SubmitInSession(const char* subject, const std::vector<Addressee>& recipients) {
    LPMESSAGE outgoing = nullptr;
    ASSERT_EQ(zt::mapi::CreateOutgoingMessage(session_, &outgoing), S_OK);
    SPropValue values[] = {TextValue(PR_SUBJECT, subject), LongValue(PR_PRIORITY, 0)};
    EXPECT_EQ(outgoing->SetProps(2, values, nullptr), S_OK);
    AddAddressees(outgoing, recipients);
    EXPECT_EQ(outgoing->SubmitMessage(0), S_OK);
    outgoing->Release();
  }

  HRESULT Submit(LPMESSAGE message, ULONG* wait = nullptr) {
    ULONG ref = 0, retry = 99;
    const HRESULT hr = logon_->SubmitMessage(0, message, &ref, &retry);
    if (wait) *wait = retry;
    return hr;
  }

  // The rows by display name.
  static std::map<std::string, RowAfter> Rows(LPMESSAGE message) {
    std::map<std::string, RowAfter> out;
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(message->GetRecipientTable(0, &table), S_OK);
    SizedSPropTagArray(4, columns) = {4, {PR_DISPLAY_NAME, PR_RESPONSIBILITY, PR_DELIVER_TIME, PR_REPORT_TEXT}};
    LPSRowSet rows = nullptr;
    EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
    for (ULONG r = 0; rows && r < rows->cRows; ++r) {
      const SPropValue* v = rows->aRow[r].lpProps;
      RowAfter row;
      row.responsible = v[1].ulPropTag == PR_RESPONSIBILITY && v[1].Value.b;
      row.delivered = v[2].ulPropTag == PR_DELIVER_TIME;
      if (v[3].ulPropTag == PR_REPORT_TEXT) row.text = v[3].Value.lpszA;
      out[PROP_TYPE(v[0].ulPropTag) == PT_STRING8 ? v[0].Value.lpszA : "?"] = row;
    }
    FreeProws(rows);
    table->Release();
    return out;
  }

  static std::vector<SendOrder> Orders() {
    return server().ReadHost<std::vector<SendOrder>>(kHost, [](HostState& h) { return h.store.send_orders; });
  }
  // The user's documents still on the desk, but for the stored cover and
  // backgrounds.
  static std::vector<int32_t> DeskDocuments() {
    return server().ReadHost<std::vector<int32_t>>(kHost, [](HostState& h) {
      std::set<int32_t> kept;
      const std::string cover = h.user_config[kUser]["MAPICOVER"];
      if (!cover.empty()) kept.insert(std::stoi(cover));
      for (int32_t background : h.users[kUser].record.Background) kept.insert(background);
      std::vector<int32_t> desk;
      for (const auto& [faxid, d] : h.store.Owner(kUser).documents)
        if (d.In(kPotDesk) && kept.count(faxid) == 0) desk.push_back(faxid);
      return desk;
    });
  }

  // A server group of the user with its members (telebook, entry).
  static void Group(const char* id, const KeyPairSet& members) {
    server().WithHost(kHost, [&](HostState& h) {
      RecipientGroup& group = h.store.tgroups[id];
      SetText(group.record.group, id);
      SetText(group.record.owner_user, kUser);
      group.record.permissions[0] = 0x3F;
      group.members = members;
    });
  }

  // An entry the support object opens under the id.
  void AddEntry(const std::vector<BYTE>& id, std::vector<SPropValue> values) {
    LPPROPDATA entry = nullptr;
    ASSERT_EQ(CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &entry), S_OK);
    values.push_back(BinaryValue(PR_ENTRYID, id.data(), static_cast<ULONG>(id.size())));
    ASSERT_EQ(entry->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr), S_OK);
    statusHost_.entries[std::string(id.begin(), id.end())] = entry;
  }
  static std::vector<BYTE> TelebookEntryId(const std::string& entry) {
    ABEntryID id = MakeABEntryID(TBOOK_ENTRY);
    EXPECT_TRUE(SetABKeys(&id, entry, kOutBook));
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&id);
    return std::vector<BYTE>(bytes, bytes + sizeof id);
  }
};

}  // namespace zttest

#endif
