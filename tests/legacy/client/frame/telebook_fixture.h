// The telebook entries window as a person meets it: the recipient groups'
// server (telebooks "common" and "leer", user "bauer" logged in) with
// helpers that seed numbered entries, read the server's entries and
// telebooks, and the blocks the window asked for.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_TELEBOOK_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_TELEBOOK_FIXTURE_H

#include <rpc/rpc.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "legacy/client/shared/telefon_select_dialog.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"

namespace ztclienttest {

class TelebookTest : public TgroupTest {
 protected:
  static constexpr uint32_t kPutTbook = 77, kGetTbook = 78, kDeleteTbook = 80, kPutEntry = 81, kGetEntry = 82,
                            kDeleteEntry = 84;

  void SetUp() override {
    TgroupTest::SetUp();
    With([](zttest::HostState& h) { h.store.telebooks["common"].entries.clear(); });
  }
  // The session of the window, with the server's telebook block size.
  void LoggedInWithBlocks(int block_size) {
    With([&](zttest::HostState& h) { h.config["PHONEBOOKB"] = std::to_string(block_size); });
    LoggedIn();
  }
  static std::string Numbered(int i) {
    char id[16];
    std::snprintf(id, sizeof id, "t%03d", i);
    return id;
  }
  // Entries t001 to t<count>: "Kunde t001", TSI "T001", phone "040 1", the
  // even ones internal, every third a telex entry.
  void AddNumbered(const char* tebu, int count) {
    for (int i = 1; i <= count; ++i)
      AddEntry(tebu, Numbered(i), "Kunde " + Numbered(i), "T" + Numbered(i).substr(1), "040 " + std::to_string(i),
               i % 2 == 0, i % 3 == 0 ? 2 : 1);
  }
  void AddEntry(const char* tebu, const std::string& id, const std::string& comment, const std::string& tsi,
                const std::string& phone, bool internal, short net) {
    With([&](zttest::HostState& h) {
      ts_o_tebul& entry = h.store.telebooks[tebu].entries[id];
      entry = ts_o_tebul{};
      zttest::SetText(entry.tebu, tebu);
      zttest::SetText(entry.entry, id);
      zttest::SetText(entry.name, comment);
      zttest::SetText(entry.number, tsi);
      zttest::SetText(entry.text, phone);
      entry.flag = internal;
      entry.net_type = net;
    });
  }
  // The server's entries of a telebook, "id|comment|TSI|phone|flag|net".
  std::vector<std::string> Entries(const std::string& tebu) {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [&](zttest::HostState& h) {
      std::vector<std::string> entries;
      for (const auto& [id, e] : h.store.telebooks[tebu].entries)
        entries.push_back(zttest::Text(e.entry) + "|" + zttest::Text(e.name) + "|" + zttest::Text(e.number) + "|" +
                          zttest::Text(e.text) + "|" + std::to_string(e.flag) + "|" + std::to_string(e.net_type));
      return entries;
    });
  }
  bool TbookExists(const std::string& id) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) { return h.store.telebooks.count(id) > 0; });
  }
  ts_o_tebu Tbook(const std::string& id) {
    return server().ReadHost<ts_o_tebu>(zttest::kHost, [&](zttest::HostState& h) { return h.store.telebooks[id].record; });
  }
  // A telebook on the server with its owner and rights.
  void AddTbook(const char* id, const char* owner, unsigned char owner_rights, unsigned char everyone,
                const char* comment = "") {
    With([&](zttest::HostState& h) {
      ts_o_tebu& book = h.store.telebooks[id].record;
      book = ts_o_tebu{};
      zttest::SetText(book.tebu, id);
      zttest::SetText(book.name, comment);
      zttest::SetText(book.owner_user, owner);
      zttest::SetText(book.host, zttest::kHost);
      book.permissions[0] = static_cast<char>(owner_rights);
      book.permissions[2] = static_cast<char>(everyone);
    });
  }
  // The window's record of a telebook as the list hands it over.
  static o_tebu Record(const char* id, const char* comment = "") {
    o_tebu book{};
    std::snprintf(book.tebu, sizeof book.tebu, "%s", id);
    std::snprintf(book.name, sizeof book.name, "%s", comment);
    std::snprintf(book.owner_user, sizeof book.owner_user, "%s", kUser);
    std::snprintf(book.host, sizeof book.host, "%s", zttest::kHost);
    book.permissions[0] = 0x3f;
    return book;
  }
  // The entry blocks asked since the mark: "start,count".
  std::vector<std::string> BlocksSince(size_t mark) {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [&](zttest::HostState& h) {
      std::vector<std::string> asked;
      for (size_t i = mark; i < h.entry_blocks.size(); ++i)
        asked.push_back(h.entry_blocks[i].start + "," + std::to_string(h.entry_blocks[i].count));
      return asked;
    });
  }
  size_t BlockMark() {
    return server().ReadHost<size_t>(zttest::kHost, [](zttest::HostState& h) { return h.entry_blocks.size(); });
  }
  size_t AllCalls() {
    return server().ReadHost<size_t>(zttest::kHost, [](zttest::HostState& h) { return h.calls.size(); });
  }
 public:
  // An entry block as the server would send it, of these entry ids (fax
  // entries of "common"); other fixtures' tests fake blocks with it too.
  static std::vector<uint8_t> EntryBlockOf(const std::vector<std::string>& ids) {
    std::vector<o_tebul_node> nodes(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      std::snprintf(nodes[i].entry.tebu, sizeof nodes[i].entry.tebu, "common");
      std::snprintf(nodes[i].entry.entry, sizeof nodes[i].entry.entry, "%s", ids[i].c_str());
      std::snprintf(nodes[i].entry.name, sizeof nodes[i].entry.name, "Kunde %s", ids[i].c_str());
      nodes[i].entry.net_type = 1;
      nodes[i].next = i + 1 < ids.size() ? &nodes[i + 1] : nullptr;
    }
    o_get_tebul_ll_o block{static_cast<int32_t>(ids.size()), ids.empty() ? nullptr : nodes.data()};
    std::vector<uint8_t> bytes(65536);
    XDR x;
    xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_ENCODE);
    EXPECT_TRUE(xdr_o_get_tebul_ll_o(&x, &block));
    bytes.resize(xdr_getpos(&x));
    xdr_destroy(&x);
    return bytes;
  }

 protected:
  // The window run modally over the frame, driven by the script.
  int RunWindow(const o_tebu* tbook, const std::function<void(HWND)>& script) {
    CDialogTelefonSelect window(&Frame(), tbook);
    Boxes().ExpectDialog("Telefonbuch", script);
    return static_cast<int>(window.DoModal());
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  static void Click(HWND dialog, int id) { zt::ui::testing::ClickWindow(Item(dialog, id)); }
  static std::vector<std::string> Ids(HWND list) {
    std::vector<std::string> ids;
    for (const std::string& row : TreeRows(list)) ids.push_back(row.substr(0, row.find('|')));
    return ids;
  }
};

}  // namespace ztclienttest

#endif
