// The master program (vovor): the installation's users, servers, device
// types, devices, printers, groups, routes, configuration values and the
// administrator password, with an ordered log of what was put and deleted.
// The procedures on the records of the user program's store (telebooks,
// mail-user lines, gateway users, reply addresses) answer through the user
// program's own handlers.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "devices.h"
#include "documents.h"
#include "events.h"
#include "installation.h"
#include "routes.h"
#include "telebooks.h"
#include "tests/server/alpha_family_support.h"
#include "tests/server/device_forms.h"
#include "tests/server/programs.h"
#include "values.h"
#include "vovor.h"

namespace zttest {
namespace {

// Serves the vovor calls out of in-memory tables: a row of the procedure table decodes the
// argument, a handler here reads or changes a table of the host's master store, and the filled
// result is encoded again. The handlers ask c.Refusing() before they work on a table of records; a
// refused call leaves the result as it came, or puts the refusal code there when the result has
// room for a status. Devices and routes are kept in their version 1 form only, and older forms are
// converted on the way in and out. Puts and deletes go to a log shared with the theta program.
MasterStore& Master(CallContext& c) { return c.host.admin.master; }
// The entries of all programs go into one vector, so their order across programs can be checked;
// the leading word tells them apart. Putting user anna of host h1 gives "vovor put_user h1/anna".
void Log(CallContext& c, const std::string& action, const std::string& key) {
  c.host.admin.log.push_back("vovor " + action + " " + key);
}

// Copies a fixed field into one of another width, cut to it.
template <std::size_t To, std::size_t From>
void Copy(char (&to)[To], const char (&from)[From]) {
  // Both widths are deduced from the arrays, so a plain pointer does not compile here. The
  // destination comes first, as with memcpy.
  SetText(to, Text(from));
}

// The user program answers these with its handlers; looked up at call time.
template <uint32_t AlphaNumber>
void ForwardToAlpha(CallContext& c, void* arg, void* result) {
  // The arguments pass through untyped, so this works only while the row names the same record
  // types as the user program's row of that number. When that program has no such row, the result
  // stays as it came. A lookup while the table below is being built could meet kAlphaProgram
  // before its own initialization, since the order between source files is not fixed.
  if (const Procedure* row = kAlphaProgram.Find(AlphaNumber)) row->invoke(c, arg, result);
}

// Builds a row that has this program's number and name but runs another program's handler. The XDR
// routines fix Arg and Result, from which the sizes follow; AlphaNumber cannot be deduced and has
// to be given, which is why the rows spell out all three.
template <typename Arg, typename Result, uint32_t AlphaNumber>
Procedure AlphaRow(uint32_t number, const char* name, bool_t (*xdr_arg)(XDR*, Arg*),
                   bool_t (*xdr_result)(XDR*, Result*)) {
  return Procedure{number,           name, AsProc(xdr_arg), sizeof(Arg), AsProc(xdr_result), sizeof(Result),
                   &ForwardToAlpha<AlphaNumber>};
}

void Nothing(CallContext&, Void&, Void&) {}

// A keyed table's put, get, list and delete, for records whose key is their
// first field.
template <typename Rec, typename Map>
void PutKeyed(CallContext& c, Map& table, const std::string& key, const Rec& rec, const char* action,
              ts_bool_value& out) {
  // The key and the record are worked out by the caller before this check, so a conversion such as
  // FromOld runs for a refused call too, but nothing is stored or logged then. An existing record
  // under the key is replaced as a whole, not merged.
  if (c.Refusing()) return;
  table[key] = rec;
  Log(c, action, key);
  out.value = TRUE;
}

template <typename Map>
void DeleteKeyed(CallContext& c, Map& table, const std::string& key, const char* action, ts_bool_value& out) {
  // The delete is logged even when the key is not in the table; only the result tells the two
  // cases apart, since erase returns the number of removed entries, 0 or 1.
  if (c.Refusing()) return;
  Log(c, action, key);
  out.value = table.erase(key) > 0;
}

// Appends one node per table entry in key order and lets the caller's fill copy or convert the
// record into it, as the node's member has another name in each list type. The count is returned,
// because the result records differ and the caller has to store it.
template <typename Node, typename Map, typename Fill>
int FillList(const Map& table, Node** head, Fill fill) {
  ListBuilder<Node> list(head);
  int count = 0;
  for (const auto& [key, rec] : table) {
    fill(*list.Append(), rec);
    ++count;
  }
  return count;
}

// ------------------------------------------------------------------- users

void PutUser(CallContext& c, ts_o_user_rec& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // The host comes first in the key, so the users of one host lie next to each other in the map.
  // GetUserBlock depends on this order.
  Master(c).users[{Text(in.HostName), Text(in.UserName)}] = in;
  Log(c, "put_user", Text(in.HostName) + "/" + Text(in.UserName));
  out.value = TRUE;
}

void GetUser(CallContext& c, ts_o_user_key& in, ts_o_user_rec& out) {
  if (c.Refusing()) return;
  // A user that is not found is no error here: the result record simply stays as it arrived.
  const auto it = Master(c).users.find({Text(in.host), Text(in.user)});
  if (it != Master(c).users.end()) out = it->second;
}

void GetUsers(CallContext& c, Void&, ts_a_get_system_userlist_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).users, &out.list, [](ts_o_user_node& n, const ts_o_user_rec& r) { n.user = r; });
}

void DeleteUser(CallContext& c, ts_o_user_key& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Logged before the erase and whatever its outcome, so the log shows the request and the result
  // shows whether the user existed.
  Log(c, "del_user", Text(in.host) + "/" + Text(in.user));
  out.value = Master(c).users.erase({Text(in.host), Text(in.user)}) > 0;
}

// A block of the master's user list, in (host, user) order. Forward (a
// positive count) from the start user of the host on, at most count entries,
// running on into the hosts after it as a database cursor does; backward (a
// negative count) the users of the host before the start user, in ascending
// order; 0 all users of the host. HostState::user_block_size, when set,
// answers that many entries forward whatever was asked.
void GetUserBlock(CallContext& c, ts_a_get_system_userlist_llb_i& in, ts_a_get_system_userlist_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_user_node> list(&out.list);
  const auto& users = Master(c).users;
  const std::string host = Text(in.host), start = Text(in.start_user);
  const std::pair<std::string, std::string> from{host, start};
  // Take anna, bert and carl on h1 and dora on h2. A count of -2 from carl starts at carl, steps
  // back to bert and anna, and answers anna, bert. The start user is never part of a backward
  // block, and user_block_size has no influence on it.
  if (in.count < 0) {
    std::vector<const ts_o_user_rec*> before;
    // Comparing with begin() has to come before the step back, as decrementing the first iterator
    // is undefined. The size test ends the walk once the wanted number is collected, and the host
    // test below ends it at the first user of an earlier host.
    for (auto it = users.lower_bound(from); it != users.begin() && static_cast<int>(before.size()) < -in.count;) {
      --it;
      if (it->first.first != host) break;
      before.push_back(&it->second);
    }
    // The walk collected the nearest user first, so the order is turned round before the list is
    // built. The vector holds pointers into the map, which stay valid because the map is not
    // changed meanwhile.
    std::reverse(before.begin(), before.end());
    for (const ts_o_user_rec* rec : before) list.Append()->user = *rec;
    out.count = static_cast<int>(before.size());
    return;
  }
  // With the users above, a count of 3 from bert gives bert, carl and dora of the next host. If
  // user_block_size is 1, the same request gives bert alone. A start user that does not exist
  // begins at the next one in order.
  const int limit = c.host.user_block_size > 0 ? c.host.user_block_size : in.count;
  for (auto it = users.lower_bound(from); it != users.end(); ++it) {
    // Only a count of 0 stops at the end of the host. It still begins at the start user, so users
    // of the host that sort before that name are not in the answer.
    if (in.count == 0 && it->first.first != host) break;
    // Tested before the append, so the block never exceeds the limit. The comparison counts on
    // out.count being zero on entry; a limit of 0 means no limit.
    if (limit > 0 && out.count == limit) break;
    list.Append()->user = it->second;
    ++out.count;
  }
}

