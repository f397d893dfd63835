/*
 * Carries the user, logon and configuration-value records over an XDR stream and supplies the
 * routines for the shared fixed strings. Plain records are chains of field calls joined by &&,
 * which stop at the first failure, so the order of the calls is the wire order. The newer
 * configuration records put a version in front and let xdr_union pick the routine for the union
 * arm from a table that knows version 1 only. List answers hand their chains to NextFirstList with
 * a node routine, and the newer list has a versioned record in each node.
 */
#include "common/xdr/user_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedArray;
using ztxdr::FixedString;
using ztxdr::NextFirstList;

// A char* parameter no longer knows the size of its array, and sizeof(s) would give the size of a
// pointer. Each of these routines therefore names its type: the limit here is 11 bytes, or ten
// characters and the NUL.
bool_t xdr_a_userid(XDR* x, char* s) { return FixedString(x, s, sizeof(a_userid)); }
bool_t xdr_a_zeitstring_o(XDR* x, char* s) { return FixedString(x, s, sizeof(a_zeitstring_o)); }
bool_t xdr_a_str31(XDR* x, char* s) { return FixedString(x, s, sizeof(a_str31)); }
bool_t xdr_a_str36(XDR* x, char* s) { return FixedString(x, s, sizeof(a_str36)); }
bool_t xdr_a_str81(XDR* x, char* s) { return FixedString(x, s, sizeof(a_str81)); }

// Resolution and Priority are shorts and the flags and values are 32 bits wide; each call must
// match the width of its member. Background always goes as ten numbers.
bool_t xdr_a_user_rec(XDR* x, a_user_rec* r) {
  return FixedString(x, r->UserName) &&
         FixedString(x, r->Printer) &&
         FixedString(x, r->Scanner) &&
         xdr_short(x, &r->Resolution) &&
         FixedArray(x, r->Background, xdr_int32_t) &&
         xdr_short(x, &r->Priority) &&
         xdr_int32_t(x, &r->NotifyFlags) &&
         xdr_int32_t(x, &r->UserValue1) &&
         xdr_int32_t(x, &r->UserValue2) &&
         xdr_int32_t(x, &r->UserValue3) &&
         FixedString(x, r->UserText) &&
         FixedString(x, r->MailAddress) &&
         FixedString(x, r->PhoneSignalNumber);
}

// The substitute is named by host and user id together, with the host first, just as the record's
// own user is.
bool_t xdr_o_user_rec(XDR* x, o_user_rec* r) {
  return FixedString(x, r->HostName) &&
         FixedString(x, r->UserName) &&
         FixedString(x, r->Comment) &&
         FixedString(x, r->SubstituteHost) &&
         FixedString(x, r->Substitute) &&
         xdr_bool(x, &r->KeepCopy) &&
         FixedString(x, r->Barcode) &&
         xdr_short(x, &r->AdminPriority);
}

static bool_t xdr_o_user_node(XDR* x, o_user_node* n) { return xdr_o_user_rec(x, &n->user); }

bool_t xdr_a_get_system_userlist_o(XDR* x, a_get_system_userlist_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_user_node);
}

// The parameter type is a typedef of the one xdr_a_get_system_userlist_o takes, so both answers
// share a single wire form.
bool_t xdr_a_get_system_userlist_llb_o(XDR* x, a_get_system_userlist_llb_o* r) {
  return xdr_a_get_system_userlist_o(x, r);
}

// The start user comes before the host here, the reverse of xdr_a_get_o_user_i. Swapping them
// would put a host name of up to 35 characters into an 11-byte field.
bool_t xdr_a_get_system_userlist_llb_i(XDR* x, a_get_system_userlist_llb_i* r) {
  return FixedString(x, r->start_user) &&
         FixedString(x, r->host) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_get_o_user_i(XDR* x, a_get_o_user_i* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->user);
}

// The password passes through as an ordinary string field of up to 20 characters; nothing is
// hashed or encrypted at this level.
bool_t xdr_a_login_i(XDR* x, a_login_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->password);
}

bool_t xdr_a_login_o(XDR* x, a_login_o* r) {
  return xdr_int32_t(x, &r->login) &&
         xdr_int32_t(x, &r->status);
}

bool_t xdr_a_mult_login_i(XDR* x, a_mult_login_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->password) &&
         xdr_bool(x, &r->flag1) &&
         xdr_bool(x, &r->flag2);
}

bool_t xdr_a_mult_login_o(XDR* x, a_mult_login_o* r) { return xdr_a_login_o(x, r); }

bool_t xdr_a_logout_i(XDR* x, a_logout_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->login);
}

// The admin flag goes ahead of the passwords, so the receiver already knows whose password
// old_password holds when it reads it.
bool_t xdr_a_cha_pw_i(XDR* x, a_cha_pw_i* r) {
  return FixedString(x, r->user) &&
         xdr_bool(x, &r->admin) &&
         FixedString(x, r->old_password) &&
         FixedString(x, r->new_password);
}

bool_t xdr_a_check_cycle_i(XDR* x, a_check_cycle_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->substitute_host) &&
         FixedString(x, r->substitute_user);
}

