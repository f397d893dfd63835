// Sending and forwarding as a person meets them in the fax client: logged
// in as "bauer" with the user priority 40, desk documents 1 to 3 (a page
// each, "Dokument <id>"), the telebook "common" with fax entries e01, e02,
// e04, e05, e07 and telex entries e03 and e06, the recipient groups "drei"
// (e04, e05, e07) and "gemischt" (e04, e03, the missing e99), the users
// "meier", "carl" and "dora" and the user group "technik" (carl, dora);
// helpers that drive the send and forward dialogs and read the server's
// send jobs and received pots.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_SEND_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_SEND_FIXTURE_H

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "legacy/client/frame/forward_dialog.h"
#include "legacy/client/shared/notification_dialog.h"
#include "legacy/client/shared/send_select_dialog.h"
#include "tests/legacy/client/frame/doc_list_fixture.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"
#include "tests/server/cover_seed.h"

namespace ztclienttest {

inline constexpr uint32_t kSendProcedure = 25;     // a_sende_1
inline constexpr uint32_t kForwardProcedure = 52;  // a_forward_1

// One send job as the server took it.
struct SentJob {
  int32_t document;  // the desk document it was made from
  std::string number;
  int priority, resolution, send_time, night, retries, net;
  std::string comment;
  int pages;
  bool operator==(const SentJob&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentJob& j) {
  return out << j.document << "|" << j.number << "|p" << j.priority << "|r" << j.resolution << "|t" << j.send_time
             << "|n" << j.night << "|x" << j.retries << "|net" << j.net << "|" << j.comment << "|" << j.pages;
}

class SendTest : public DocListTest {
 protected:
  void SetUp() override {
    DocListTest::SetUp();
    Seed(zttest::kPotDesk, 3, [](StoredDocument& d) { Pages(d, 1); });
    With([](HostState& h) {
      h.users[kUser].record.Priority = 40;
      for (const char* user : {"meier", "carl", "dora"}) h.AddUser(user, "x");
      zttest::SetText(h.store.groups["technik"].name, "technik");
      for (const char* user : {"carl", "dora"}) {
        ts_o_groupl member{};
        zttest::SetText(member.group, "technik");
        zttest::SetText(member.host, zttest::kHost);
        zttest::SetText(member.user, user);
        h.store.group_members.push_back(member);
      }
      ts_o_tebu& book = h.store.telebooks["common"].record;
      zttest::SetText(book.tebu, "common");
      book.permissions[2] = 0x3f;
      for (int i = 1; i <= 7; ++i) {
        const std::string id = "e0" + std::to_string(i);
        ts_o_tebul& entry = h.store.telebooks["common"].entries[id];
        zttest::SetText(entry.tebu, "common");
        zttest::SetText(entry.entry, id);
        zttest::SetText(entry.name, "Kunde " + id);
        zttest::SetText(entry.text, "040 " + std::to_string(i));
        entry.net_type = i % 3 == 0 ? 2 : 1;
      }
    });
    AddGroup("drei", {{"common", "e04"}, {"common", "e05"}, {"common", "e07"}});
    AddGroup("gemischt", {{"common", "e04"}, {"common", "e03"}, {"common", "e99"}});
  }
  void AddGroup(const char* id, const std::vector<std::pair<std::string, std::string>>& members) {
    With([&](HostState& h) {
      zttest::RecipientGroup& group = h.store.tgroups[id];
      zttest::SetText(group.record.group, id);
      zttest::SetText(group.record.owner_user, kUser);
      zttest::SetText(group.record.host, zttest::kHost);
      group.record.permissions[0] = 0x3f;
      for (const auto& member : members) group.members.insert(member);
    });
  }