// ------------------------------------------------------------ device types

void PutType(CallContext& c, ts_o_faxg& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).device_types, Text(in.type_name), in, "put_faxg", out);
}
// Copies the stored record whole; an unknown type name leaves the result unchanged, so the client
// sees whatever the record held before the call.
void GetType(CallContext& c, ts_userid_value& in, ts_o_faxg& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).device_types.find(Text(in.value));
  if (it != Master(c).device_types.end()) out = it->second;
}
void GetTypes(CallContext& c, Void&, ts_a_get_faxg_ll_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).device_types, &out.list, [](ts_o_faxg_node& n, const ts_o_faxg& r) { n.type = r; });
}
void DeleteType(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).device_types, Text(in.value), "del_faxg", out);
}

// ----------------------------------------------------------------- devices

ts_a_faxl_v1 FromOld(const ts_o_faxl& d) {
  // The value initialization matters: fields that the old record does not have, such as
  // number_prefix or min_digits, are not assigned below and would otherwise be undefined in the
  // stored device.
  ts_a_faxl_v1 v{};
  Copy(v.line_id, d.line_id);
  Copy(v.theta_id, d.theta_id);
  Copy(v.alpha_id, d.alpha_id);
  Copy(v.typ_id, d.typ_id);
  v.line_number = d.line_number;
  Copy(v.box_id, d.box_id);
  Copy(v.tsi, d.tsi);
  v.line_conf = d.line_conf;
  Copy(v.get_external_line, d.get_external_line);
  v.device_conf = d.device_conf;
  v.scanner_resolution = d.scanner_resolution;
  Copy(v.comment, d.comment);
  Copy(v.scanner_user_host, d.scanner_user_host);
  Copy(v.scanner_user_name, d.scanner_user_name);
  v.scanner_timeout = d.scanner_timeout;
  Copy(v.physical_device, d.physical_device);
  v.scanner_page_wait = d.scanner_page_wait;
  Copy(v.headline, d.headline);
  return v;
}

// The reverse of FromOld, for answers in the old form. Fields known only to version 1 are dropped,
// and a text longer than the old field is cut, so a device that goes out this way and is put back
// loses them.
ts_o_faxl ToOld(const ts_a_faxl_v1& v) {
  ts_o_faxl d{};
  Copy(d.line_id, v.line_id);
  Copy(d.theta_id, v.theta_id);
  Copy(d.alpha_id, v.alpha_id);
  Copy(d.typ_id, v.typ_id);
  d.line_number = v.line_number;
  Copy(d.box_id, v.box_id);
  Copy(d.tsi, v.tsi);
  d.line_conf = v.line_conf;
  Copy(d.get_external_line, v.get_external_line);
  d.device_conf = v.device_conf;
  d.scanner_resolution = v.scanner_resolution;
  Copy(d.comment, v.comment);
  Copy(d.scanner_user_host, v.scanner_user_host);
  Copy(d.scanner_user_name, v.scanner_user_name);
  d.scanner_timeout = v.scanner_timeout;
  Copy(d.physical_device, v.physical_device);
  d.scanner_page_wait = v.scanner_page_wait;
  Copy(d.headline, v.headline);
  return d;
}

// Version 0 is version 1 without the CSI prefix and with a shorter prefix.
#define ZT_DEVICE_V0_FIELDS(X)                                                                          \
  X(line_id) X(theta_id) X(alpha_id) X(typ_id) X(box_id) X(tsi) X(get_external_line) X(get_internal_line) \
  X(comment) X(physical_device) X(headline) X(number_prefix) X(account_unit) X(extra_parameters)          \
  X(scanner_user_host) X(scanner_user_name) X(calling_party_number) X(calling_party_subaddress)          \
  X(called_party_number) X(called_party_subaddress)
// Numbers have their own list because they are assigned, while the texts are arrays and need Copy.
// A field named in either list must exist under the same name in both versions, since CopyDevice
// expands the lists for both directions.
#define ZT_DEVICE_NUMBERS(X)                                                                             \
  X(line_number) X(line_conf) X(device_conf) X(min_digits) X(max_digits) X(wait_digit_timeout)            \
  X(skip_digits) X(account_factor) X(scanner_timeout) X(scanner_page_wait) X(scanner_resolution)          \
  X(max_record_time) X(silence_timeout)

// One template serves version 0 to 1 and 1 to 0. Fields that are in neither list are not touched,
// so a target that is not cleared first keeps old values there.
template <typename To, typename From>
void CopyDevice(To& to, const From& from) {
#define ZT_COPY_TEXT(f) Copy(to.f, from.f);
#define ZT_COPY_NUMBER(f) to.f = from.f;
  // The lists expand to one statement per field. The two helper macros are removed afterwards, so
  // that their names do not reach the rest of the source.
  ZT_DEVICE_V0_FIELDS(ZT_COPY_TEXT)
  ZT_DEVICE_NUMBERS(ZT_COPY_NUMBER)
#undef ZT_COPY_TEXT
#undef ZT_COPY_NUMBER
}

// Version 1 is taken over whole. Any other version number is read as the version 0 form, and the
// fields it lacks stay zero.
ts_a_faxl_v1 FromNew(const ts_a_faxl_new& d) {
  if (d.vers == 1) return d.ts_a_faxl_new_u.v1;
  ts_a_faxl_v1 v{};
  CopyDevice(v, d.ts_a_faxl_new_u.v0);
  return v;
}

// The version number and the filled arm of the union have to agree, because the XDR routine picks
// the arm to encode by that number. Other values than 1 fill the version 0 arm.
void ToNew(const ts_a_faxl_v1& v, unsigned int version, ts_a_faxl_new& out) {
  out.vers = version;
  if (version == 1) {
    out.ts_a_faxl_new_u.v1 = v;
  } else {
    CopyDevice(out.ts_a_faxl_new_u.v0, v);
  }
}

// A host whose highest compatibility level is 7 or more lists its devices as version 1, one at
// level 6 as version 0. GetCompat reports the same level to the client.
unsigned int DeviceVersionOfHost(const HostState& h) { return h.compat_highest >= 7 ? 1u : 0u; }

// Old and new procedures share one device table. Putting a device in the old form therefore
// replaces a version 1 record of the same line and clears the fields that the old form cannot
// carry.
void PutOldDevice(CallContext& c, ts_o_faxl& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).devices, Text(in.line_id), FromOld(in), "put_faxl", out);
}
// The argument has no influence: all devices are listed in order of their line, each reduced to
// the old form.
void GetOldDevices(CallContext& c, ts_int_value&, ts_a_get_faxl_ll_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).devices, &out.list,
                       [](ts_o_faxl_node& n, const ts_a_faxl_v1& r) { n.device = ToOld(r); });
}
void DeleteOldDevice(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).devices, Text(in.value), "del_faxl", out);
}

