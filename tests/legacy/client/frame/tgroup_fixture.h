// The recipient groups as a person meets them in the fax client: logged in
// as "bauer", the server holding the telebook "common" (and "leer", which
// is empty), the user groups "technik" and "verkauf" and a second user;
// helpers that read the editor's lists and the server's groups.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_TGROUP_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_TGROUP_FIXTURE_H

#include <string>
#include <vector>

#include "legacy/client/shared/tgroup_dialog.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {

inline constexpr const char* kError = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
inline constexpr uint32_t kPutGroup = 63, kGetGroup = 64, kDeleteGroup = 66, kPutMember = 67, kDeleteMember = 69,
                          kEntryBlock = 83;

// The rows of a tree list, the texts of each row joined with "|".
inline std::vector<std::string> TreeRows(HWND tree) {
  std::vector<std::string> rows;
  SFTTREE_COLUMN* columns = nullptr;
  const int count = static_cast<int>(SftTree_WndProc(tree, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns)));
  for (int row = 0; row < SftTree_WndProc(tree, SFTTREE_GETCOUNT, 0, 0); ++row) {
    std::string line;
    for (int column = 0; column < count; ++column) {
      SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column), 0);
      char text[128] = {};
      SftTree_WndProc(tree, SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
      line += std::string(column ? "|" : "") + text;
    }
    rows.push_back(line);
  }
  return rows;
}

// A control of the window at any depth (a page's box inside a sheet).
inline HWND Descendant(HWND top, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      top,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline std::string ItemText(HWND dialog, int id) {
  char text[128] = {};
  GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

class TgroupTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    With([](zttest::HostState& h) {
      h.AddUser("meier", "x");
      zttest::SetText(h.store.groups["technik"].name, "technik");
      zttest::SetText(h.store.groups["verkauf"].name, "verkauf");
      for (const char* id : {"common", "leer"}) {
        ts_o_tebu& book = h.store.telebooks[id].record;
        zttest::SetText(book.tebu, id);
        book.permissions[2] = 0x3f;
      }
    });
    AddEntries("common", 3);
  }
  // Entries e01, e02, ... of the telebook, every third a telex entry, the
  // even ones internal.
  void AddEntries(const char* tebu, int count, int first = 1) {
    With([&](zttest::HostState& h) {
      for (int i = first; i < first + count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "e%02d", i % 100);
        ts_o_tebul& entry = h.store.telebooks[tebu].entries[id];
        zttest::SetText(entry.tebu, tebu);
        zttest::SetText(entry.entry, id);
        zttest::SetText(entry.name, std::string("Kunde ") + id);
        zttest::SetText(entry.number, "TSI");
        zttest::SetText(entry.text, "040 " + std::to_string(i));
        entry.flag = i % 2 == 0;
        entry.net_type = i % 3 == 0 ? 2 : 1;
      }
    });
  }
  // A group on the server with its owner and rights.
  void AddGroup(const char* id, const char* owner, unsigned char owner_rights, unsigned char everyone,
                const std::vector<std::pair<std::string, std::string>>& members = {}) {
    With([&](zttest::HostState& h) {
      zttest::RecipientGroup& group = h.store.tgroups[id];
      zttest::SetText(group.record.group, id);
      zttest::SetText(group.record.owner_user, owner);
      zttest::SetText(group.record.host, zttest::kHost);
      group.record.permissions[0] = static_cast<char>(owner_rights);
      group.record.permissions[2] = static_cast<char>(everyone);
      for (const auto& member : members) group.members.insert(member);
    });
  }
  bool GroupExists(const std::string& id) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) { return h.store.tgroups.count(id) > 0; });
  }
  ts_o_tgroup Group(const std::string& id) {
    return server().ReadHost<ts_o_tgroup>(zttest::kHost,
                                                  [&](zttest::HostState& h) { return h.store.tgroups[id].record; });
  }
  std::vector<std::string> Members(const std::string& id) {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [&](zttest::HostState& h) {
      std::vector<std::string> members;
      for (const auto& [tebu, entry] : h.store.tgroups[id].members) members.push_back(tebu + "|" + entry);
      return members;
    });
  }
  // The alpha procedures called since the mark, in order, of those given.
  std::vector<uint32_t> CallsSince(size_t mark, const std::vector<uint32_t>& of) {
    return server().ReadHost<std::vector<uint32_t>>(zttest::kHost, [&](zttest::HostState& h) {
      std::vector<uint32_t> calls;
      for (size_t i = mark; i < h.calls.size(); ++i)
        for (uint32_t p : of)
          if (h.calls[i].program == "alpha" && h.calls[i].procedure == p) calls.push_back(p);
      return calls;
    });
  }
  size_t CallMark() {
    return server().ReadHost<size_t>(zttest::kHost, [](zttest::HostState& h) { return h.calls.size(); });
  }
  // The editor run modally over the frame, driven by the script.
  int RunEditor(const o_tgroup* group, const std::function<void(HWND)>& script) {
    CDialogTelGroup editor(&Frame(), group);
    Boxes().ExpectDialog(IDD_TGROUP, script);
    return static_cast<int>(editor.DoModal());
  }
};

}  // namespace ztclienttest

#endif
