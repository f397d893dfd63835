// The user program ("alpha"): logon, users, configuration values,
// compatibility range, time zone.
#include <algorithm>
#include <string>
#include <vector>

#include "alpha.h"
#include "tests/server/alpha_families.h"
#include "tests/server/programs.h"
#include "values.h"

namespace zttest {
namespace {

// Logon status codes.
constexpr int32_t kLoggedOn = 0;
// Reported before the user is even looked up, so it says nothing about the name or the password.
constexpr int32_t kMasterUnreachable = 3;
// Given only to a plain Login; MultLogin lets a user hold several logins.
constexpr int32_t kAlreadyLoggedOn = 4;
// The limit counts the logins of the whole host, not those of one user.
constexpr int32_t kTooManyLogons = 5;
// ChangePassword answers with this code, kWrongPassword and kLoggedOn (0 for success) as well, so
// a changed value affects both procedures.
constexpr int32_t kUnknownUser = 6;
constexpr int32_t kWrongPassword = 8;

// Status of the newer configuration procedures when the value is missing.
constexpr short kValueMissing = 25;  // the server has no such value

// Returns a pointer into the host's state, not a copy: writes through it change the account, and
// it must not be used after the user is erased.
UserAccount* FindUser(HostState& h, const std::string& name) {
  const auto it = h.users.find(name);
  return it == h.users.end() ? nullptr : &it->second;
}

int32_t LogOn(CallContext& c, const std::string& user, const std::string& password, bool several,
              int* login) {
  // The order of the checks decides which code a caller sees when several apply. An unknown user
  // on a full host gets 6, not 5, and a user who is already logged on but sends a wrong password
  // gets 8, not 4. The login number is written only on success.
  if (c.Refusing()) return *c.refusal;
  HostState& h = c.host;
  if (!h.master_reachable) return kMasterUnreachable;
  UserAccount* account = FindUser(h, user);
  if (account == nullptr) return kUnknownUser;
  if (account->password != password) return kWrongPassword;
  if (!several && account->logons > 0) return kAlreadyLoggedOn;
  // With max_logons at 2, two logins are accepted and the third gets kTooManyLogons.
  if (static_cast<int>(h.logins.size()) >= h.max_logons) return kTooManyLogons;
  *login = h.next_login++;
  // The login map and the account's logons counter must change together: Login relies on the
  // counter to detect a second logon, and Logout lowers it by the entries it removes.
  h.logins[*login] = user;
  ++account->logons;
  return kLoggedOn;
}

void Login(CallContext& c, ts_a_login_i& in, ts_a_login_o& out) {
  out.status = LogOn(c, Text(in.user), Text(in.password), false, &out.login);
}

void MultLogin(CallContext& c, ts_a_mult_login_i& in, ts_a_login_o& out) {
  out.status = LogOn(c, Text(in.user), Text(in.password), true, &out.login);
}

void Logout(CallContext& c, ts_a_logout_i& in, Void&) {
  // There is no refusal check here, so logins can be ended even while the host refuses other
  // calls. The answer is empty, and a logout that matched nothing looks the same to the caller as
  // one that worked.
  HostState& h = c.host;
  // Login id 0 ends every login of the user (the "other" logins).
  if (in.login == 0) {
    const std::string user = Text(in.user);
    // The number of erased entries is what the counter has to lose. If the user holds logins 4 and
    // 7, both go and logons falls by 2. The account may be gone by now, since DeleteUser keeps the
    // logins; then only the entries are removed.
    const std::size_t ended = std::erase_if(h.logins, [&](const auto& l) { return l.second == user; });
    if (UserAccount* account = FindUser(h, user)) account->logons -= static_cast<int>(ended);
    return;
  }
  const auto it = h.logins.find(in.login);
  // A login number ends a login only together with the name of its owner; a number held by another
  // user is ignored.
  if (it == h.logins.end() || it->second != Text(in.user)) return;
  // Has to come before the erase, which invalidates the iterator that still supplies the user's
  // name.
  if (UserAccount* account = FindUser(h, it->second)) --account->logons;
  h.logins.erase(it);
}

void ChangePassword(CallContext& c, ts_a_cha_pw_i& in, ts_int_value& out) {
  if (c.Refusing()) {
    out.value = *c.refusal;
    return;
  }
  UserAccount* account = FindUser(c.host, Text(in.user));
  if (account == nullptr) {
    out.value = kUnknownUser;
    return;
  }
  // An administrator's request is checked against the host's admin password instead of the user's
  // own. The account to change must exist in either case, as checked above.
  const std::string& expected = in.admin ? c.host.admin_password : account->password;
  if (Text(in.old_password) != expected) {
    out.value = kWrongPassword;
    return;
  }
  // Only the password changes: logins already open stay valid, and the next LogOn compares against
  // the new one.
  account->password = Text(in.new_password);
  out.value = kLoggedOn;
}

void GetUser(CallContext& c, ts_userid_value& in, ts_a_user_rec& out) {
  // A refusal and an unknown user take the same path, leaving the answer untouched, so the caller
  // cannot tell them apart.
  UserAccount* account = c.Refusing() ? nullptr : FindUser(c.host, Text(in.value));
  if (account != nullptr) out = account->record;
}

void PutUser(CallContext& c, ts_a_user_rec& in, ts_bool_value& out) {
  const std::string name = Text(in.UserName);
  if (c.Refusing() || name.empty()) return;
  // Creates the account if the name is new, so this procedure both adds and updates users. An
  // existing account keeps its password, logons and master record.
  UserAccount& account = c.host.users[name];
  account.record = in;
  // An account holds two records, and this call fills only one. Naming the still blank master
  // record matters because the user lists send master records; without it a new user would be
  // listed without a name. A name already there is kept.
  if (Text(account.master.UserName).empty()) SetText(account.master.UserName, name);
  out.value = TRUE;
}

void GetMasterUser(CallContext& c, ts_a_get_o_user_i& in, ts_o_user_rec& out) {
  UserAccount* account = c.Refusing() ? nullptr : FindUser(c.host, Text(in.user));
  if (account != nullptr) out = account->master;
}

void PutMasterUser(CallContext& c, ts_o_user_rec& in, ts_bool_value& out) {
  const std::string name = Text(in.UserName);
  if (c.Refusing() || name.empty()) return;
  // The mirror image of PutUser: it creates or updates the account, replaces the master record
  // and, below, names the user record if that is still blank.
  UserAccount& account = c.host.users[name];
  account.master = in;
  if (Text(account.record.UserName).empty()) SetText(account.record.UserName, name);
  out.value = TRUE;
}

void DeleteUser(CallContext& c, ts_userid_value& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  const std::string name = Text(in.value);
  out.value = c.host.users.erase(name) > 0;
  // Runs even if no account was found, because PutUserValue stores values without asking for one.
  // Entries in the login map are not touched.
  c.host.user_config.erase(name);
}

// True when naming `substitute` as the user's substitute closes no cycle.
void CheckCycle(CallContext& c, ts_a_check_cycle_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  const std::string user = Text(in.user);
  // Follows the chain of substitutes from the proposed one. If a is to get b, b has c and c has a,
  // the walk visits b and c, arrives back at a and returns without TRUE. Naming a user as their
  // own substitute fails in the first round.
  std::string next = Text(in.substitute_user);
  // The bound ends walks caught in a loop that does not contain the user, such as b and c naming
  // each other; these run out without TRUE. An honest chain visits each account at most once and
  // needs one more round to find its end, hence <= rather than <.
  for (std::size_t steps = 0; steps <= c.host.users.size(); ++steps) {
    if (next.empty()) {
      out.value = TRUE;
      return;
    }
    if (next == user) return;
    UserAccount* account = FindUser(c.host, next);
    if (account == nullptr) {
      // A substitute without an account leads nowhere further, so the chain ends there and cannot
      // close.
      out.value = TRUE;
      return;
    }
    next = Text(account->master.Substitute);
  }
}

std::vector<const UserAccount*> UserBlock(HostState& h, const std::string& start, int count) {
  std::vector<const UserAccount*> block;
  // With users a, b, c and start b, a count of 2 gives b and c, -2 gives a and b, and 0 gives b
  // and c without a limit. The start need not exist; the search then begins at its place in the
  // order.
  if (count >= 0) {
    for (auto it = h.users.lower_bound(start); it != h.users.end(); ++it) {
      if (count > 0 && static_cast<int>(block.size()) == count) break;
      block.push_back(&it->second);
    }
  } else {
    // One past the start, so that the first step back lands on the start itself if it exists.
    // ValueBlock differs here and leaves the start out.
    auto it = h.users.upper_bound(start);
    while (it != h.users.begin() && static_cast<int>(block.size()) < -count) {
      --it;
      block.push_back(&it->second);
    }
    // A block stands in ascending order whichever way it was taken.
    std::reverse(block.begin(), block.end());
  }
  return block;
}

void FillUserList(const std::vector<const UserAccount*>& users, ts_a_get_system_userlist_o& out) {
  ListBuilder<ts_o_user_node> list(&out.list);
  // Sends the master record, as stored by PutMasterUser, not the record GetUser returns.
  for (const UserAccount* account : users) list.Append()->user = account->master;
  out.count = static_cast<int>(users.size());
}

void GetSystemUserlist(CallContext& c, Void&, ts_a_get_system_userlist_o& out) {
  if (c.Refusing()) return;
  FillUserList(UserBlock(c.host, "", 0), out);
}

void GetSystemUserlistBlock(CallContext& c, ts_a_get_system_userlist_llb_i& in,
                            ts_a_get_system_userlist_o& out) {
  // Noted before the refusal check, so refused requests are recorded too. The host in the request
  // has no other use here; it does not narrow the list.
  c.host.user_block_starts.emplace_back(Text(in.start_user), Text(in.host));
  if (c.Refusing()) return;
  FillUserList(UserBlock(c.host, Text(in.start_user), in.count), out);
}

// Null covers both a user without values and a user without this one. As with FindUser, the
// pointer leads into the host's state.
std::string* FindValue(HostState& h, const std::string& user, const std::string& name) {
  const auto u = h.user_config.find(user);
  if (u == h.user_config.end()) return nullptr;
  const auto v = u->second.find(name);
  return v == u->second.end() ? nullptr : &v->second;
}

bool EraseValue(HostState& h, const std::string& user, const std::string& name) {
  // Looks the user up with find because indexing would create an empty entry for an unknown user
  // just to delete from it.
  const auto u = h.user_config.find(user);
  return u != h.user_config.end() && u->second.erase(name) > 0;
}

// The user's values from `start` on, at most `count` of them (all when the
// count is 0); for a negative count the values before `start`, at most
// -count of them, in ascending order.
std::vector<std::pair<std::string, std::string>> ValueBlock(HostState& h, const std::string& user,
                                                            const std::string& start, int count) {
  std::vector<std::pair<std::string, std::string>> block;
  const auto u = h.user_config.find(user);
  if (u == h.user_config.end()) return block;
  if (count < 0) {
    // Starting at lower_bound and stepping back before reading leaves the start out. With values
    // a, b, c, d, start c and count -2, it takes b, then a, and the reversal yields a, b. A caller
    // paging backwards can thus pass the first name it holds without getting it again.
    for (auto it = u->second.lower_bound(start); it != u->second.begin() && static_cast<int>(block.size()) < -count;) {
      --it;
      block.emplace_back(it->first, it->second);
    }
    std::reverse(block.begin(), block.end());
    return block;
  }
  // Forwards the start is included: with the same values, start c and count 1 give c. A caller
  // paging forwards from the last name it holds gets that one again.
  for (auto it = u->second.lower_bound(start); it != u->second.end(); ++it) {
    if (count > 0 && static_cast<int>(block.size()) == count) break;
    block.emplace_back(it->first, it->second);
  }
  return block;
}

void GetConfig(CallContext& c, ts_a_get_config_i& in, ts_str81_value& out) {
  if (c.Refusing()) return;
  // Reads the host's own configuration, which is kept apart from the values of users. A missing
  // name leaves the answer's value unset.
  const auto it = c.host.config.find(Text(in.name));
  if (it != c.host.config.end()) SetText(out.value, it->second);
}

void GetUserValue(CallContext& c, ts_a_get_usrconf_i& in, ts_str81_value& out) {
  if (c.Refusing()) return;
  // A missing value only leaves the answer unset; GetUserValueNew is the procedure that reports
  // it, through its status.
  if (const std::string* value = FindValue(c.host, Text(in.user), Text(in.name))) SetText(out.value, *value);
}

void PutUserValue(CallContext& c, ts_a_put_usrconf_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Indexing creates the user's entry and the value as needed, so no account is required and an
  // existing value is overwritten.
  c.host.user_config[Text(in.user)][Text(in.name)] = Text(in.value);
  out.value = TRUE;
}

void DeleteUserValue(CallContext& c, ts_a_get_usrconf_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  out.value = EraseValue(c.host, Text(in.user), Text(in.name));
}

void GetUserValueList(CallContext& c, ts_a_get_usrconf_ll_i& in, ts_a_get_usrconf_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const std::string user = Text(in.user);
  const auto block = ValueBlock(c.host, user, Text(in.start_name), in.count);
  ListBuilder<ts_a_usrconf_node> list(&out.list);
  for (const auto& [name, value] : block) {
    ts_a_usrconf_node* node = list.Append();
    // The user is the same in all nodes, but each node is a complete record, so it is repeated in
    // every one.
    SetText(node->value.user, user);
    SetText(node->value.name, name);
    SetText(node->value.value, value);
  }
  out.count = static_cast<int>(block.size());
}

void DeleteUserValueNew(CallContext& c, ts_a_del_usrconf_new_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // Shares its request type with GetUserValueNew and takes the key from the v1 arm. It works on
  // the same values as DeleteUserValue.
  const auto& key = in.ts_a_del_usrconf_new_i_u.v1;
  out.value = EraseValue(c.host, Text(key.user), Text(key.name));
}

void GetUserValueNew(CallContext& c, ts_a_del_usrconf_new_i& in, ts_a_get_usrconf_new_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto& key = in.ts_a_del_usrconf_new_i_u.v1;
  if (const std::string* value = FindValue(c.host, Text(key.user), Text(key.name))) {
    SetText(out.value, *value);
  } else {
    // Lets the caller tell a missing value (25) from one that exists but is empty, which
    // GetUserValue cannot express. When the value is found, the status is not written.
    out.status = kValueMissing;
  }
}

void PutUserValueNew(CallContext& c, ts_a_put_usrconf_new_i& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  const auto& entry = in.ts_a_put_usrconf_new_i_u.v1;
  // The older and newer procedures share this map, so a value put through one set can be read,
  // listed and deleted through the other.
  c.host.user_config[Text(entry.user)][Text(entry.name)] = Text(entry.value);
  out.value = TRUE;
}

void GetUserValueBlock(CallContext& c, ts_a_get_usrconf_llb_i& in, ts_a_get_usrconf_llb_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto& request = in.ts_a_get_usrconf_llb_i_u.v1;
  const std::string user = Text(request.user);
  const auto block = ValueBlock(c.host, user, Text(request.start_name), request.count);
  ListBuilder<ts_a_usrconf_new_node> list(&out.list);
  for (const auto& [name, value] : block) {
    ts_a_usrconf_new_node* node = list.Append();
    // The node reuses the versioned union of the put request, and the version must name the v1 arm
    // filled below, because XDR picks the arm to encode by it.
    node->value.vers = 1;
    auto& entry = node->value.ts_a_put_usrconf_new_i_u.v1;
    SetText(entry.user, user);
    SetText(entry.name, name);
    SetText(entry.value, value);
  }
  out.count = static_cast<int>(block.size());
}

void GetCompat(CallContext& c, Void&, ts_a_get_compat_o& out) {
  // Answered without a refusal check, as is GetTimeZone, so a host that refuses other calls still
  // gives its range.
  out.lowest = c.host.compat_lowest;
  out.highest = c.host.compat_highest;
}

void GetTimeZone(CallContext& c, Void&, ts_a_get_tzenv_o& out) {
  out.value1 = c.host.tz_value1;
  out.value2 = c.host.tz_value2;
  SetText(out.text1, c.host.tz_text1);
  SetText(out.text2, c.host.tz_text2);
  SetText(out.tz, c.host.tz);
}

void GetNueNumber(CallContext& c, Void&, ts_a_get_nue_nr_o& out) {
  if (c.Refusing()) return;
  // Hands out the current number and then advances: if the next is 7, this call answers 7 and the
  // following one 8. A refused call has returned already and uses up no number.
  out.number = c.host.next_nue_nr++;
  out.kind = c.host.nue_nr_kind;
}

// As in the family tables, request type, answer type, handler and the two XDR routines of a row
// must fit together. Logout, which returns nothing, still needs the void routine for its answer.
const Procedure kAlphaProcedures[] = {
    Row<ts_a_login_i, ts_a_login_o, Login>(11, "a_login_1", xdr_ts_a_login_i, xdr_ts_a_login_o),
    Row<ts_a_logout_i, Void, Logout>(12, "a_logout_1", xdr_ts_a_logout_i, xdr_ts_void_value),
    Row<ts_userid_value, ts_a_user_rec, GetUser>(30, "a_get_user_1", xdr_ts_userid_value, xdr_ts_a_user_rec),
    Row<ts_a_user_rec, ts_bool_value, PutUser>(31, "a_put_user_1", xdr_ts_a_user_rec, xdr_ts_bool_value),
    Row<Void, ts_a_get_system_userlist_o, GetSystemUserlist>(32, "a_get_system_userlist_1", xdr_ts_void_value, xdr_ts_a_get_system_userlist_o),
    Row<ts_a_get_o_user_i, ts_o_user_rec, GetMasterUser>(35, "a_get_o_user_1", xdr_ts_a_get_o_user_i, xdr_ts_o_user_rec),
    Row<ts_userid_value, ts_bool_value, DeleteUser>(49, "a_del_user_1", xdr_ts_userid_value, xdr_ts_bool_value),
    Row<ts_o_user_rec, ts_bool_value, PutMasterUser>(50, "a_put_o_user_1", xdr_ts_o_user_rec, xdr_ts_bool_value),
    Row<ts_a_check_cycle_i, ts_bool_value, CheckCycle>(51, "a_check_cycle_1", xdr_ts_a_check_cycle_i, xdr_ts_bool_value),
    Row<ts_a_cha_pw_i, ts_int_value, ChangePassword>(70, "a_cha_pw_1", xdr_ts_a_cha_pw_i, xdr_ts_int_value),
    Row<ts_a_get_config_i, ts_str81_value, GetConfig>(74, "a_get_config_1", xdr_ts_a_get_config_i, xdr_ts_str81_value),
    Row<Void, ts_a_get_compat_o, GetCompat>(75, "a_get_compat_1", xdr_ts_void_value, xdr_ts_a_get_compat_o),
    Row<Void, ts_a_get_tzenv_o, GetTimeZone>(89, "a_get_tzenv_1", xdr_ts_void_value, xdr_ts_a_get_tzenv_o),
    Row<ts_a_get_system_userlist_llb_i, ts_a_get_system_userlist_o, GetSystemUserlistBlock>(101, "a_get_system_userlist_llb_1", xdr_ts_a_get_system_userlist_llb_i, xdr_ts_a_get_system_userlist_o),
    Row<ts_a_get_usrconf_i, ts_str81_value, GetUserValue>(105, "a_get_usrconf_1", xdr_ts_a_get_usrconf_i, xdr_ts_str81_value),
    Row<ts_a_put_usrconf_i, ts_bool_value, PutUserValue>(106, "a_put_usrconf_1", xdr_ts_a_put_usrconf_i, xdr_ts_bool_value),
    Row<ts_a_get_usrconf_i, ts_bool_value, DeleteUserValue>(107, "a_del_usrconf_1", xdr_ts_a_get_usrconf_i, xdr_ts_bool_value),
    Row<ts_a_mult_login_i, ts_a_login_o, MultLogin>(108, "a_mult_login_1", xdr_ts_a_mult_login_i, xdr_ts_a_login_o),
    Row<ts_a_get_usrconf_ll_i, ts_a_get_usrconf_ll_o, GetUserValueList>(112, "a_get_usrconf_ll_1", xdr_ts_a_get_usrconf_ll_i, xdr_ts_a_get_usrconf_ll_o),
    Row<ts_a_del_usrconf_new_i, ts_bool_value, DeleteUserValueNew>(143, "a_del_usrconf_new_1", xdr_ts_a_del_usrconf_new_i, xdr_ts_bool_value),
    Row<ts_a_del_usrconf_new_i, ts_a_get_usrconf_new_o, GetUserValueNew>(144, "a_get_usrconf_new_1", xdr_ts_a_del_usrconf_new_i, xdr_ts_a_get_usrconf_new_o),
    Row<ts_a_put_usrconf_new_i, ts_bool_value, PutUserValueNew>(145, "a_put_usrconf_new_1", xdr_ts_a_put_usrconf_new_i, xdr_ts_bool_value),
    Row<ts_a_get_usrconf_llb_i, ts_a_get_usrconf_llb_o, GetUserValueBlock>(146, "a_get_usrconf_llb_1", xdr_ts_a_get_usrconf_llb_i, xdr_ts_a_get_usrconf_llb_o),
    Row<Void, ts_a_get_nue_nr_o, GetNueNumber>(1008, "a_get_nue_nr_1", xdr_ts_void_value, xdr_ts_a_get_nue_nr_o),
};

}  // namespace

// These rows and those of the families (alpha_families.h).
const std::vector<Procedure> kAllAlphaProcedures = [] {
  // Runs during static initialisation. The rows above are defined earlier in the same file and are
  // therefore ready; the families' rows come through a function call, since the order between
  // files is not fixed.
  std::vector<Procedure> rows(std::begin(kAlphaProcedures), std::end(kAlphaProcedures));
  const auto families = AlphaFamilyProcedures();
  rows.insert(rows.end(), families.begin(), families.end());
  return rows;
}();

// Has to stay below kAllAlphaProcedures: globals of one file are initialised in the order of their
// definition, and placed above it this would be built from a vector not yet constructed.
const Program kAlphaProgram{"alpha", 16011967, 1, true, kAllAlphaProcedures};

}  // namespace zttest