// Unlike the old put, which answers TRUE, this one answers a status: the refusal code when
// refused, and otherwise the value is left as it came.
void PutDevice(CallContext& c, ts_a_faxl_new& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  // Converted first, so the key is taken from the one stored form whatever version was sent.
  const ts_a_faxl_v1 v = FromNew(in);
  Master(c).devices[Text(v.line_id)] = v;
  Log(c, "put_faxl_new", Text(v.line_id));
}

void GetDevices(CallContext& c, ts_a_get_faxl_new_ll_i&, ts_a_get_faxl_new_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  // A version set in the store wins over the one that follows from the host's level, which lets a
  // test answer a list in a form that does not fit the level. The request's own fields are not
  // looked at.
  const unsigned int version = Master(c).device_list_version.value_or(DeviceVersionOfHost(c.host));
  out.count = FillList(Master(c).devices, &out.list,
                       [&](ts_a_faxl_new_node& n, const ts_a_faxl_v1& r) { ToNew(r, version, n.device); });
}

// The status does not tell whether the device existed: deleting an unknown line is logged and
// answered exactly like deleting a known one. The old delete, in contrast, reports it.
void DeleteDevice(CallContext& c, ts_a_del_faxl_new_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  const std::string key = Text(in.ts_a_del_faxl_new_i_u.v0);
  Log(c, "del_faxl_new", key);
  Master(c).devices.erase(key);
}

// ------------------------------------------------- printers, servers, groups

void PutPrinter(CallContext& c, ts_o_printer& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).printers, Text(in.name), in, "put_printer", out);
}
void GetPrinter(CallContext& c, ts_userid_value& in, ts_o_printer& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).printers.find(Text(in.value));
  if (it != Master(c).printers.end()) out = it->second;
}
void GetPrinters(CallContext& c, Void&, ts_a_get_printer_ll_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).printers, &out.list, [](ts_o_printer_node& n, const ts_o_printer& r) { n.printer = r; });
}
void GetPrinterBlock(CallContext& c, ts_a_get_printer_llb_i& in, ts_a_get_printer_ll_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_printer_node> list(&out.list);
  // Block chooses the printers from the start name and the count and yields pointers into the
  // table, so each record is copied into its node while the table stays unchanged.
  for (const ts_o_printer* p : Block(Master(c).printers, Text(in.start_name), in.count)) {
    list.Append()->printer = *p;
    ++out.count;
  }
}
void DeletePrinter(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).printers, Text(in.value), "del_printer", out);
}

// User servers, device servers and printer servers are keyed by host, so there is at most one of
// each kind per host, and a second put for a host replaces the first.
void PutAlpha(CallContext& c, ts_o_alpha& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).user_servers, Text(in.host), in, "put_alpha", out);
}
void GetAlpha(CallContext& c, ts_o_host_value& in, ts_o_alpha& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).user_servers.find(Text(in.value));
  if (it != Master(c).user_servers.end()) out = it->second;
}
void GetAlphas(CallContext& c, Void&, ts_o_alpha_ll_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).user_servers, &out.list, [](ts_o_alpha_node& n, const ts_o_alpha& r) { n.server = r; });
}
void DeleteAlpha(CallContext& c, ts_o_host_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).user_servers, Text(in.value), "del_alpha", out);
}

void PutTheta(CallContext& c, ts_o_theta& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).device_servers, Text(in.host), in, "put_theta", out);
}
void GetTheta(CallContext& c, ts_o_host_value& in, ts_o_theta& out) {
  if (c.Refusing()) return;
  // The lookup uses the host as text, in the same way as PutTheta made the key; both sides have to
  // keep to that or stored servers are no longer found.
  const auto it = Master(c).device_servers.find(Text(in.value));
  if (it != Master(c).device_servers.end()) out = it->second;
}
void GetThetas(CallContext& c, Void&, ts_o_theta_ll_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).device_servers, &out.list, [](ts_o_theta_node& n, const ts_o_theta& r) { n.server = r; });
}
void DeleteTheta(CallContext& c, ts_o_host_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).device_servers, Text(in.value), "del_theta", out);
}

void PutPi(CallContext& c, ts_o_pi& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).printer_servers, Text(in.host), in, "put_pi", out);
}
void GetPi(CallContext& c, ts_o_host_value& in, ts_o_pi& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).printer_servers.find(Text(in.value));
  if (it != Master(c).printer_servers.end()) out = it->second;
}
void GetPis(CallContext& c, Void&, ts_o_get_pi_ll_o& out) {
  if (c.Refusing()) return;
  // The three server kinds have their own node types, but all of them call the member server, so
  // their lists differ only in the types given to the lambda.
  out.count = FillList(Master(c).printer_servers, &out.list, [](ts_o_pi_node& n, const ts_o_pi& r) { n.server = r; });
}
void DeletePi(CallContext& c, ts_o_host_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).printer_servers, Text(in.value), "del_pi", out);
}

void PutGroup(CallContext& c, ts_o_group& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).groups, Text(in.name), in, "put_group", out);
}
void GetGroup(CallContext& c, ts_userid_value& in, ts_o_group& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).groups.find(Text(in.value));
  if (it != Master(c).groups.end()) out = it->second;
}
void GetGroups(CallContext& c, Void&, ts_a_get_groups_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).groups, &out.list, [](ts_o_group_node& n, const ts_o_group& r) { n.group = r; });
}
void DeleteGroup(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  // Removes only the group record. Its memberships are in a separate vector and stay there until
  // DeleteMember removes them.
  DeleteKeyed(c, Master(c).groups, Text(in.value), "del_group", out);
}

// A membership has no single key; group, host and user together identify it. Putting and deleting
// both use this test, so they agree on what counts as the same member.
bool SameMember(const ts_o_groupl& a, const ts_o_groupl& b) {
  return Text(a.group) == Text(b.group) && Text(a.host) == Text(b.host) && Text(a.user) == Text(b.user);
}
void PutMember(CallContext& c, ts_o_groupl& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  auto& members = Master(c).members;
  // A repeated put does not add a second entry, yet it is logged and answered TRUE like the first
  // one. The stored record is kept as it was.
  if (std::none_of(members.begin(), members.end(), [&](const ts_o_groupl& m) { return SameMember(m, in); }))
    members.push_back(in);
  Log(c, "put_groupl", Text(in.group) + "/" + Text(in.host) + "/" + Text(in.user));
  out.value = TRUE;
}
void GetMembers(CallContext& c, ts_userid_value& in, ts_o_get_groupl_ll_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_groupl_node> list(&out.list);
  // Memberships are kept in a vector, so the members come in the order they were put and not
  // sorted by name, unlike the lists taken from the maps.
  for (const ts_o_groupl& m : Master(c).members) {
    if (Text(m.group) != Text(in.value)) continue;
    list.Append()->member = m;
    ++out.count;
  }
}
void DeleteMember(CallContext& c, ts_o_groupl& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  auto& members = Master(c).members;
  // The size is remembered before the erase, since the result is whether the vector became
  // shorter.
  const auto before = members.size();
  std::erase_if(members, [&](const ts_o_groupl& m) { return SameMember(m, in); });
  Log(c, "del_groupl", Text(in.group) + "/" + Text(in.host) + "/" + Text(in.user));
  out.value = members.size() < before;
}

// ------------------------------------------------------------------ routes

