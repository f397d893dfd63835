// The user program's printers, user groups and their members, and the
// procedures no client here calls (kept with state so their records
// round-trip).
#include <cstring>
#include <string>

#include "tests/server/alpha_families.h"
#include "tests/server/alpha_family_support.h"
#include "values.h"

namespace zttest {
namespace {

// ----------------------------------------------------------------- printers

void FillPrinters(CallContext& c, const std::string& start, int32_t count, ts_a_get_printer_ll_o& out) {
  // Block's sign rule applies here: with printers a, b, c and start b, a count of 2 takes b and c,
  // a count of -2 takes a and b, and 0 takes everything from b on. The block holds pointers into
  // the store's map, so the printers must stay in place until the loop below has copied them.
  const auto block = Block(Store(c).printers, start, count);
  ListBuilder<ts_o_printer_node> list(&out.list);
  for (const ts_o_printer* printer : block) list.Append()->printer = *printer;
  // Counts the nodes just appended, not the printers in the store; the two differ whenever start
  // or count cuts the list.
  out.count = static_cast<int>(block.size());
}

void GetPrinters(CallContext& c, Void&, ts_a_get_printer_ll_o& out) {
  if (c.Refusing()) return;
  // A count of 0 lifts the limit, so this shares the block request's path without a cap.
  FillPrinters(c, "", 0, out);
}

void GetPrinterBlock(CallContext& c, ts_a_get_printer_llb_i& in, ts_a_get_printer_ll_o& out) {
  if (c.Refusing()) return;
  FillPrinters(c, Text(in.start_name), in.count, out);
}

void GetPrinter(CallContext& c, ts_userid_value& in, ts_o_printer& out) {
  if (c.Refusing()) return;
  // An unknown name is not reported as an error: the answer simply stays as it was handed in, just
  // as for a refused call.
  const auto it = Store(c).printers.find(Text(in.value));
  if (it != Store(c).printers.end()) out = it->second;
}

// ------------------------------------------------------------------- groups

void GetUserGroups(CallContext& c, Void&, ts_a_get_groups_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_group_node> list(&out.list);
  for (const auto& [name, group] : Store(c).groups) list.Append()->group = group;
  // The map's size is the right count only because the loop above appends one node for each group
  // without filtering; a filter there would need its own counter, as in GetGroupUsers.
  out.count = static_cast<int>(Store(c).groups.size());
}

// The users of a group, with the comment of each user's master record.
void GetGroupUsers(CallContext& c, ts_userid_value& in, ts_a_get_group_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_a_group_user_node> list(&out.list);
  // Members of all groups share one list, so the matches have to be counted while scanning; the
  // list's size would count other groups too.
  int count = 0;
  for (const ts_o_groupl& member : Store(c).group_members) {
    if (Text(member.group) != Text(in.value)) continue;
    ts_a_group_user& user = list.Append()->user;
    std::memcpy(user.host, member.host, sizeof user.host);
    std::memcpy(user.user, member.user, sizeof user.user);
    const auto account = c.host.users.find(Text(member.user));
    // A member without a user account is still listed, only its comment is not filled in.
    // AddGroupMember does not check for an account, and DeleteUser leaves memberships alone, so
    // such members can occur.
    if (account != c.host.users.end()) std::memcpy(user.comment, account->second.master.Comment, sizeof user.comment);
    ++count;
  }
  out.count = count;
}

void AddGroupMember(CallContext& c, ts_o_groupl& in, ts_bool_value& out) {
  // The group must already exist, otherwise nothing is stored and the answer is not set to TRUE.
  if (c.Refusing() || Store(c).groups.count(Text(in.group)) == 0) return;
  for (const ts_o_groupl& member : Store(c).group_members) {
    // Group and user together identify a membership; the host is not compared. Adding user u on
    // host h2 to group g, when g already holds u on host h1, therefore changes nothing and does
    // not answer TRUE.
    if (Text(member.group) == Text(in.group) && Text(member.user) == Text(in.user)) return;
  }
  Store(c).group_members.push_back(in);
  out.value = TRUE;
}

// ------------------------------------------------- records nobody else calls

void ListProc29(CallContext& c, ts_int_value&, ts_a_proc26_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_a_proc29_node> list(&out.list);
  // The integer in the request is ignored: the whole map is listed whatever it holds.
  for (const auto& [id, record] : Store(c).proc29) list.Append()->rec = record;
  out.count = static_cast<int>(Store(c).proc29.size());
}

void PutProc29(CallContext& c, ts_a_proc29_o& in, ts_bool_value& out) {
  const std::string id = Text(in.id);
  // The id becomes the map key, so a record without one is turned away before anything is stored.
  if (c.Refusing() || id.empty()) return;
  // Adds or replaces: a second record with the same id overwrites the first, and both calls answer
  // TRUE.
  Store(c).proc29[id] = in;
  out.value = TRUE;
}

void DeleteProc29(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // TRUE only if a record was there to remove, so deleting the same id twice answers TRUE and then
  // FALSE.
  out.value = Store(c).proc29.erase(Text(in.value)) > 0;
}

void GetProc29(CallContext& c, ts_userid_value& in, ts_a_proc29_o& out) {
  if (c.Refusing()) return;
  const auto it = Store(c).proc29.find(Text(in.value));
  if (it != Store(c).proc29.end()) out = it->second;
}

// value1 + value2, so the answer shows both arrived.
void SumProc71(CallContext& c, ts_a_proc71_i& in, ts_int_value& out) {
  if (c.Refusing()) return;
  out.value = in.value1 + in.value2;
}

// The bytes back as they came.
void EchoProc73(CallContext& c, ts_a_proc73_i& in, ts_a_bytes& out) {
  if (c.Refusing()) return;
  // The answer needs its own copy because the result routine frees it; pointing at the request's
  // bytes would hand that routine memory belonging to the request. Empty input gives length 0 and
  // a null pointer.
  SetBytes(&out.ts_a_bytes_len, &out.ts_a_bytes_val, reinterpret_cast<const uint8_t*>(in.data.ts_a_bytes_val),
           in.data.ts_a_bytes_len);
}

// The host of a user and the user's substitute.
void LookupProc109(CallContext& c, ts_a_proc109_i& in, ts_a_proc109_o& out) {
  if (c.Refusing()) return;
  const auto account = c.host.users.find(Text(in.id));
  if (account == c.host.users.end()) return;
  // This is the address of the answering host itself, the same for every known user; the account
  // serves to prove that the user exists and to supply the substitute below.
  SetText(out.host, c.host.address);
  std::memcpy(out.id1, in.id, sizeof out.id1);
  std::memcpy(out.id2, account->second.master.Substitute, sizeof out.id2);
}

void LookupProc117(CallContext& c, ts_a_proc117_i& in, ts_a_proc117_o& out) {
  // Set before the refusal check, so that a refused answer also names the v0 arm of the union, the
  // one filled below.
  out.vers = 0;
  if (c.Refusing()) return;
  ts_a_proc117_o_v0& answer = out.ts_a_proc117_o_u.v0;
  SetText(answer.host1, c.host.address);
  // Version 0 carries the id in its v0 arm; any other version is read through v1. A request of
  // version 1 thus gets its text1 back as id1 and 1 as value, while the answer itself stays
  // version 0.
  SetText(answer.id1, in.vers == 0 ? Text(in.ts_a_proc117_i_u.v0.id) : Text(in.ts_a_proc117_i_u.v1.text1));
  answer.value = in.vers;
}

// Reply addresses: 126 stores one, 127 deletes one, 128 lists them.
void PutReplyAddress(CallContext& c, ts_a_proc126_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    // Unlike the boolean procedures, this one passes the refusal code on to the caller. The
    // optional is dereferenced only after Refusing has said that there is a refusal.
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  const ts_a_proc126_i_v0& r = in.ts_a_proc126_i_u.v0;
  // All four parts form the key. Storing again with the same four replaces the texts and the flag;
  // a change in just one of them, such as the host, adds a second entry. The answer's value is not
  // written on this path.
  Store(c).reply_addresses[{r.short1, Text(r.text), Text(r.id), Text(r.host)}] =
      ReplyAddress{Text(r.text1), Text(r.text2), r.flag != 0};
}

void DeleteReplyAddress(CallContext& c, ts_a_proc127_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  const ts_a_proc127_i_v0& r = in.ts_a_proc127_i_u.v0;
  // The key is built exactly as in PutReplyAddress and must match in all four parts. The answer is
  // 0 when an entry was removed and kNotFound when there was none.
  out.value = Store(c).reply_addresses.erase({r.short1, Text(r.text), Text(r.id), Text(r.host)}) > 0 ? 0 : kNotFound;
}

void ListReplyAddresses(CallContext& c, ts_a_proc128_i&, ts_a_proc128_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  ListBuilder<ts_a_proc128_node> list(&out.list);
  for (const auto& [key, reply] : Store(c).reply_addresses) {
    ts_a_proc128_entry& entry = list.Append()->entry;
    // Each entry is a versioned union of its own, so its version has to be set to match the v0 arm
    // filled below.
    entry.vers = 0;
    ts_a_proc128_entry_v0& e = entry.ts_a_proc128_entry_u.v0;
    e.short1 = std::get<0>(key);
    SetText(e.text, std::get<1>(key));
    SetText(e.id, std::get<2>(key));
    SetText(e.host, std::get<3>(key));
    SetText(e.text1, reply.reply_number);
    e.flag = reply.flag;
  }
  out.count = static_cast<int>(Store(c).reply_addresses.size());
}

void PutProc1000(CallContext& c, ts_a_proc1000_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Texts are appended in list order to those of earlier calls, duplicates included. An empty list
  // stores nothing and still answers TRUE.
  for (const ts_a_zeit_node* node = in.list; node != nullptr; node = node->next) {
    Store(c).proc1000_texts.push_back(Text(node->text));
  }
  out.value = TRUE;
}

void PutProc1004(CallContext& c, ts_a_proc1004_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Store(c).proc1004.push_back(in);
  out.value = TRUE;
}

void PutProc1010(CallContext& c, ts_a_proc1010_i& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  // Each accepted request adds a record, with no check for duplicates, and leaves the answer's
  // value unwritten.
  Store(c).proc1010.push_back(in.ts_a_proc1010_i_u.v1);
}

void Proc1011(CallContext& c, ts_a_proc1011_i& in, ts_short_value& out) {
  // An accepted call echoes short1 from the request, so a caller has to know what it sent to tell
  // the echo from a refusal code.
  out.value = c.Refusing() ? static_cast<short>(*c.refusal) : in.ts_a_proc1011_i_u.v0.short1;
}

}  // namespace

// Built on first use: the joined table of the user program is made while
// the program's globals are initialised, in no fixed order across files.
std::span<const Procedure> AlphaInstallationProcedures() {
  // A row ties a procedure number to its handler and to the XDR routines for its request and
  // answer, and the types must agree across all of them. Go by the number, not the handler's name:
  // ListProc29, PutProc29 and DeleteProc29 answer 26, 27 and 28, and only GetProc29 answers 29.
  static const Procedure kRows[] = {
      Row<ts_a_proc1000_i, ts_bool_value, PutProc1000>(1000, "a_proc1000_1", xdr_ts_a_proc1000_i, xdr_ts_bool_value),
      Row<ts_a_proc1004_i, ts_bool_value, PutProc1004>(1004, "a_proc1004_1", xdr_ts_a_proc1004_i, xdr_ts_bool_value),
      Row<ts_a_proc1010_i, ts_short_value, PutProc1010>(1010, "a_proc1010_1", xdr_ts_a_proc1010_i, xdr_ts_short_value),
      Row<ts_a_proc1011_i, ts_short_value, Proc1011>(1011, "a_proc1011_1", xdr_ts_a_proc1011_i, xdr_ts_short_value),
      Row<ts_int_value, ts_a_proc26_o, ListProc29>(26, "a_proc26_1", xdr_ts_int_value, xdr_ts_a_proc26_o),
      Row<ts_a_proc29_o, ts_bool_value, PutProc29>(27, "a_proc27_1", xdr_ts_a_proc29_o, xdr_ts_bool_value),
      Row<ts_userid_value, ts_bool_value, DeleteProc29>(28, "a_proc28_1", xdr_ts_userid_value, xdr_ts_bool_value),
      Row<ts_userid_value, ts_a_proc29_o, GetProc29>(29, "a_proc29_1", xdr_ts_userid_value, xdr_ts_a_proc29_o),
      Row<Void, ts_a_get_groups_o, GetUserGroups>(33, "a_get_groups_1", xdr_ts_void_value, xdr_ts_a_get_groups_o),
      Row<ts_userid_value, ts_a_get_group_o, GetGroupUsers>(34, "a_get_group_1", xdr_ts_userid_value, xdr_ts_a_get_group_o),
      Row<Void, ts_a_get_printer_ll_o, GetPrinters>(43, "a_get_printer_ll_1", xdr_ts_void_value, xdr_ts_a_get_printer_ll_o),
      Row<ts_userid_value, ts_o_printer, GetPrinter>(46, "a_get_printer_1", xdr_ts_userid_value, xdr_ts_o_printer),
      Row<ts_a_proc71_i, ts_int_value, SumProc71>(71, "a_proc71_1", xdr_ts_a_proc71_i, xdr_ts_int_value),
      Row<ts_a_proc73_i, ts_a_bytes, EchoProc73>(73, "a_proc73_1", xdr_ts_a_proc73_i, xdr_ts_a_bytes),
      Row<ts_o_groupl, ts_bool_value, AddGroupMember>(92, "a_proc92_1", xdr_ts_o_groupl, xdr_ts_bool_value),
      Row<ts_a_get_printer_llb_i, ts_a_get_printer_ll_o, GetPrinterBlock>(103, "a_get_printer_llb_1", xdr_ts_a_get_printer_llb_i, xdr_ts_a_get_printer_ll_o),
      Row<ts_a_proc109_i, ts_a_proc109_o, LookupProc109>(109, "a_proc109_1", xdr_ts_a_proc109_i, xdr_ts_a_proc109_o),
      Row<ts_a_proc117_i, ts_a_proc117_o, LookupProc117>(117, "a_proc117_1", xdr_ts_a_proc117_i, xdr_ts_a_proc117_o),
      Row<ts_a_proc126_i, ts_short_value, PutReplyAddress>(126, "a_proc126_1", xdr_ts_a_proc126_i, xdr_ts_short_value),
      Row<ts_a_proc127_i, ts_short_value, DeleteReplyAddress>(127, "a_proc127_1", xdr_ts_a_proc127_i, xdr_ts_short_value),
      Row<ts_a_proc128_i, ts_a_proc128_o, ListReplyAddresses>(128, "a_proc128_1", xdr_ts_a_proc128_i, xdr_ts_a_proc128_o),
  };
  // The span does not own the rows; it stays valid after the return because the array is static.
  return kRows;
}

}  // namespace zttest
