/*
 * Shows the users of one server in a list and hands the chosen row back through gParameters.
 * StartUp reads an optional host from gParameters, selects that server in the combo and loads the
 * list; a later choice in the combo loads it anew. UsersListViewFill reads in batches through
 * mUsersView: while it is null a fill starts from the first user, otherwise it goes on where the
 * last batch ended. mFilling is raised while code sets the combo, so that Server_Click takes no
 * notice.
 */
#include "admin/gui/users/frm_user_selection.h"

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/loader_control.h"
#include "admin/gui/users/user_servers_combo.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// A user's row: its name as key and text, its comment, its server's host.
void AppendUserRow(ListView& list, IUser* user) {
  const std::string name = TextProperty(user, &IUser::get_UserName);
  // The host goes into the row's tag, where HandBack picks it up.
  AppendRow(list, {name, name, {TextProperty(user, &IUser::get_Comment)},
                   HostNameOf(Object<IServer>(user, &IUser::get_Server).Get()), "User"});
}

}  // namespace

frmUserSelection& UserSelection() {
  static frmUserSelection form;
  return form;
}

void frmUserSelection::Design() {
  Caption("User Selection");
  Move(0, 0, 7035, 4140);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lblServer = Add<zt::ui::Label>("lblServer", {60, 165, 1020, 285});
  lblServer->Caption("Server");
  cboServer = Add<ComboBox>("cboServer", {1140, 120, 5715, 315});
  cboServer->Style(vbComboDropdownList);
  cboServer->Click = [this] { Server_Click(); };
  lvUsers = DesignList("lvUsers", {60, 555, 6795, 2630});
  DesignButtons({60, 3300, 1215, 375}, {4380, 3300, 2475, 375});
}

void frmUserSelection::ListColumns() {
  SetColumns({{"UserName", "UserView", "UserName"}, {"UserComment", "UserView", "UserComment"}});
}

void frmUserSelection::ArrangeControls(int state) {
  if (state == kSelectionEmpty) {
    mFilling = true;
    if (cboServer->ListCount() > 0) cboServer->ListIndex(0);
    mFilling = false;
  }
  lblServer->Enabled(true);
  cboServer->Enabled(true);
  if (state == kSelectionEmpty) SetFocusAndSelect(*cboServer);
}

void frmUserSelection::UsersListViewFill(std::int32_t count) {
  ShowBusyPointer();
  RunTrapped([&] {
    LoaderFill fill(*loader_.Get(), count);
    const std::string combo_text = cboServer->Text();
    // Nothing to read from: the rows end here, so nobody asks again.
    if (combo_text.empty()) return fill.SetEnd(kNoMoreItems);
    // The server is looked up for the first batch only. Later batches find mUsersView set and
    // continue from it with server left null.
    ComPtr<IServer> server;
    if (!mUsersView) {
      Step([&] { StartList(); });
      Step([&] { server = StoredServer(GetBracketText(combo_text)); });
      if (!server) return fill.SetEnd(kNoMoreItems);
    }
    FillBatch<IUsersView, IUser>(
        fill, mUsersView,
        [&] { return Object<IUsersView>(Object<IUsers>(server.Get(), &IServer::get_Users).Get(), &IUsers::get_CreateView); },
        &IUsersView::get_GetFirst, &IUsersView::get_GetNext, [&](IUser* user) {
          AppendUserRow(*lvUsers, user);
          return true;
        });
  });
  ShowDefaultPointer();
}

void frmUserSelection::ReloadUserList() {
  RunTrapped([&] { Step([&] { RestartList(); }); });
}

void frmUserSelection::Server_Click() {
  // Without this test StartUp would read the list twice, since it reloads after setting the combo.
  if (mFilling) return;
  ReloadUserList();
  // The none row, always the first.
  if (lvUsers->Count() > 0) lvUsers->SelectedItem(&lvUsers->Item(1));
}

void frmUserSelection::StartUp() {
  // Drops a step's error without a message and clears Err, so that the steps after it still run.
  auto skip = [](const std::function<void()>& step) {
    Trap(step);
    Err().Clear();
  };
  skip([&] { SERVERComboFill(*cboServer); });
  mHostName = gParameters.size() > 1 && gParameters[1].Key == "HostName" ? gParameters[1].Value : "";
  if (!mHostName.empty()) {
    // Becomes true only if the lookup ran and found no server; a lookup that fails with an error
    // leaves it false, and the form goes on loading.
    bool missing = false;
    skip([&] {
      ComPtr<IServer> server = StoredServer(mHostName);
      missing = !server;
      if (missing) return;
      const std::string text = ServerDisplayText(TextProperty(server.Get(), &IServer::get_Comment), HostNameOf(server.Get()));
      mFilling = true;
      // Trapped on its own so that mFilling is lowered again even if the text can't be set.
      Trap([&] { cboServer->Text(text); });
      mFilling = false;
    });
    if (missing) {
      MsgBox(Label("ServerNotExist"), vbExclamation, Caption());
      Unload();
      return;
    }
  } else {
    mFilling = true;
    skip([&] {
      if (cboServer->ListCount() > 0) cboServer->ListIndex(0);
    });
    mFilling = false;
  }
  ReloadUserList();
  SetEditState(kSelectionLoaded);
}

void frmUserSelection::HandBack() {
  ListItem* row = ChosenRow();
  // Wipes the incoming parameters first. With no chosen row, HostName and UserName go back empty.
  gParameters.assign(3, {});
  gParameters[0] = {"Refresh", mRefresh ? "-1" : "0"};
  gParameters[1] = {"HostName", row ? row->Tag : ""};
  gParameters[2] = {"UserName", row ? row->Text() : ""};
}

}  // namespace zt::admin::gui