ts_a_route_v1 RouteFromOld(const ts_o_route& r) {
  // Cleared first, because the old route has no poll_server and poll_document, and these two are
  // not assigned below.
  ts_a_route_v1 v{};
  Copy(v.route_name, r.route_name);
  Copy(v.comment, r.comment);
  Copy(v.extension, r.extension);
  Copy(v.tsi, r.tsi);
  Copy(v.user_host, r.user_host);
  Copy(v.user_name, r.user_name);
  Copy(v.group_name, r.group_name);
  return v;
}
// The fields poll_server and poll_document have no place in the old record and are left out, so a
// client of the old procedures cannot see them.
ts_o_route RouteToOld(const ts_a_route_v1& v) {
  ts_o_route r{};
  Copy(r.route_name, v.route_name);
  Copy(r.comment, v.comment);
  Copy(r.extension, v.extension);
  Copy(r.tsi, v.tsi);
  Copy(r.user_host, v.user_host);
  Copy(r.user_name, v.user_name);
  Copy(r.group_name, v.group_name);
  return r;
}
// Works in both directions between version 0 and version 1, which share these field names. In
// contrast to the old route it carries the two poll fields; poll_document is a plain value and is
// assigned.
template <typename To, typename From>
void CopyRoute(To& to, const From& from) {
  Copy(to.route_name, from.route_name);
  Copy(to.comment, from.comment);
  Copy(to.extension, from.extension);
  Copy(to.tsi, from.tsi);
  Copy(to.user_host, from.user_host);
  Copy(to.user_name, from.user_name);
  Copy(to.group_name, from.group_name);
  Copy(to.poll_server, from.poll_server);
  to.poll_document = from.poll_document;
}
// Everything that is not version 1 is read as version 0. What version 0 does not carry stays zero
// in the stored route.
ts_a_route_v1 RouteFromNew(const ts_a_route_new& r) {
  if (r.vers == 1) return r.ts_a_route_new_u.v1;
  ts_a_route_v1 v{};
  CopyRoute(v, r.ts_a_route_new_u.v0);
  return v;
}
// Writes the kind first and then the arm that belongs to it. The caller chooses the kind, which
// need not be the one in which the route was put.
void RouteToNew(const ts_a_route_v1& v, int kind, ts_a_route_new& out) {
  out.vers = kind;
  if (kind == 1)
    out.ts_a_route_new_u.v1 = v;
  else
    CopyRoute(out.ts_a_route_new_u.v0, v);
}

// As with devices, old and new procedures work on one table: an old put over an existing route
// clears its poll fields.
void PutOldRoute(CallContext& c, ts_o_route& in, ts_bool_value& out) {
  PutKeyed(c, Master(c).routes, Text(in.route_name), RouteFromOld(in), "put_route", out);
}
void GetOldRoute(CallContext& c, ts_userid_value& in, ts_o_route& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).routes.find(Text(in.value));
  // The stored version 1 record is reduced on each read, so the table itself keeps the fields that
  // the old answer lacks.
  if (it != Master(c).routes.end()) out = RouteToOld(it->second);
}
void GetOldRoutes(CallContext& c, Void&, ts_o_get_route_ll_o& out) {
  if (c.Refusing()) return;
  out.count = FillList(Master(c).routes, &out.list, [](ts_o_route_node& n, const ts_a_route_v1& r) { n.route = RouteToOld(r); });
}
void DeleteOldRoute(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).routes, Text(in.value), "del_route", out);
}

// Notes the form in which a client asked, for example "get kind 1 number 5". Without a number
// pointer the note ends after the kind. The notes are separate from the log, which receives only
// puts and deletes of routes.
void NoteRouteRequest(CallContext& c, const char* what, int kind, const int* number = nullptr) {
  std::string note = std::string(what) + " kind " + std::to_string(kind);
  if (number) note += " number " + std::to_string(*number);
  Master(c).route_requests.push_back(note);
}

void PutRoute(CallContext& c, ts_a_route_new& in, ts_short_value& out) {
  // Noted before the refusal is checked, so the request of a refused call can be seen as well,
  // while the table and the log stay unchanged.
  NoteRouteRequest(c, "put", in.vers);
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  const ts_a_route_v1 v = RouteFromNew(in);
  Master(c).routes[Text(v.route_name)] = v;
  Log(c, "put_route_new", Text(v.route_name));
}
void GetRoute(CallContext& c, ts_a_get_route_new_i& in, ts_a_get_route_new_o& out) {
  // The number exists only in the version 1 arm of the request, so its address is passed only for
  // that version; reading it from another arm would give bytes of a different field.
  NoteRouteRequest(c, "get", in.vers, in.vers == 1 ? &in.ts_a_get_route_new_i_u.v1.number : nullptr);
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const std::string key = in.vers == 0 ? Text(in.ts_a_get_route_new_i_u.v0) : Text(in.ts_a_get_route_new_i_u.v1.route_name);
  // An unknown name is answered with an empty route and no error status. The answer has the form
  // of the request unless the store prescribes another kind through route_answer_kind.
  const auto it = Master(c).routes.find(key);
  RouteToNew(it != Master(c).routes.end() ? it->second : ts_a_route_v1{}, Master(c).route_answer_kind.value_or(in.vers),
             out.route);
}
void GetRoutes(CallContext& c, ts_a_get_route_new_ll_i& in, ts_a_get_route_new_ll_o& out) {
  // Only the note is added here. GetRouteBlock makes the refusal check itself, so a refused list
  // request is noted too.
  NoteRouteRequest(c, "list", in.vers, in.vers == 1 ? &in.ts_a_get_route_new_ll_i_u.v1.number : nullptr);
  GetRouteBlock(c, in, out);
}
// Answers a status and not whether the route was there; an erase of an unknown name changes
// nothing but is still logged.
void DeleteRoute(CallContext& c, ts_a_del_route_new_i& in, ts_short_value& out) {
  NoteRouteRequest(c, "del", in.vers);
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  const std::string key = Text(in.ts_a_del_route_new_i_u.v0);
  Log(c, "del_route_new", key);
  Master(c).routes.erase(key);
}

// ------------------------------------------- configuration and administrator

void PutConfig(CallContext& c, ts_o_config& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Configuration values belong to the host itself and not to the master store, so the other
  // programs of the host see the same values. Only the name is logged, not the value.
  c.host.config[Text(in.name)] = Text(in.value);
  Log(c, "put_config", Text(in.name));
  out.value = TRUE;
}
void GetConfig(CallContext& c, ts_userid_value& in, ts_str81_value& out) {
  if (c.Refusing()) return;
  const auto it = c.host.config.find(Text(in.value));
  // A name that is not set leaves the answer as it arrived, so the client cannot tell it from a
  // name that was set to the same text.
  if (it != c.host.config.end()) SetText(out.value, it->second);
}
void DeleteConfig(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // The log entry is written even if the name was not set; the result is TRUE only when an entry
  // was removed.
  Log(c, "del_config", Text(in.value));
  out.value = c.host.config.erase(Text(in.value)) > 0;
}
void ListConfig(CallContext& c, ts_o_config_ll_i& in, ts_o_config_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  // The two request versions keep the start name in different arms. Any version other than 0 is
  // read as version 1.
  const std::string start = in.vers == 0 ? Text(in.ts_o_config_ll_i_u.v0.name) : Text(in.ts_o_config_ll_i_u.v1.name);
  ListBuilder<ts_o_config_node> list(&out.list);
  // Starts with the first name that is not before the start name, the start name itself included,
  // and goes on to the end without a limit. With a, c and d set, a start of b lists c and d.
  for (auto it = c.host.config.lower_bound(start); it != c.host.config.end(); ++it) {
    ts_o_config& v = list.Append()->value;
    SetText(v.name, it->first);
    SetText(v.value, it->second);
  }
}