bool_t xdr_a_get_compat_o(XDR* x, a_get_compat_o* r) {
  return xdr_int32_t(x, &r->lowest) &&
         xdr_int32_t(x, &r->highest);
}

bool_t xdr_a_get_tzenv_o(XDR* x, a_get_tzenv_o* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         FixedString(x, r->text1) &&
         FixedString(x, r->text2) &&
         FixedString(x, r->tz);
}

bool_t xdr_a_get_nue_nr_o(XDR* x, a_get_nue_nr_o* r) {
  return xdr_int32_t(x, &r->number) &&
         xdr_short(x, &r->kind);
}

bool_t xdr_a_get_config_i(XDR* x, a_get_config_i* r) {
  return FixedString(x, r->name) &&
         xdr_short(x, &r->kind);
}

bool_t xdr_a_get_usrconf_i(XDR* x, a_get_usrconf_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->name);
}

bool_t xdr_a_put_usrconf_i(XDR* x, a_put_usrconf_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->name) &&
         FixedString(x, r->value);
}

bool_t xdr_a_get_usrconf_ll_i(XDR* x, a_get_usrconf_ll_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->start_name) &&
         xdr_int32_t(x, &r->count) &&
         xdr_bool(x, &r->flag);
}

// A list node holds the same user, name and value triple as a put request, so that routine does
// the work for it.
static bool_t xdr_a_usrconf_node(XDR* x, a_usrconf_node* n) { return xdr_a_put_usrconf_i(x, &n->value); }

// Unlike the other list answers, this one sends the list first, then the count and the status. The
// receiver has taken in the whole chain before it sees the status.
bool_t xdr_a_get_usrconf_ll_o(XDR* x, a_get_usrconf_ll_o* r) {
  return NextFirstList(x, &r->list, xdr_a_usrconf_node) &&
         xdr_int32_t(x, &r->count) &&
         xdr_short(x, &r->status);
}

static bool_t xdr_a_del_usrconf_new_i_v1(XDR* x, a_del_usrconf_new_i_v1* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->name);
}

// xdr_union searches this table from the top until it meets a null routine, so a new version has
// to be entered above the last line. The __dontcare__ value there does not match everything; it is
// the null routine that ends the search.
static const xdr_discrim kDelUsrconfNewVersions[] = {
    {1, ztxdr::Proc(xdr_a_del_usrconf_new_i_v1)},
    {__dontcare__, nullptr},
};

// The version goes first, then the arm it selects. With no default routine as last argument, a
// version not in the table yields false: a record whose version was left at 0 cannot be encoded.
// Freeing looks at the version too, so it must still be 1 at that point.
bool_t xdr_a_del_usrconf_new_i(XDR* x, a_del_usrconf_new_i* r) {
  return xdr_union(x, &r->version, reinterpret_cast<char*>(&r->u), kDelUsrconfNewVersions, nullptr);
}

bool_t xdr_a_get_usrconf_new_o(XDR* x, a_get_usrconf_new_o* r) {
  return xdr_short(x, &r->status) &&
         FixedString(x, r->value);
}

// The same three fields as xdr_a_put_usrconf_i, but the name has 31 bytes here in place of 11.
static bool_t xdr_a_put_usrconf_new_i_v1(XDR* x, a_put_usrconf_new_i_v1* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->name) &&
         FixedString(x, r->value);
}

static const xdr_discrim kPutUsrconfNewVersions[] = {
    {1, ztxdr::Proc(xdr_a_put_usrconf_new_i_v1)},
    {__dontcare__, nullptr},
};

bool_t xdr_a_put_usrconf_new_i(XDR* x, a_put_usrconf_new_i* r) {
  return xdr_union(x, &r->version, reinterpret_cast<char*>(&r->u), kPutUsrconfNewVersions, nullptr);
}

// Matches xdr_a_get_usrconf_ll_i except for the longer start name, and is reached only through
// version 1 of the table below.
static bool_t xdr_a_get_usrconf_llb_i_v1(XDR* x, a_get_usrconf_llb_i_v1* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->start_name) &&
         xdr_int32_t(x, &r->count) &&
         xdr_bool(x, &r->flag);
}

static const xdr_discrim kGetUsrconfLlbVersions[] = {
    {1, ztxdr::Proc(xdr_a_get_usrconf_llb_i_v1)},
    {__dontcare__, nullptr},
};

bool_t xdr_a_get_usrconf_llb_i(XDR* x, a_get_usrconf_llb_i* r) {
  return xdr_union(x, &r->version, reinterpret_cast<char*>(&r->u), kGetUsrconfLlbVersions, nullptr);
}

// Each node goes through the versioned put record and so carries a version of its own. One node
// with a version other than 1 makes the whole list fail.
static bool_t xdr_a_usrconf_new_node(XDR* x, a_usrconf_new_node* n) {
  return xdr_a_put_usrconf_new_i(x, &n->value);
}

// Here the status leads and the list comes last, the opposite of xdr_a_get_usrconf_ll_o, so the
// two answers cannot be read with each other's routine.
bool_t xdr_a_get_usrconf_llb_o(XDR* x, a_get_usrconf_llb_o* r) {
  return xdr_short(x, &r->status) &&
         xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_usrconf_new_node);
}
