// The user and group forms' tests: the servers, users and groups of the
// list's tests on the test server, the program's find dialog, and a caller
// form that asks the selections as the forms with such fields do.
#ifndef ZT_TESTS_ADMIN_GUI_USERS_SELECTIONS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_USERS_SELECTIONS_FIXTURE_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/frm_find.h"
#include "admin/gui/users/frm_group_selection.h"
#include "admin/gui/users/frm_user_selection.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/find_dialog_fixture.h"
#include "tests/admin/gui/listview/listview_fixture.h"
#include "tests/admin/gui/users/caller_form.h"

namespace zt::admin::gui::testing {

using zt::ui::Form;
using zt::ui::ListView;
using zt::ui::testing::Click;
using zt::ui::testing::PressKey;

class SelectionsTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    if (!gAdministrator) gAdministrator = LoggedOnRoot();
    find_.Open();
  }
  void TearDown() override {
    caller_.reset();
    find_.Close();
    ListViewTest::TearDown();
  }

  static std::string GroupName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "g%04d", i);
    return name;
  }
  static void SeedGroup(const std::string& name, const std::string& comment = "") {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_group g{};
      zttest::SetText(g.name, name);
      zttest::SetText(g.comment, comment);
      h.admin.master.groups[name] = g;
    });
  }
  static void SeedGroups(int count) {
    for (int i = 0; i < count; ++i) SeedGroup(GroupName(i), "comment " + std::to_string(i));
  }
  static void SeedMember(const std::string& group, const std::string& host, const std::string& user) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_groupl m{};
      zttest::SetText(m.group, group);
      zttest::SetText(m.host, host);
      zttest::SetText(m.user, user);
      h.admin.master.members.push_back(m);
    });
  }
  // The stored members of the group as "host/user", in their order.
  static std::vector<std::string> StoredMembers(const std::string& group) {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [&](zttest::HostState& h) {
      std::vector<std::string> members;
      for (const ts_o_groupl& m : h.admin.master.members)
        if (zttest::Text(m.group) == group) members.push_back(zttest::Text(m.host) + "/" + zttest::Text(m.user));
      return members;
    });
  }
  // The master's change log entries that begin with the prefix.
  static std::vector<std::string> Logged(const std::string& prefix) {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [&](zttest::HostState& h) {
      std::vector<std::string> entries;
      for (const std::string& entry : h.admin.log)
        if (entry.rfind(prefix, 0) == 0) entries.push_back(entry);
      return entries;
    });
  }
  static void ClearLog() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
  }

  // Each row of a list as "Key|Text|sub-items...|Tag".
  static std::vector<std::string> RowsOf(const ListView& list) {
    std::vector<std::string> rows;
    for (int i = 1; i <= list.Count(); ++i) {
      zt::ui::ListItem& item = list.Item(i);
      std::string row = item.Key() + "|" + item.Text();
      for (int c = 1; c < list.ColumnCount(); ++c) row += "|" + item.SubItems(c);
      rows.push_back(row + "|" + item.Tag);
    }
    return rows;
  }
  static LONG EndItemsOf(IDynamicLoad* loader) {
    LONG end = 1;
    EXPECT_NE(loader, nullptr);
    if (loader) {
      EXPECT_EQ(loader->get_EndItems(&end), S_OK);
    }
    return end;
  }
  // The text of the list's chosen row (focused and selected); "" for none.
  static std::string Chosen(const ListView& list) {
    zt::ui::ListItem* row = list.SelectedItem();
    return row && row->Selected() ? row->Text() : "";
  }

  // The caller form shown, as a form with a user or group field.
  CallerForm& Caller() {
    if (!caller_) {
      caller_ = std::make_unique<CallerForm>();
      caller_->Show();
    }
    return *caller_;
  }
  // The caller's button pressed; the script drives the selection once its
  // start-up has run.
  template <class Selection>
  void Choose(zt::ui::CommandButton& button, const char* form_name, const std::function<void(Selection&)>& script) {
    Boxes().ExpectModal(form_name, [&](Form& form) {
      zt::ui::AdvanceClock(1);
      script(dynamic_cast<Selection&>(form));
      if (form.Loaded()) form.Unload();
    });
    Click(button);
  }
  void ChooseUser(const std::function<void(frmUserSelection&)>& script) {
    Choose<frmUserSelection>(*Caller().cmdUser, "frmUserSelection", script);
  }
  void ChooseGroup(const std::function<void(frmGroupSelection&)>& script) {
    Choose<frmGroupSelection>(*Caller().cmdGroup, "frmGroupSelection", script);
  }
  // A selection shown for the request as it stands in gParameters, without
  // a caller to read its reply.
  template <class Selection>
  void ShowForRequest(Selection& selection, const std::function<void(Selection&)>& script) {
    Boxes().ExpectModal(selection.Name(), [&](Form& form) {
      zt::ui::AdvanceClock(1);
      if (form.Loaded()) script(dynamic_cast<Selection&>(form));
      if (form.Loaded()) form.Unload();
    });
    selection.Show(zt::ui::vbModal, &Caller());
  }

  // The find dialog opened by the selection's Find button with the text
  // typed and Enter pressed.
  void FindWithButton(zt::ui::CommandButton& find_button, const std::string& text, const char* code) {
    Boxes().ExpectModal("frmFind", [&](Form& form) {
      frmFind& f = dynamic_cast<frmFind&>(form);
      EXPECT_EQ(f.Tag, code);
      f.edtFindText->Text("");
      zt::ui::testing::Type(*f.edtFindText, text);
      PressKey(*f.edtFindText, zt::ui::VK_RETURN);
      if (f.Visible()) Click(*f.cmdCancel);
    });
    Click(find_button);
  }

  ScopedFindDialog find_;
  std::unique_ptr<CallerForm> caller_;
};

}  // namespace zt::admin::gui::testing

#endif