// The result has three cases: the refusal code, 1 for a wrong old password, and on success the
// value as it came. The refusal code is not narrowed here, as the result is an int.
void ChangeAdminPassword(CallContext& c, ts_o_cha_admpw_i& in, ts_int_value& out) {
  if (c.Refusing()) {
    out.value = *c.refusal;
    return;
  }
  if (Text(in.old_password) != c.host.admin_password) {
    out.value = 1;
    return;
  }
  // Replaced only after the old password was compared. The log entry has an empty key, so neither
  // password is written to the log.
  c.host.admin_password = Text(in.new_password);
  Log(c, "cha_admpw", "");
}

void CheckAdminPassword(CallContext& c, ts_zeit_value& in, ts_int_value& out) {
  // Kept before the refusal is checked, so the text a client sent can be inspected even when the
  // call is refused. The check itself writes no log entry.
  Master(c).last_checked_password = Text(in.value);
  if (c.Refusing()) {
    out.value = *c.refusal;
    return;
  }
  // Zero means that the passwords match and 1 that they do not, the same value that
  // ChangeAdminPassword gives for a wrong old password.
  out.value = Text(in.value) == c.host.admin_password ? 0 : 1;
}

// The highest level is also what DeviceVersionOfHost reads, so changing it in the host state
// alters both this answer and the form of the device list.
void GetCompat(CallContext& c, Void&, ts_a_get_compat_o& out) {
  if (c.Refusing()) return;
  out.lowest = c.host.compat_lowest;
  out.highest = c.host.compat_highest;
}

// ------------------------------------------------ procedures no class calls

void Proc2(CallContext& c, ts_int_value& in, ts_o_proc2_o& out) {
  if (c.Refusing()) return;
  // The value is returned unchanged, but the number of blocks is held between 0 and 8: 12 gives
  // value1 12 and eight blocks, filled with a to h, and -1 gives value1 -1 and no block.
  out.value1 = in.value;
  ListBuilder<ts_o_block101_node> list(&out.list);
  for (int i = 0; i < std::clamp(in.value, 0, 8); ++i) std::memset(list.Append()->block, 'a' + i, 101);
}
void Proc42(CallContext& c, ts_o_proc42_i& in, ts_o_proc42_o& out) {
  if (c.Refusing()) return;
  SetText(out.host, c.host.address);
  // The two request fields come back under other names, which shows whether each of them passed
  // through encoding and decoding in its own place.
  Copy(out.id1, in.id);
  Copy(out.id2, in.text);
}
void PutR43(CallContext& c, ts_o_r43& in, ts_bool_value& out) {
  // These records are put, read, listed and deleted like the other keyed tables, under their id;
  // the log actions use the procedure's number.
  PutKeyed(c, Master(c).r43, Text(in.id), in, "proc43", out);
}
void GetR43(CallContext& c, ts_userid_value& in, ts_o_r43& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).r43.find(Text(in.value));
  if (it != Master(c).r43.end()) out = it->second;
}
void ListR43(CallContext& c, ts_int_value&, ts_o_proc45_o& out) {
  if (c.Refusing()) return;
  // The int argument does not restrict the list; all records are answered in the order of their
  // id.
  out.count = FillList(Master(c).r43, &out.list, [](ts_o_r43_node& n, const ts_o_r43& r) { n.rec = r; });
}
void DeleteR43(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  DeleteKeyed(c, Master(c).r43, Text(in.value), "proc46", out);
}
void Proc47(CallContext& c, ts_userid_value& in, ts_o_proc47_o& out) {
  if (c.Refusing()) return;
  // Always one entry, made of the host's address, the id from the request and a fixed text, so the
  // list is never empty unless the call is refused.
  ListBuilder<ts_o_proc47_node> list(&out.list);
  ts_o_proc47_entry& e = list.Append()->entry;
  SetText(e.host, c.host.address);
  Copy(e.id, in.value);
  SetText(e.text, "proc47");
  out.count = 1;
}
void Proc52(CallContext& c, ts_o_proc52_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Nothing is stored; the log entry with both keys is the only trace of the call, and the answer
  // is TRUE.
  Log(c, "proc52", Text(in.key1) + "/" + Text(in.key2));
  out.value = TRUE;
}
void Proc53(CallContext& c, ts_o_proc53_i& in, ts_o_proc53_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_proc53_node> list(&out.list);
  ts_o_proc53_entry& e = list.Append()->entry;
  Copy(e.host, in.host);
  // A list inside a list: the entry has its own builder for the ids, which hangs them on the entry
  // already appended to the outer list. The ids keep the order key1, key2.
  ListBuilder<ts_o_userid_node> ids(&e.ids);
  Copy(ids.Append()->id, in.key1);
  Copy(ids.Append()->id, in.key2);
  out.flag = TRUE;
}
void Proc54(CallContext& c, ts_zeit_value& in, ts_o_r43& out) {
  // The table is keyed by id, so finding a record by text2 needs a full pass. The loop does not
  // stop at a hit, so of several matches the one with the highest id is answered.
  if (c.Refusing()) return;
  for (const auto& [key, rec] : Master(c).r43)
    if (Text(rec.text2) == Text(in.value)) out = rec;
}
void Proc55(CallContext& c, ts_o_host_value& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // A pure test for presence: true when PutAlpha has stored a server for this host and it was not
  // deleted since.
  out.value = Master(c).user_servers.count(Text(in.value)) > 0;
}
void Proc56(CallContext& c, ts_zeit_value& in, ts_o_user_rec& out) {
  // Also a full pass, as the barcode is not part of the key. If two users have the same one, the
  // later in host and user order wins; without a match the result is unchanged.
  if (c.Refusing()) return;
  for (const auto& [key, rec] : Master(c).users)
    if (Text(rec.Barcode) == Text(in.value)) out = rec;
}
void Proc57(CallContext& c, ts_o_proc57_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Log(c, "proc57", Text(in.host));
  out.value = TRUE;
}
void Proc76(CallContext& c, ts_o_proc76_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Joins both ids with a slash for the log and keeps nothing else, so a later call cannot read
  // them back.
  Log(c, "proc76", Text(in.id1) + "/" + Text(in.id2));
  out.value = TRUE;
}
void Proc77(CallContext& c, ts_o_groupl& in, ts_bool_value& out) {
  // Logs only the group of the membership and leaves the stored members alone, unlike PutMember
  // and DeleteMember, which take the same record.
  if (c.Refusing()) return;
  Log(c, "proc77", Text(in.group));
  out.value = TRUE;
}
void Proc83(CallContext& c, ts_o_proc83_i& in, ts_o_muser_ll_o& out) {
  if (c.Refusing()) return;
  // Answers a single line with the mail address and value of the request. The extension is not set
  // here; Proc84 is the counterpart that sets the extension and leaves the mail address.
  ListBuilder<ts_o_muser_node> list(&out.list);
  ts_o_muser_line& line = list.Append()->line;
  Copy(line.mail, in.mail);
  line.value = in.value;
  out.count = 1;
}
void Proc84(CallContext& c, ts_o_proc84_i& in, ts_o_muser_ll_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_muser_node> list(&out.list);
  ts_o_muser_line& line = list.Append()->line;
  Copy(line.extension, in.id);
  line.value = in.value;
  out.count = 1;
}
void Proc89(CallContext& c, ts_o_proc89_i& in, ts_o_proc89_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  // The request's id and text come back as entry and number. The status is written only for a
  // refusal.
  Copy(out.entry, in.id);
  Copy(out.number, in.text);
  out.flag = in.flag;
}
void Proc101(CallContext& c, ts_bool_value&, ts_short_value& out) {
  // Nothing happens on an accepted call; only a refusal code is carried back.
  if (c.Refusing()) out.value = static_cast<short>(*c.refusal);
}
void Proc115(CallContext& c, Void&, ts_int_value& out) {
  if (c.Refusing()) return;
  // Counts devices put through the old and the new procedures together, since both fill the same
  // table.
  out.value = static_cast<int>(Master(c).devices.size());
}

