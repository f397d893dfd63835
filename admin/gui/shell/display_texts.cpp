/*
 * Turns users, groups and servers of the object model into one-line display texts and cuts names
 * back out of such texts. The builders that read an object do so under a trap, so a failed
 * property call is reported and the caller gets an empty text if the administrator ends it. The
 * parsers look only at brackets, "@" and the "(None)" label, so a change to the layout on one side
 * has to be made on the other.
 */
#include "admin/gui/shell/display_texts.h"

#include <functional>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using zt::ui::Trim;

// Runs the routine under its own trap: the empty text after OK or Cancel.
std::string Trapped(const std::function<std::string()>& make) {
  // The whole routine is a single step, so Retry reads every property again; text is assigned only
  // once that step succeeds.
  std::string text;
  RunTrapped([&] { text = StepValue<std::string>(make); });
  return text;
}

// The part between the first "(" and the next ")", or the whole text.
std::string UserPart(const std::string& text) {
  const size_t open = text.find('(');
  if (open == std::string::npos) return text;
  const size_t close = text.find(')', open + 1);
  // "Sales (ann@pbx)" has its brackets at 6 and 14, so 7 characters from 7 on give "ann@pbx".
  // Without a closing bracket the rest of the text is taken.
  return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

// "user@host", the host being the user's server's.
std::string NameAtHost(IUser* user) {
  const std::string name = TextProperty(user, &IUser::get_UserName);
  zt::com::ComPtr<IServer> server;
  zt::ui::CheckHresult(user->get_Server(server.Put()));
  // A call can succeed and still deliver no server; raising an error here keeps the null pointer
  // from being used below.
  if (!server) zt::ui::CheckHresult(E_POINTER);
  return name + "@" + TextProperty(server.Get(), &IServer::get_HostName);
}

bool IsNone(const std::string& text) { return text.empty() || text == Label("(None)"); }

}  // namespace

std::string UserDisplayText(IUser* user) {
  return Trapped([&] {
    if (!user) return Label("(None)");
    return TextProperty(user, &IUser::get_Comment) + " (" + NameAtHost(user) + ")";
  });
}

std::string UserAtHost(IUser* user) {
  return Trapped([&] {
    if (!user) return Label("(None)");
    return NameAtHost(user);
  });
}

std::string GroupDisplayText(IGroup* group) {
  return Trapped([&] {
    if (!group) return Label("(None)");
    return Trim(TextProperty(group, &IGroup::get_Comment)) + " (" +
           Trim(TextProperty(group, &IGroup::get_GroupName)) + ")";
  });
}

std::string ServerNameWithComment(IServer* server) {
  return Trapped([&] {
    if (!server) return Label("(None)");
    return Trim(TextProperty(server, &IServer::get_HostName)) + " (" +
           Trim(TextProperty(server, &IServer::get_Comment)) + ")";
  });
}

std::string ServerDisplayText(const std::string& comment, const std::string& host_name) {
  // Trimming serves only the blank test; both parts go into the text as given.
  return Trim(host_name).empty() ? std::string() : comment + " (" + host_name + ")";
}

std::string RangeText(std::int32_t low, std::int32_t high) {
  return Trim(std::to_string(low) + ".." + std::to_string(high));
}

std::string UserNameFromDisplayText(const std::string& text) {
  if (IsNone(text)) return {};
  const std::string part = UserPart(text);
  // Without an "@" the whole part is the name, so a bare "ann" comes back as "ann".
  return Trim(part.substr(0, part.find('@')));
}

std::string HostNameFromDisplayText(const std::string& text) {
  if (IsNone(text)) return {};
  const std::string part = UserPart(text);
  const size_t at = part.find('@');
  if (at == std::string::npos) return {};
  const size_t second = part.find('@', at + 1);
  // A second "@" ends the host: "ann@pbx@x" gives "pbx".
  return Trim(part.substr(at + 1, second == std::string::npos ? std::string::npos : second - at - 1));
}

std::string GetBracketText(const std::string& text) {
  return Trapped([&]() -> std::string {
    if (Trim(text).empty()) return {};
    if (Trim(text) == Label("(None)")) return text;
    // The test is on the untrimmed text, so a blank after the bracket gives the empty text. The
    // check for a blank text above also keeps back() off an empty string.
    if (text.back() != ')') return {};
    const size_t open = text.rfind('(');
    if (open == std::string::npos) return {};
    return text.substr(open + 1, text.size() - open - 2);
  });
}

}  // namespace zt::admin::gui