  // The send jobs taken since the test began, in order.
  std::vector<SentJob> Jobs() {
    return server().ReadHost<std::vector<SentJob>>(zttest::kHost, [](HostState& h) {
      std::vector<SentJob> jobs;
      for (const zttest::SendOrder& o : h.store.send_orders) {
        const ts_a_s_rec& r = o.job.job;
        jobs.push_back({o.faxid, zttest::Text(r.number), r.priority, r.resolution, r.send_time, r.night_tariff,
                        r.max_repeats, r.net_type, zttest::Text(r.comment), r.pages});
      }
      return jobs;
    });
  }
  void ForgetJobs() {
    With([](HostState& h) { h.store.send_orders.clear(); });
  }
  // The pages of the user's document as stored, page 1 first.
  std::vector<zttest::Bytes> StoredPages(const std::string& user, int32_t id) {
    return server().ReadHost<std::vector<zttest::Bytes>>(zttest::kHost, [&](HostState& h) {
      std::vector<zttest::Bytes> pages;
      if (StoredDocument* d = h.store.Find(user, id))
        for (const auto& [key, bytes] : d->pages) pages.push_back(bytes);
      return pages;
    });
  }
  // The pages of each send job in the sent pot, in job order.
  std::vector<std::vector<zttest::Bytes>> JobPages() {
    return server().ReadHost<std::vector<std::vector<zttest::Bytes>>>(zttest::kHost, [](HostState& h) {
      std::vector<std::vector<zttest::Bytes>> jobs;
      for (const auto& [id, d] : h.store.Owner(kUser).documents) {
        if (d.pot != zttest::kPotSent) continue;
        jobs.emplace_back();
        for (const auto& [key, bytes] : d.pages) jobs.back().push_back(bytes);
      }
      return jobs;
    });
  }
  // The ids of the user's desk documents.
  std::vector<int32_t> Desk(const std::string& user = kUser) {
    return server().ReadHost<std::vector<int32_t>>(zttest::kHost, [&](HostState& h) {
      std::vector<int32_t> ids;
      for (const auto& [id, d] : h.store.Owner(user).documents)
        if (id != 0 && d.In(zttest::kPotDesk)) ids.push_back(id);
      return ids;
    });
  }
  // "comment new|..." of each document in the user's received pot.
  std::vector<std::string> Received(const std::string& user) {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [&](HostState& h) {
      std::vector<std::string> docs;
      for (const auto& [id, d] : h.store.Owner(user).documents)
        if (d.pot == zttest::kPotReceived)
          docs.push_back(zttest::Text(d.received.comment) + (d.read_flag ? " neu" : " gelesen"));
      return docs;
    });
  }

  // The send dialog over the frame for the documents, driven by the script.
  int RunSend(const std::vector<long>& documents, const std::function<void(HWND)>& script) {
    std::vector<long> ids = documents;
    ids.push_back(0);
    // Each with its comment as the desk list hands it on.
    auto comments = std::make_unique<char[][31]>(documents.size() + 1);
    for (std::size_t i = 0; i < documents.size(); ++i) std::snprintf(comments[i], 31, "Dokument %ld", documents[i]);
    CDialogSendSelect dialog(&Frame(), app_->m_pJournal, nullptr, ids.data(), comments.get());
    Boxes().ExpectDialog(IDD_SEND_SELECT, script);
    return static_cast<int>(dialog.DoModal());
  }

  // In the send dialog: a row of a list clicked and "&Hinzufügen".
  static void AddRow(HWND dialog, int list, int row) {
    zt::ui::testing::ClickListRow(GetDlgItem(dialog, list), row);
    Click(dialog, IDC_SEND_ADD);
  }
  // The entry of the id (shown in the entries list) added.
  static void ChooseEntry(HWND dialog, const std::string& id) {
    const std::vector<std::string> rows = TreeRows(GetDlgItem(dialog, IDC_SEND_ENTRIES));
    for (std::size_t row = 0; row < rows.size(); ++row)
      if (rows[row].rfind(id + "|", 0) == 0) return AddRow(dialog, IDC_SEND_ENTRIES, static_cast<int>(row));
    ADD_FAILURE() << "no entry " << id;
  }
  static void ChooseGroup(HWND dialog, const std::string& id) {
    const std::vector<std::string> rows = TreeRows(GetDlgItem(dialog, IDC_SEND_GROUPS));
    for (std::size_t row = 0; row < rows.size(); ++row)
      if (rows[row].rfind(id + "|", 0) == 0) return AddRow(dialog, IDC_SEND_GROUPS, static_cast<int>(row));
    ADD_FAILURE() << "no group " << id;
  }
  static void ChooseNumber(HWND dialog, const std::string& number) {
    zt::ui::testing::TypeInto(GetDlgItem(dialog, IDC_SEND_NUMBER), number);
    Click(dialog, IDC_SEND_ADD);
  }
  static void Retype(HWND dialog, int id, const std::string& text) {
    SetWindowText(GetDlgItem(dialog, id), "");
    zt::ui::testing::TypeInto(GetDlgItem(dialog, id), text);
  }
  // The first column of each row of a list.
  static std::vector<std::string> Ids(HWND dialog, int list) {
    std::vector<std::string> ids;
    for (const std::string& row : TreeRows(GetDlgItem(dialog, list))) ids.push_back(row.substr(0, row.find('|')));
    return ids;
  }
  // The notice expected, its text checked and OK clicked.
  void ExpectNotice(const std::string& text) {
    Boxes().ExpectDialog(IDD_NOTIFICATION, [text](HWND notice) {
      EXPECT_EQ(ItemText(notice, IDC_NOTIFICATION_TEXT), text);
      Click(notice, IDC_NOTIFICATION_OK);
    });
  }
};

}  // namespace ztclienttest

#endif
