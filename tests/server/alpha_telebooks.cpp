// The user program's telebooks with their entries and the recipient groups
// with their members. The asker of every request gets the permission byte
// of the owner user, of the owner group (when a member of it) or of
// everybody else; lists show only what the asker may read.
#include <cstring>
#include <string>
#include <utility>

#include "tests/server/alpha_families.h"
#include "tests/server/alpha_family_support.h"
#include "values.h"

namespace zttest {
namespace {

// Bits of one permission byte, combined by OR: 0x0D grants read, add and modify (1 + 4 + 8). A
// record holds three such bytes, for owner user, owner group and everybody else in that order.
constexpr unsigned char kRead = 0x01;
constexpr unsigned char kExecute = 0x02;
constexpr unsigned char kAdd = 0x04;
constexpr unsigned char kModify = 0x08;
constexpr unsigned char kDelete = 0x10;
constexpr unsigned char kChangePermissions = 0x20;

constexpr int32_t kNetFax = 1;
constexpr int32_t kNetTelex = 2;

// Walks the host's own user groups in store.group_members, which decide rights; the recipient
// groups further down are a different thing and grant none.
bool InGroup(const HostState& h, const std::string& user, const std::string& group) {
  for (const ts_o_groupl& member : h.store.group_members) {
    if (Text(member.group) == group && Text(member.user) == user) return true;
  }
  return false;
}

// Telebooks and groups carry the same owner fields.
template <typename Record>
unsigned char Rights(const HostState& h, const std::string& asker, const Record& r) {
  // The first matching class decides alone and the bytes are never merged. With bytes 0x01, 0x1F,
  // 0x1F the owner user may only read, even as a member of the owner group.
  if (asker == Text(r.owner_user)) return static_cast<unsigned char>(r.permissions[0]);
  // An empty owner group is skipped before the member scan, so a record without a group falls
  // through to the byte for everybody else.
  if (!Text(r.owner_group).empty() && InGroup(h, asker, Text(r.owner_group))) {
    return static_cast<unsigned char>(r.permissions[1]);
  }
  return static_cast<unsigned char>(r.permissions[2]);
}

template <typename Record>
bool May(const CallContext& c, const char (&asker)[11], const Record& r, unsigned char rights) {
  // Every asked bit must be set, not just one of them: kRead | kExecute is 0x03, and a byte of
  // 0x01 leaves 0x01 after the mask, which is unequal, so the answer is no.
  return (Rights(c.host, Text(asker), r) & rights) == rights;
}

// Stores a telebook or group: a new one belongs to the asker unless it
// names its owner; an existing one needs the modify right, and the right to
// change permissions when they change.
template <typename Record>
bool PutOwned(CallContext& c, const char (&asker)[11], Record& record, const Record* existing) {
  // The owner is filled into the caller's record in place, so PutOwned has to run before that
  // record is copied into the store.
  if (existing == nullptr) {
    if (Text(record.owner_user).empty()) SetText(record.owner_user, Text(asker));
    return true;
  }
  // Rights are judged by the stored record, not by the incoming one; otherwise a request could
  // bring along the very permissions it needs.
  if (!May(c, asker, *existing, kModify)) return false;
  // Resending the same three permission bytes needs the modify right alone. Changing 0x1F to 0x01
  // in one of them also needs 0x20 in the asker's byte of the stored record.
  return std::memcmp(existing->permissions, record.permissions, 3) == 0 ||
         May(c, asker, *existing, kChangePermissions);
}

// Returns a pointer into the store, or null when no telebook has the identifier. Changes made
// through it are changes to the stored telebook, and it must not be used once that telebook is
// erased.
Telebook* FindTelebook(CallContext& c, const char (&id)[11]) {
  const auto it = Store(c).telebooks.find(Text(id));
  return it == Store(c).telebooks.end() ? nullptr : &it->second;
}

RecipientGroup* FindGroup(CallContext& c, const char (&id)[11]) {
  const auto it = Store(c).tgroups.find(Text(id));
  return it == Store(c).tgroups.end() ? nullptr : &it->second;
}

// ----------------------------------------------------------------- telebooks

void PutTelebook(CallContext& c, ts_a_put_tebu_i& in, ts_bool_value& out) {
  const std::string id = Text(in.tebu.tebu);
  // The identifier is the key in the store, so an empty one is turned away before anything is
  // looked up or written.
  if (c.Refusing() || id.empty()) return;
  Telebook* existing = FindTelebook(c, in.tebu.tebu);
  if (!PutOwned(c, in.user, in.tebu, existing != nullptr ? &existing->record : nullptr)) return;
  // Only the record is assigned. For an existing telebook the entries beside it stay as they were,
  // and for a new identifier the index operator creates a telebook to hold the record.
  Store(c).telebooks[id].record = in.tebu;
  out.value = TRUE;
}

void GetTelebook(CallContext& c, ts_a_get_tebu_i& in, ts_o_tebu& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const Telebook* t = FindTelebook(c, in.tebu);
  // A missing telebook and one the asker may not read look alike to the caller: in both cases the
  // reply is left untouched.
  if (t != nullptr && May(c, in.user, t->record, kRead)) out = t->record;
}

void DeleteTelebook(CallContext& c, ts_a_get_tebu_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const Telebook* t = FindTelebook(c, in.tebu);
  if (t == nullptr || !May(c, in.user, t->record, kDelete)) return;
  // The entries live inside the telebook and go with it. The pointer t dangles from here on, so
  // the right had to be checked first.
  Store(c).telebooks.erase(Text(in.tebu));
  out.value = TRUE;
}

void FillTelebooks(CallContext& c, const char (&asker)[11], const std::string& start, int32_t count,
                   ts_o_get_tebu_ll_o& out) {
  // The read check is handed to Block as a filter, so telebooks the asker may not read stay out of
  // the list and out of the count below.
  const auto block = Block(Store(c).telebooks, start, count,
                           [&](const Telebook& t) { return May(c, asker, t.record, kRead); });
  ListBuilder<ts_o_tebu_node> list(&out.list);
  for (const Telebook* t : block) list.Append()->tebu = t->record;
  // Counts the nodes of this reply, not the telebooks in the store, so it matches the length of
  // the list.
  out.count = static_cast<int>(block.size());
}

void GetTelebooks(CallContext& c, ts_a_get_tebu_ll_i& in, ts_o_get_tebu_ll_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  // The full list shares its code with the block request by passing an empty start and a count of
  // 0.
  FillTelebooks(c, in.user, "", 0, out);
}

void GetTelebookBlock(CallContext& c, ts_a_get_tebu_llb_i& in, ts_o_get_tebu_ll_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  FillTelebooks(c, in.user, Text(in.start_tebu), in.count, out);
}

void PutEntry(CallContext& c, ts_a_put_tebul_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  Telebook* t = FindTelebook(c, in.entry.tebu);
  const std::string entry = Text(in.entry.entry);
  if (t == nullptr || entry.empty()) return;
  // Whether the entry exists picks the right that is needed. An asker whose byte is 0x04 can put
  // entry "A1" once; a second put of "A1" finds it stored, needs 0x08 and is refused.
  if (!May(c, in.user, t->record, t->entries.count(entry) != 0 ? kModify : kAdd)) return;
  // Replaces the entry as a whole; no field of the old one is kept.
  t->entries[entry] = in.entry;
  out.value = TRUE;
}

void GetEntry(CallContext& c, ts_a_get_tebul_i& in, ts_o_tebul& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const Telebook* t = FindTelebook(c, in.tebu);
  // Fetching an entry for execution needs both rights on the telebook, so the execute bit without
  // the read bit is not enough. Entries are judged by their telebook's permission bytes.
  if (t == nullptr || !May(c, in.user, t->record, in.execute ? kRead | kExecute : kRead)) return;
  const auto it = t->entries.find(Text(in.entry));
  if (it != t->entries.end()) out = it->second;
}

void DeleteEntry(CallContext& c, ts_a_del_tebul_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  Telebook* t = FindTelebook(c, in.tebu);
  if (t == nullptr || !May(c, in.user, t->record, kDelete)) return;
  // Uses the same delete right as dropping the whole telebook. The erase yields the number of
  // removed entries, so an unknown identifier answers false.
  out.value = t->entries.erase(Text(in.entry)) > 0;
}

// Whether the entry is of the kind a list asks for: net type 1 the fax
// entries, 2 the telex entries, any other value every entry.
bool OfAskedKind(int32_t asked, const ts_o_tebul& entry) {
  // Asked for 2, an entry of net type 1 fails both halves and is left out. An entry whose net type
  // is neither 1 nor 2 shows up only in a list that asks for no particular kind.
  return (asked != kNetFax && asked != kNetTelex) || entry.net_type == asked;
}

// A block of entries of the asked kind by entry identifier.
void GetEntryBlock(CallContext& c, ts_a_get_tebul_ll_i& in, ts_o_get_tebul_ll_o& out) {
  // Recorded before the checks, so refused requests and those for unknown telebooks appear in
  // entry_blocks too. Moving it below the returns would lose them.
  c.host.entry_blocks.push_back({Text(in.tebu), Text(in.start_entry), in.count});
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const Telebook* t = FindTelebook(c, in.tebu);
  if (t == nullptr || !May(c, in.user, t->record, kRead)) return;
  const auto block = Block(t->entries, Text(in.start_entry), in.count,
                           [&](const ts_o_tebul& entry) { return OfAskedKind(in.net_type, entry); });
  ListBuilder<ts_o_tebul_node> list(&out.list);
  for (const ts_o_tebul* entry : block) list.Append()->entry = *entry;
  out.count = static_cast<int>(block.size());
}

void HasTelebook(CallContext& c, ts_a_proc91_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  const Telebook* t = FindTelebook(c, in.id);
  // False covers both a missing telebook and one the asker may not read.
  out.value = t != nullptr && May(c, in.user, t->record, kRead);
}

// The entry with the number, in the named telebook or, for an empty name,
// in any; status 0 found, kNotFound otherwise.
void FindNumber(CallContext& c, ts_a_proc111_i& in, ts_a_proc111_o& out) {
  // The reply has a status field, so a refusal is reported there instead of by an untouched reply.
  // The refusal is dereferenced only after Refusing() has said yes.
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  // Set ahead of the search, so running out of telebooks or entries needs no further step; a hit
  // overwrites it with 0.
  out.status = kNotFound;
  for (const auto& [id, t] : Store(c).telebooks) {
    if (!Text(in.id).empty() && id != Text(in.id)) continue;
    for (const auto& [entry_id, entry] : t.entries) {
      // Compares the whole number text, so a leading part such as "0301" does not find "030123".
      // The first hit ends the search, even if later telebooks hold the same number.
      if (Text(entry.number) == Text(in.number)) {
        out.entry = entry;
        out.status = 0;
        return;
      }
    }
  }
}

// An external query keeps the directory lines that hold every non-empty
// query text; fetching it hands them out once.
void QueryExternal(CallContext& c, ts_a_query_extern_tebu_i& in, ts_int_value& out) {
  if (c.Refusing()) return;
  UserProgramStore& s = Store(c);
  std::vector<std::string> found;
  for (const std::string& line : s.directory) {
    bool all = true;
    for (const ts_tebu_query& query : in.query) {
      const std::string text = Text(query);
      // A plain substring test that respects upper and lower case. The texts "Meier", "" and
      // "Berlin" keep "Meier, Berlin" but drop "Meier, Bonn"; when all texts are empty, every line
      // is kept.
      if (!text.empty() && line.find(text) == std::string::npos) all = false;
    }
    if (all) found.push_back(line);
  }
  // The caller gets the number before the increment and later fetches with it. A query without
  // hits is stored as well, so its fetch answers 0 lines rather than -1.
  out.value = s.next_query++;
  s.queries[out.value] = std::move(found);
}

void FetchExternal(CallContext& c, ts_int_value& in, ts_a_fetch_result_o& out) {
  if (c.Refusing()) return;
  UserProgramStore& s = Store(c);
  const auto it = s.queries.find(in.value);
  // Tells an unknown number, or one already fetched, apart from a query that found nothing.
  if (it == s.queries.end()) {
    out.value = -1;
    return;
  }
  ListBuilder<ts_fetch_line_node> list(&out.list);
  for (const std::string& line : it->second) {
    // At most 100 bytes of a line are copied: a line of 130 characters arrives as its first 100, a
    // shorter one with its own length.
    std::memcpy(list.Append()->line, line.data(), std::min<std::size_t>(line.size(), 100));
  }
  out.value = static_cast<int>(it->second.size());
  // Comes last because the list and the count are both read from the stored lines. After it the
  // same number answers -1.
  s.queries.erase(it);
}

// ------------------------------------------------------------------- groups

void PutGroup(CallContext& c, ts_a_put_tgroup_i& in, ts_bool_value& out) {
  const std::string id = Text(in.group.group);
  if (c.Refusing() || id.empty()) return;
  RecipientGroup* existing = FindGroup(c, in.group.group);
  if (!PutOwned(c, in.user, in.group, existing != nullptr ? &existing->record : nullptr)) return;
  // As with telebooks, only the record is replaced, so the members of an existing group survive a
  // new put.
  Store(c).tgroups[id].record = in.group;
  out.value = TRUE;
}

void GetGroup(CallContext& c, ts_a_get_tgroup_i& in, ts_o_tgroup& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const RecipientGroup* g = FindGroup(c, in.group);
  if (g != nullptr && May(c, in.user, g->record, kRead)) out = g->record;
}

void DeleteGroup(CallContext& c, ts_a_get_tgroup_i& in, ts_bool_value& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  const RecipientGroup* g = FindGroup(c, in.group);
  if (g == nullptr || !May(c, in.user, g->record, kDelete)) return;
  // Drops the members together with the group; the telebook entries they point to are not touched.
  Store(c).tgroups.erase(Text(in.group));
  out.value = TRUE;
}

void FillGroups(CallContext& c, const char (&asker)[11], const std::string& start, int32_t count,
                ts_o_get_tgroup_ll_o& out) {
  // Filters by the read right of each group, like the telebook list, so the count covers readable
  // groups only.
  const auto block = Block(Store(c).tgroups, start, count,
                           [&](const RecipientGroup& g) { return May(c, asker, g.record, kRead); });
  ListBuilder<ts_o_tgroup_node> list(&out.list);
  for (const RecipientGroup* g : block) list.Append()->group = g->record;
  out.count = static_cast<int>(block.size());
}

// Shares its request type with the telebook list, since the asker is all that is read from it.
void GetGroups(CallContext& c, ts_a_get_tebu_ll_i& in, ts_o_get_tgroup_ll_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  FillGroups(c, in.user, "", 0, out);
}

void GetGroupBlock(CallContext& c, ts_a_get_tgroup_llb_i& in, ts_o_get_tgroup_ll_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  FillGroups(c, in.user, Text(in.start_group), in.count, out);
}

void PutMember(CallContext& c, ts_o_tgroupl& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  RecipientGroup* g = FindGroup(c, in.member.group);
  if (g == nullptr || !May(c, in.user, g->record, kAdd)) return;
  // A member is a pair of telebook and entry identifiers, not a copy of the entry. The insert
  // reports whether the pair was new, so adding the same pair twice answers true, then false.
  out.value = g->members.insert({Text(in.member.tebu), Text(in.member.entry)}).second;
}

void DeleteMember(CallContext& c, ts_o_tgroupl& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  RecipientGroup* g = FindGroup(c, in.member.group);
  if (g == nullptr || !May(c, in.user, g->record, kDelete)) return;
  // Answers false when the group holds no such pair.
  out.value = g->members.erase({Text(in.member.tebu), Text(in.member.entry)}) > 0;
}

// Members from the member the start keys name on (that member included).
void FillMembers(CallContext& c, const char (&asker)[11], const char (&group)[11], bool execute,
                 const std::pair<std::string, std::string>& start, int32_t count, ts_o_get_tgroupl_ll_o& out) {
  const RecipientGroup* g = FindGroup(c, group);
  // One check on the group covers all its members; they have no permission bytes of their own
  // here.
  if (g == nullptr || !May(c, asker, g->record, execute ? kRead | kExecute : kRead)) return;
  // The group keeps bare pairs, while Block works on a map with values, so full member records are
  // built first. The block points into this local map, which must therefore live until the list is
  // filled.
  KeyPairMap<ts_a_tgroup_member> members;
  for (const auto& [tebu, entry] : g->members) {
    ts_a_tgroup_member& member = members[{tebu, entry}];
    SetText(member.group, Text(group));
    SetText(member.tebu, tebu);
    SetText(member.entry, entry);
  }
  const auto block = Block(members, start, count);
  ListBuilder<ts_a_tgroup_member_node> list(&out.list);
  for (const ts_a_tgroup_member* member : block) list.Append()->member = *member;
  out.count = static_cast<int>(block.size());
}

void GetMembers(CallContext& c, ts_a_get_tgroupl_ll_i& in, ts_o_get_tgroupl_ll_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  FillMembers(c, in.user, in.group, in.execute != 0, {"", ""}, 0, out);
}

void GetMemberBlock(CallContext& c, ts_a_get_tgroupl_llb_i& in, ts_o_get_tgroupl_ll_o& out) {
  if (c.Refusing() || WithoutLogon(c, in.user)) return;
  // The start is a pair because a telebook identifier alone does not name a member: a group can
  // hold several entries of one telebook.
  FillMembers(c, in.user, in.group, in.execute != 0, {Text(in.start_tebu), Text(in.start_entry)}, in.count,
              out);
}

}  // namespace

// Built on first use: the joined table of the user program is made while
// the program's globals are initialised, in no fixed order across files.
std::span<const Procedure> AlphaTelebookProcedures() {
  // Each row ties a procedure number and name to its handler. The request and reply types in the
  // template list must match the two xdr functions, request first. The array is static because the
  // returned span only refers to it.
  static const Procedure kRows[] = {
      Row<ts_a_put_tgroup_i, ts_bool_value, PutGroup>(63, "a_put_tgroup_1", xdr_ts_a_put_tgroup_i, xdr_ts_bool_value),
      Row<ts_a_get_tgroup_i, ts_o_tgroup, GetGroup>(64, "a_get_tgroup_1", xdr_ts_a_get_tgroup_i, xdr_ts_o_tgroup),
      Row<ts_a_get_tebu_ll_i, ts_o_get_tgroup_ll_o, GetGroups>(65, "a_get_tgroup_ll_1", xdr_ts_a_get_tebu_ll_i, xdr_ts_o_get_tgroup_ll_o),
      Row<ts_a_get_tgroup_i, ts_bool_value, DeleteGroup>(66, "a_del_tgroup_1", xdr_ts_a_get_tgroup_i, xdr_ts_bool_value),
      Row<ts_o_tgroupl, ts_bool_value, PutMember>(67, "a_put_tgroupl_1", xdr_ts_o_tgroupl, xdr_ts_bool_value),
      Row<ts_a_get_tgroupl_ll_i, ts_o_get_tgroupl_ll_o, GetMembers>(68, "a_get_tgroupl_ll_1", xdr_ts_a_get_tgroupl_ll_i, xdr_ts_o_get_tgroupl_ll_o),
      Row<ts_o_tgroupl, ts_bool_value, DeleteMember>(69, "a_del_tgroupl_1", xdr_ts_o_tgroupl, xdr_ts_bool_value),
      Row<ts_a_put_tebu_i, ts_bool_value, PutTelebook>(77, "a_put_tebu_1", xdr_ts_a_put_tebu_i, xdr_ts_bool_value),
      Row<ts_a_get_tebu_i, ts_o_tebu, GetTelebook>(78, "a_get_tebu_1", xdr_ts_a_get_tebu_i, xdr_ts_o_tebu),
      Row<ts_a_get_tebu_ll_i, ts_o_get_tebu_ll_o, GetTelebooks>(79, "a_get_tebu_ll_1", xdr_ts_a_get_tebu_ll_i, xdr_ts_o_get_tebu_ll_o),
      Row<ts_a_get_tebu_i, ts_bool_value, DeleteTelebook>(80, "a_del_tebu_1", xdr_ts_a_get_tebu_i, xdr_ts_bool_value),
      Row<ts_a_put_tebul_i, ts_bool_value, PutEntry>(81, "a_put_tebul_1", xdr_ts_a_put_tebul_i, xdr_ts_bool_value),
      Row<ts_a_get_tebul_i, ts_o_tebul, GetEntry>(82, "a_get_tebul_1", xdr_ts_a_get_tebul_i, xdr_ts_o_tebul),
      Row<ts_a_get_tebul_ll_i, ts_o_get_tebul_ll_o, GetEntryBlock>(83, "a_get_tebul_ll_1", xdr_ts_a_get_tebul_ll_i, xdr_ts_o_get_tebul_ll_o),
      Row<ts_a_del_tebul_i, ts_bool_value, DeleteEntry>(84, "a_del_tebul_1", xdr_ts_a_del_tebul_i, xdr_ts_bool_value),
      Row<ts_int_value, ts_a_fetch_result_o, FetchExternal>(88, "a_fetch_extern_tebu_1", xdr_ts_int_value, xdr_ts_a_fetch_result_o),
      Row<ts_a_query_extern_tebu_i, ts_int_value, QueryExternal>(90, "a_query_extern_tebu_1", xdr_ts_a_query_extern_tebu_i, xdr_ts_int_value),
      Row<ts_a_proc91_i, ts_bool_value, HasTelebook>(91, "a_proc91_1", xdr_ts_a_proc91_i, xdr_ts_bool_value),
      Row<ts_a_get_tgroupl_llb_i, ts_o_get_tgroupl_ll_o, GetMemberBlock>(93, "a_get_tgroupl_llb_1", xdr_ts_a_get_tgroupl_llb_i, xdr_ts_o_get_tgroupl_ll_o),
      Row<ts_a_get_tebu_llb_i, ts_o_get_tebu_ll_o, GetTelebookBlock>(102, "a_get_tebu_llb_1", xdr_ts_a_get_tebu_llb_i, xdr_ts_o_get_tebu_ll_o),
      Row<ts_a_get_tgroup_llb_i, ts_o_get_tgroup_ll_o, GetGroupBlock>(104, "a_get_tgroup_llb_1", xdr_ts_a_get_tgroup_llb_i, xdr_ts_o_get_tgroup_ll_o),
      Row<ts_a_proc111_i, ts_a_proc111_o, FindNumber>(111, "a_proc111_1", xdr_ts_a_proc111_i, xdr_ts_a_proc111_o),
  };
  return kRows;
}

}  // namespace zttest