// The numbers have gaps, 51 for example, so a row's position is not its number. A Row runs a
// handler of this source, while an AlphaRow names the user program's number as its last template
// argument: 58 here runs 63 there. The types given in an AlphaRow must be those of the target
// handler, because the call goes through untyped pointers and the compiler cannot check them.
const Procedure kVovorProcedures[] = {
    Row<Void, Void, Nothing>(1, "o_proc1_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<ts_int_value, ts_o_proc2_o, Proc2>(2, "o_proc2_1", xdr_ts_int_value, xdr_ts_o_proc2_o),
    Row<ts_o_user_rec, ts_bool_value, PutUser>(3, "o_put_user_1", xdr_ts_o_user_rec, xdr_ts_bool_value),
    Row<ts_o_user_key, ts_o_user_rec, GetUser>(4, "o_get_user_1", xdr_ts_o_user_key, xdr_ts_o_user_rec),
    Row<Void, ts_a_get_system_userlist_o, GetUsers>(5, "o_get_user_ll_1", xdr_ts_void_value, xdr_ts_a_get_system_userlist_o),
    Row<ts_o_user_key, ts_bool_value, DeleteUser>(6, "o_del_user_1", xdr_ts_o_user_key, xdr_ts_bool_value),
    Row<ts_o_faxg, ts_bool_value, PutType>(7, "o_put_faxg_1", xdr_ts_o_faxg, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_faxg, GetType>(8, "o_get_faxg_1", xdr_ts_userid_value, xdr_ts_o_faxg),
    Row<Void, ts_a_get_faxg_ll_o, GetTypes>(9, "o_get_faxg_ll_1", xdr_ts_void_value, xdr_ts_a_get_faxg_ll_o),
    Row<ts_userid_value, ts_bool_value, DeleteType>(10, "o_del_faxg_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_faxl, ts_bool_value, PutOldDevice>(11, "o_put_faxl_1", xdr_ts_o_faxl, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_faxl, GetOldDevice>(12, "o_get_faxl_1", xdr_ts_userid_value, xdr_ts_o_faxl),
    Row<ts_int_value, ts_a_get_faxl_ll_o, GetOldDevices>(13, "o_get_faxl_ll_1", xdr_ts_int_value, xdr_ts_a_get_faxl_ll_o),
    Row<ts_userid_value, ts_bool_value, DeleteOldDevice>(14, "o_del_faxl_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_printer, ts_bool_value, PutPrinter>(15, "o_put_printer_1", xdr_ts_o_printer, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_printer, GetPrinter>(16, "o_get_printer_1", xdr_ts_userid_value, xdr_ts_o_printer),
    Row<Void, ts_a_get_printer_ll_o, GetPrinters>(17, "o_get_printer_ll_1", xdr_ts_void_value, xdr_ts_a_get_printer_ll_o),
    Row<ts_userid_value, ts_bool_value, DeletePrinter>(18, "o_del_printer_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_alpha, ts_bool_value, PutAlpha>(19, "o_put_alpha_1", xdr_ts_o_alpha, xdr_ts_bool_value),
    Row<ts_o_host_value, ts_o_alpha, GetAlpha>(20, "o_get_alpha_1", xdr_ts_o_host_value, xdr_ts_o_alpha),
    Row<Void, ts_o_alpha_ll_o, GetAlphas>(21, "o_get_alpha_ll_1", xdr_ts_void_value, xdr_ts_o_alpha_ll_o),
    Row<ts_o_host_value, ts_bool_value, DeleteAlpha>(22, "o_del_alpha_1", xdr_ts_o_host_value, xdr_ts_bool_value),
    Row<ts_o_theta, ts_bool_value, PutTheta>(23, "o_put_theta_1", xdr_ts_o_theta, xdr_ts_bool_value),
    Row<ts_o_host_value, ts_o_theta, GetTheta>(24, "o_get_theta_1", xdr_ts_o_host_value, xdr_ts_o_theta),
    Row<Void, ts_o_theta_ll_o, GetThetas>(25, "o_get_theta_ll_1", xdr_ts_void_value, xdr_ts_o_theta_ll_o),
    Row<ts_o_host_value, ts_bool_value, DeleteTheta>(26, "o_del_theta_1", xdr_ts_o_host_value, xdr_ts_bool_value),
    Row<ts_o_pi, ts_bool_value, PutPi>(27, "o_put_pi_1", xdr_ts_o_pi, xdr_ts_bool_value),
    Row<ts_o_host_value, ts_o_pi, GetPi>(28, "o_get_pi_1", xdr_ts_o_host_value, xdr_ts_o_pi),
    Row<Void, ts_o_get_pi_ll_o, GetPis>(29, "o_get_pi_ll_1", xdr_ts_void_value, xdr_ts_o_get_pi_ll_o),
    Row<ts_o_host_value, ts_bool_value, DeletePi>(30, "o_del_pi_1", xdr_ts_o_host_value, xdr_ts_bool_value),
    Row<ts_o_group, ts_bool_value, PutGroup>(31, "o_put_group_1", xdr_ts_o_group, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_group, GetGroup>(32, "o_get_group_1", xdr_ts_userid_value, xdr_ts_o_group),
    Row<Void, ts_a_get_groups_o, GetGroups>(33, "o_get_group_ll_1", xdr_ts_void_value, xdr_ts_a_get_groups_o),
    Row<ts_userid_value, ts_bool_value, DeleteGroup>(34, "o_del_group_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_groupl, ts_bool_value, PutMember>(35, "o_put_groupl_1", xdr_ts_o_groupl, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_get_groupl_ll_o, GetMembers>(36, "o_get_groupl_ll_1", xdr_ts_userid_value, xdr_ts_o_get_groupl_ll_o),
    Row<ts_o_groupl, ts_bool_value, DeleteMember>(37, "o_del_groupl_1", xdr_ts_o_groupl, xdr_ts_bool_value),
    Row<ts_o_route, ts_bool_value, PutOldRoute>(38, "o_put_route_1", xdr_ts_o_route, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_route, GetOldRoute>(39, "o_get_route_1", xdr_ts_userid_value, xdr_ts_o_route),
    Row<Void, ts_o_get_route_ll_o, GetOldRoutes>(40, "o_get_route_ll_1", xdr_ts_void_value, xdr_ts_o_get_route_ll_o),
    Row<ts_userid_value, ts_bool_value, DeleteOldRoute>(41, "o_del_route_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_proc42_i, ts_o_proc42_o, Proc42>(42, "o_proc42_1", xdr_ts_o_proc42_i, xdr_ts_o_proc42_o),
    Row<ts_o_r43, ts_bool_value, PutR43>(43, "o_proc43_1", xdr_ts_o_r43, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_r43, GetR43>(44, "o_proc44_1", xdr_ts_userid_value, xdr_ts_o_r43),
    Row<ts_int_value, ts_o_proc45_o, ListR43>(45, "o_proc45_1", xdr_ts_int_value, xdr_ts_o_proc45_o),
    Row<ts_userid_value, ts_bool_value, DeleteR43>(46, "o_proc46_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_userid_value, ts_o_proc47_o, Proc47>(47, "o_proc47_1", xdr_ts_userid_value, xdr_ts_o_proc47_o),
    Row<ts_o_config, ts_bool_value, PutConfig>(48, "o_put_config_1", xdr_ts_o_config, xdr_ts_bool_value),
    Row<ts_userid_value, ts_str81_value, GetConfig>(49, "o_get_config_1", xdr_ts_userid_value, xdr_ts_str81_value),
    Row<ts_userid_value, ts_bool_value, DeleteConfig>(50, "o_del_config_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_proc52_i, ts_bool_value, Proc52>(52, "o_proc52_1", xdr_ts_o_proc52_i, xdr_ts_bool_value),
    Row<ts_o_proc53_i, ts_o_proc53_o, Proc53>(53, "o_proc53_1", xdr_ts_o_proc53_i, xdr_ts_o_proc53_o),
    Row<ts_zeit_value, ts_o_r43, Proc54>(54, "o_proc54_1", xdr_ts_zeit_value, xdr_ts_o_r43),
    Row<ts_o_host_value, ts_bool_value, Proc55>(55, "o_proc55_1", xdr_ts_o_host_value, xdr_ts_bool_value),
    Row<ts_zeit_value, ts_o_user_rec, Proc56>(56, "o_proc56_1", xdr_ts_zeit_value, xdr_ts_o_user_rec),
    Row<ts_o_proc57_i, ts_bool_value, Proc57>(57, "o_proc57_1", xdr_ts_o_proc57_i, xdr_ts_bool_value),
    AlphaRow<ts_a_put_tgroup_i, ts_bool_value, 63>(58, "o_put_tgroup_1", xdr_ts_a_put_tgroup_i, xdr_ts_bool_value),
    AlphaRow<ts_a_get_tgroup_i, ts_o_tgroup, 64>(59, "o_get_tgroup_1", xdr_ts_a_get_tgroup_i, xdr_ts_o_tgroup),
    AlphaRow<ts_a_get_tebu_ll_i, ts_o_get_tgroup_ll_o, 65>(60, "o_get_tgroup_ll_1", xdr_ts_a_get_tebu_ll_i, xdr_ts_o_get_tgroup_ll_o),
    AlphaRow<ts_a_get_tgroup_i, ts_bool_value, 66>(61, "o_del_tgroup_1", xdr_ts_a_get_tgroup_i, xdr_ts_bool_value),
    AlphaRow<ts_o_tgroupl, ts_bool_value, 67>(62, "o_put_tgroupl_1", xdr_ts_o_tgroupl, xdr_ts_bool_value),
    AlphaRow<ts_a_get_tgroupl_ll_i, ts_o_get_tgroupl_ll_o, 68>(63, "o_get_tgroupl_ll_1", xdr_ts_a_get_tgroupl_ll_i, xdr_ts_o_get_tgroupl_ll_o),
    AlphaRow<ts_o_tgroupl, ts_bool_value, 69>(64, "o_del_tgroupl_1", xdr_ts_o_tgroupl, xdr_ts_bool_value),
    Row<ts_o_cha_admpw_i, ts_int_value, ChangeAdminPassword>(65, "o_cha_admpw_1", xdr_ts_o_cha_admpw_i, xdr_ts_int_value),
    Row<ts_zeit_value, ts_int_value, CheckAdminPassword>(66, "o_check_admpw_1", xdr_ts_zeit_value, xdr_ts_int_value),
    AlphaRow<ts_a_put_tebu_i, ts_bool_value, 77>(67, "o_put_tebu_1", xdr_ts_a_put_tebu_i, xdr_ts_bool_value),
    AlphaRow<ts_a_get_tebu_i, ts_o_tebu, 78>(68, "o_get_tebu_1", xdr_ts_a_get_tebu_i, xdr_ts_o_tebu),
    AlphaRow<ts_a_get_tebu_ll_i, ts_o_get_tebu_ll_o, 79>(69, "o_get_tebu_ll_1", xdr_ts_a_get_tebu_ll_i, xdr_ts_o_get_tebu_ll_o),
    AlphaRow<ts_a_get_tebu_i, ts_bool_value, 80>(70, "o_del_tebu_1", xdr_ts_a_get_tebu_i, xdr_ts_bool_value),
    Row<Void, ts_a_get_compat_o, GetCompat>(71, "o_get_compat_1", xdr_ts_void_value, xdr_ts_a_get_compat_o),
    AlphaRow<ts_a_put_tebul_i, ts_bool_value, 81>(72, "o_put_tebul_1", xdr_ts_a_put_tebul_i, xdr_ts_bool_value),
    AlphaRow<ts_a_get_tebul_i, ts_o_tebul, 82>(73, "o_get_tebul_1", xdr_ts_a_get_tebul_i, xdr_ts_o_tebul),
    AlphaRow<ts_a_get_tebul_ll_i, ts_o_get_tebul_ll_o, 83>(74, "o_get_tebul_ll_1", xdr_ts_a_get_tebul_ll_i, xdr_ts_o_get_tebul_ll_o),
    AlphaRow<ts_a_del_tebul_i, ts_bool_value, 84>(75, "o_del_tebul_1", xdr_ts_a_del_tebul_i, xdr_ts_bool_value),
    Row<ts_o_proc76_i, ts_bool_value, Proc76>(76, "o_proc76_1", xdr_ts_o_proc76_i, xdr_ts_bool_value),
    Row<ts_o_groupl, ts_bool_value, Proc77>(77, "o_proc77_1", xdr_ts_o_groupl, xdr_ts_bool_value),
    AlphaRow<ts_a_get_tgroupl_llb_i, ts_o_get_tgroupl_ll_o, 93>(78, "o_get_tgroupl_llb_1", xdr_ts_a_get_tgroupl_llb_i, xdr_ts_o_get_tgroupl_ll_o),
    AlphaRow<ts_a_del_muser_i, ts_a_get_muser_line_o, 95>(79, "o_proc79_1", xdr_ts_a_del_muser_i, xdr_ts_a_get_muser_line_o),
    AlphaRow<ts_userid_value, ts_a_get_muser_line_o, 96>(80, "o_get_muser_line_1", xdr_ts_userid_value, xdr_ts_a_get_muser_line_o),
    AlphaRow<ts_a_get_muser_line_o, ts_bool_value, 97>(81, "o_put_muser_1", xdr_ts_a_get_muser_line_o, xdr_ts_bool_value),
    AlphaRow<ts_a_del_muser_i, ts_bool_value, 98>(82, "o_del_muser_1", xdr_ts_a_del_muser_i, xdr_ts_bool_value),
    Row<ts_o_proc83_i, ts_o_muser_ll_o, Proc83>(83, "o_proc83_1", xdr_ts_o_proc83_i, xdr_ts_o_muser_ll_o),
    Row<ts_o_proc84_i, ts_o_muser_ll_o, Proc84>(84, "o_proc84_1", xdr_ts_o_proc84_i, xdr_ts_o_muser_ll_o),
    Row<ts_a_get_system_userlist_llb_i, ts_a_get_system_userlist_o, GetUserBlock>(85, "o_get_user_llb_1", xdr_ts_a_get_system_userlist_llb_i, xdr_ts_a_get_system_userlist_o),
    AlphaRow<ts_a_get_tebu_llb_i, ts_o_get_tebu_ll_o, 102>(86, "o_get_tebu_llb_1", xdr_ts_a_get_tebu_llb_i, xdr_ts_o_get_tebu_ll_o),
    Row<ts_a_get_printer_llb_i, ts_a_get_printer_ll_o, GetPrinterBlock>(87, "o_get_printer_llb_1", xdr_ts_a_get_printer_llb_i, xdr_ts_a_get_printer_ll_o),
    AlphaRow<ts_a_get_tgroup_llb_i, ts_o_get_tgroup_ll_o, 104>(88, "o_get_tgroup_llb_1", xdr_ts_a_get_tgroup_llb_i, xdr_ts_o_get_tgroup_ll_o),
    Row<ts_o_proc89_i, ts_o_proc89_o, Proc89>(89, "o_proc89_1", xdr_ts_o_proc89_i, xdr_ts_o_proc89_o),
    AlphaRow<ts_a_get_reply_addr_i, ts_a_get_reply_addr_o, 110>(90, "o_get_reply_addr_1", xdr_ts_a_get_reply_addr_i, xdr_ts_a_get_reply_addr_o),
    Row<ts_a_route_new, ts_short_value, PutRoute>(91, "o_put_route_new_1", xdr_ts_a_route_new, xdr_ts_short_value),
    Row<ts_a_get_route_new_i, ts_a_get_route_new_o, GetRoute>(92, "o_get_route_new_1", xdr_ts_a_get_route_new_i, xdr_ts_a_get_route_new_o),
    Row<ts_a_get_route_new_ll_i, ts_a_get_route_new_ll_o, GetRoutes>(93, "o_get_route_new_ll_1", xdr_ts_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_o),
    AlphaRow<ts_a_proc117_i, ts_a_proc117_o, 117>(94, "o_proc94_1", xdr_ts_a_proc117_i, xdr_ts_a_proc117_o),
    AlphaRow<ts_a_put_gwuser_i, ts_short_value, 120>(97, "o_put_gwuser_1", xdr_ts_a_put_gwuser_i, xdr_ts_short_value),
    AlphaRow<ts_a_del_gwuser_i, ts_short_value, 121>(98, "o_del_gwuser_1", xdr_ts_a_del_gwuser_i, xdr_ts_short_value),
    Row<ts_bool_value, ts_short_value, Proc101>(101, "o_proc101_1", xdr_ts_bool_value, xdr_ts_short_value),
    Row<ts_a_faxl_new, ts_short_value, PutDevice>(102, "o_put_faxl_new_1", xdr_ts_a_faxl_new, xdr_ts_short_value),
    Row<ts_a_get_faxl_new_i, ts_a_get_faxl_new_o, GetDevice>(103, "o_get_faxl_new_1", xdr_ts_a_get_faxl_new_i, xdr_ts_a_get_faxl_new_o),
    Row<ts_a_get_faxl_new_ll_i, ts_a_get_faxl_new_ll_o, GetDevices>(104, "o_get_faxl_new_ll_1", xdr_ts_a_get_faxl_new_ll_i, xdr_ts_a_get_faxl_new_ll_o),
    Row<ts_a_del_faxl_new_i, ts_short_value, DeleteDevice>(105, "o_del_faxl_new_1", xdr_ts_a_del_faxl_new_i, xdr_ts_short_value),
    Row<ts_o_config_ll_i, ts_o_config_ll_o, ListConfig>(106, "o_proc106_1", xdr_ts_o_config_ll_i, xdr_ts_o_config_ll_o),
    AlphaRow<ts_a_proc126_i, ts_short_value, 126>(107, "o_proc107_1", xdr_ts_a_proc126_i, xdr_ts_short_value),
    AlphaRow<ts_a_proc127_i, ts_short_value, 127>(108, "o_proc108_1", xdr_ts_a_proc127_i, xdr_ts_short_value),
    AlphaRow<ts_a_proc128_i, ts_a_proc128_o, 128>(109, "o_proc109_1", xdr_ts_a_proc128_i, xdr_ts_a_proc128_o),
    Row<ts_a_del_route_new_i, ts_short_value, DeleteRoute>(110, "o_del_route_new_1", xdr_ts_a_del_route_new_i, xdr_ts_short_value),
    AlphaRow<ts_a_get_gwuser_ll_i, ts_a_get_gwuser_ll_o, 133>(111, "o_get_gwuser_ll_1", xdr_ts_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_o),
    AlphaRow<ts_a_get_gwuser_i, ts_a_get_gwuser_o, 134>(112, "o_get_gwuser_1", xdr_ts_a_get_gwuser_i, xdr_ts_a_get_gwuser_o),
    Row<Void, ts_int_value, Proc115>(115, "o_proc115_1", xdr_ts_void_value, xdr_ts_int_value),
};

}  // namespace

// From here on the definitions lie outside the unnamed namespace, so other sources can use them.
// The handlers and the table above are reached through this object.
const Program kVovorProgram{"vovor", 16011931, 1, true, kVovorProcedures};

// Gives other sources the conversion to the old form without making the internal helper itself
// visible.
ts_o_faxl OldDeviceRecord(const ts_a_faxl_v1& device) { return ToOld(device); }

// Used by the table above although it is defined after it, so its declaration has to come from a
// header, as with GetDevice and GetRouteBlock.
void GetOldDevice(CallContext& c, ts_userid_value& in, ts_o_faxl& out) {
  if (c.Refusing()) return;
  const auto it = Master(c).devices.find(Text(in.value));
  if (it != Master(c).devices.end()) out = ToOld(it->second);
}

void GetDevice(CallContext& c, ts_a_get_faxl_new_i& in, ts_a_get_faxl_new_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  // Version 0 sends the line id as the bare arm, and the other form wraps it in a record, so the
  // key is fetched in two ways but looked up in one table.
  const std::string key = in.vers == 0 ? Text(in.ts_a_get_faxl_new_i_u.v0) : Text(in.ts_a_get_faxl_new_i_u.v1.line_id);
  const auto it = Master(c).devices.find(key);
  // An unknown line gives an empty device in the requested version and no error status. The
  // version follows the request here, not the host's level as in GetDevices.
  ToNew(it != Master(c).devices.end() ? it->second : ts_a_faxl_v1{}, in.vers, out.device);
}

// Makes no note of the request, in contrast to GetRoutes, which calls it after noting. A caller
// that uses it directly leaves route_requests unchanged.
void GetRouteBlock(CallContext& c, ts_a_get_route_new_ll_i& in, ts_a_get_route_new_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const std::string start = in.vers == 0 ? Text(in.ts_a_get_route_new_ll_i_u.v0.start) : Text(in.ts_a_get_route_new_ll_i_u.v1.start);
  // Start and count have to be read from the same arm, so both lines test the version in the same
  // way.
  const int count = in.vers == 0 ? in.ts_a_get_route_new_ll_i_u.v0.count : in.ts_a_get_route_new_ll_i_u.v1.count;
  ListBuilder<ts_a_route_new_node> list(&out.list);
  for (const ts_a_route_v1* r : Block(Master(c).routes, start, count)) {
    // The routes are answered in the form of the request. The override route_answer_kind, which
    // GetRoute respects, has no effect on lists.
    RouteToNew(*r, in.vers, list.Append()->route);
    ++out.count;
  }
}

}  // namespace zttest
