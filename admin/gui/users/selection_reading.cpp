/*
 * Carries a choice to a selection form and back through the shared gParameters. SelectUser and
 * SelectGroup size it, put the current choice behind the first pair, show the form modally and
 * read the reply from the same places. The reply is moved out before it is judged, so a failing
 * look-up leaves nothing behind for the next caller.
 */
#include "admin/gui/users/selection_reading.h"

#include <utility>
#include <vector>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/users/frm_group_selection.h"
#include "admin/gui/users/frm_user_selection.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;

template <class T, class I>
ComPtr<T> ItemOf(I* collection, const std::string& key) {
  ComPtr<T> item;
  OwnedBstr text(BstrFromUtf8(key));
  zt::ui::CheckHresult(collection->get_Item(text.b, item.Put()));
  return item;
}

}  // namespace

ComPtr<IUser> UserOfHost(const std::string& host, const std::string& user) {
  ComPtr<IServer> server = ItemOf<IServer>(Object<IServers>(&Root(), &IAdministrator::get_Servers).Get(), host);
  return ItemOf<IUser>(Object<IUsers>(server.Get(), &IServer::get_Users).Get(), user);
}

std::vector<ParameterPair> TakeReply(size_t pairs) {
  std::vector<ParameterPair> reply = std::move(gParameters);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  gParameters.clear();
  // Short replies are padded: an empty one becomes three empty pairs for a user, which Confirmed
  // refuses, and reply[2] still exists.
  reply.resize(pairs);
  return reply;
}

bool Confirmed(const std::vector<ParameterPair>& reply) {
  // "-1" is the number behind True in Visual Basic, written as text.
  return !reply.empty() && reply[0].Key == "Refresh" && reply[0].Value == "-1";
}

bool ReadUserSelection(ComPtr<IUser>& chosen) {
  const std::vector<ParameterPair> reply = TakeReply(3);
  if (!Confirmed(reply)) return false;
  // Only a confirmed reply touches `chosen`: cancelling keeps the caller's value, while a failed
  // look-up leaves it null.
  chosen.Reset();
  const std::string& host = reply[1].Value;
  if (host.empty()) return true;
  chosen = UserOfHost(host, reply[2].Value);
  return true;
}

bool SelectUser(zt::ui::Form& owner, IUser* current, ComPtr<IUser>& chosen) {
  // The first pair stays empty, so a form that writes no reply reads as cancelled.
  gParameters.assign(3, {});
  if (current) {
    gParameters[1] = {"HostName", HostNameOf(Object<IServer>(current, &IUser::get_Server).Get())};
    gParameters[2] = {"UserName", TextProperty(current, &IUser::get_UserName)};
  }
  UserSelection().Show(zt::ui::vbModal, &owner);
  return ReadUserSelection(chosen);
}

bool ReadGroupSelection(std::string& chosen) {
  const std::vector<ParameterPair> reply = TakeReply(2);
  if (!Confirmed(reply)) return false;
  // The reply has no pair that tells a group named like the none row from
  // it: such a group reads as none.
  chosen = reply[1].Value == Label("(None)") ? std::string() : reply[1].Value;
  return true;
}

bool SelectGroup(zt::ui::Form& owner, const std::string& current, std::string& chosen) {
  gParameters.assign(2, {});
  if (!current.empty()) gParameters[1] = {"GroupName", current};
  GroupSelection().Show(zt::ui::vbModal, &owner);
  return ReadGroupSelection(chosen);
}

}  // namespace zt::admin::gui
