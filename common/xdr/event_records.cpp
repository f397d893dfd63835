/*
 * Moves records between memory and an XDR stream. Private helpers code the union arms and the list
 * nodes; tables match each kind or version number to its helper, and the public routines hand
 * those tables to xdr_union or Versioned. Fields are chained with &&, so the first failure ends
 * the routine and the fields after it are not touched. The order within a chain is the wire
 * format, so both ends of a connection have to agree on it. Nothing is kept between calls: stream
 * and record belong to the caller.
 */
#include "common/xdr/event_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedString;
using ztxdr::NextFirstList;
using ztxdr::Proc;
using ztxdr::Versioned;

namespace {

// Serves the arms that hold a single short. Members of a union share one address, so s reaches
// null_value, pot or colour alike.
bool_t xdr_short_arm(XDR* x, short* s) { return xdr_short(x, s); }
bool_t xdr_a_userid_arm(XDR* x, a_userid* s) { return FixedString(x, *s); }

// XDR widens a short to four bytes, so this arm takes 12 bytes on the wire, 16 with the kind in
// front.
bool_t xdr_a_event_topf(XDR* x, a_event_topf* r) {
  return xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->value) &&
         xdr_short(x, &r->short1);
}

// Shared by both tables below, because an event and a filter of this kind carry the same two
// fields.
bool_t xdr_a_event_doc(XDR* x, a_event_doc* r) {
  return xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid);
}

bool_t xdr_a_event_logout(XDR* x, a_event_logout* r) {
  return xdr_short(x, &r->short1) &&
         xdr_short(x, &r->short2) &&
         xdr_short(x, &r->short3);
}

// xdr_union compares the kind with each row until it meets a null procedure, so the last row must
// stay last. Kind 3 passes rows 0 to 2 and codes one short; kind 5 reaches the null row and, as no
// default routine is given, the call fails.
const xdr_discrim kEventKinds[] = {
    {AEST_NULL, Proc(xdr_short_arm)},
    {AEST_TOPF_CHANGE, Proc(xdr_a_event_topf)},
    {AEST_DOC_CHANGE, Proc(xdr_a_event_doc)},
    {AEST_BOARD_CHANGE, Proc(xdr_short_arm)},
    {AEST_LOGOUT_MSG, Proc(xdr_a_event_logout)},
    {__dontcare__, nullptr},
};

// Differs from kEventKinds in two rows: a filter of kind 1 carries one short instead of three
// fields, and one of kind 4 a user field instead of three shorts. The tables cannot be merged.
const xdr_discrim kFilterKinds[] = {
    {AEST_NULL, Proc(xdr_short_arm)},
    {AEST_TOPF_CHANGE, Proc(xdr_short_arm)},
    {AEST_DOC_CHANGE, Proc(xdr_a_event_doc)},
    {AEST_BOARD_CHANGE, Proc(xdr_short_arm)},
    {AEST_LOGOUT_MSG, Proc(xdr_a_userid_arm)},
    {__dontcare__, nullptr},
};

// Codes the payload only. The next pointer has no meaning on the wire and is left to
// NextFirstList.
bool_t xdr_a_muser_node(XDR* x, a_muser_node* n) { return xdr_a_get_muser_line_o(x, &n->line); }

bool_t xdr_a_gwuser_v0(XDR* x, a_gwuser_v0* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->mail) &&
         FixedString(x, r->extension) &&
         xdr_int32_t(x, &r->number);
}

// Reads like version 0, but extension has another type here, so the field width differs. Folding
// the two routines into one would break one of the versions.
bool_t xdr_a_gwuser_v1(XDR* x, a_gwuser_v1* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->mail) &&
         FixedString(x, r->extension) &&
         xdr_int32_t(x, &r->number);
}

bool_t xdr_a_del_gwuser_i_v0(XDR* x, a_del_gwuser_i_v0* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->mail);
}

bool_t xdr_a_get_gwuser_i_v0(XDR* x, a_get_gwuser_i_v0* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->mail) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_get_gwuser_i_v1(XDR* x, a_get_gwuser_i_v1* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->extension) &&
         xdr_bool(x, &r->flag);
}

// Version 1 with the wider extension type and a number added at the end; version 3 extends version
// 0 by the same number.
bool_t xdr_a_get_gwuser_i_v2(XDR* x, a_get_gwuser_i_v2* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->extension) &&
         xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->number);
}

bool_t xdr_a_get_gwuser_i_v3(XDR* x, a_get_gwuser_i_v3* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->mail) &&
         xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->number);
}

bool_t xdr_a_get_gwuser_ll_i_v0(XDR* x, a_get_gwuser_ll_i_v0* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->start_mail) &&
         xdr_int32_t(x, &r->count) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_get_gwuser_ll_i_v1(XDR* x, a_get_gwuser_ll_i_v1* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->start_extension) &&
         xdr_int32_t(x, &r->count) &&
         xdr_bool(x, &r->flag);
}

// Here number takes the place of the flag of version 1, whereas the single lookup keeps its flag
// and adds number. Flag and number both fill four bytes on the wire, so a wrong version would not
// show up as a wrong length.
bool_t xdr_a_get_gwuser_ll_i_v2(XDR* x, a_get_gwuser_ll_i_v2* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->start_extension) &&
         xdr_int32_t(x, &r->count) &&
         xdr_int32_t(x, &r->number);
}

bool_t xdr_a_get_gwuser_ll_i_v3(XDR* x, a_get_gwuser_ll_i_v3* r) {
  return FixedString(x, r->type) &&
         FixedString(x, r->start_mail) &&
         xdr_int32_t(x, &r->count) &&
         xdr_int32_t(x, &r->number);
}

// Rows for Versioned. A new version needs a row above the null one and a matching member in the
// union of the record.
const xdr_discrim kPutGwuserVersions[] = {
    {0, Proc(xdr_a_gwuser_v0)},
    {1, Proc(xdr_a_gwuser_v1)},
    {__dontcare__, nullptr},
};
const xdr_discrim kDelGwuserVersions[] = {
    {0, Proc(xdr_a_del_gwuser_i_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kGetGwuserVersions[] = {
    {0, Proc(xdr_a_get_gwuser_i_v0)},
    {1, Proc(xdr_a_get_gwuser_i_v1)},
    {2, Proc(xdr_a_get_gwuser_i_v2)},
    {3, Proc(xdr_a_get_gwuser_i_v3)},
    {__dontcare__, nullptr},
};
const xdr_discrim kGetGwuserLlVersions[] = {
    {0, Proc(xdr_a_get_gwuser_ll_i_v0)},
    {1, Proc(xdr_a_get_gwuser_ll_i_v1)},
    {2, Proc(xdr_a_get_gwuser_ll_i_v2)},
    {3, Proc(xdr_a_get_gwuser_ll_i_v3)},
    {__dontcare__, nullptr},
};

// Goes through the versioned routine, so every node carries its own version number and one list
// may mix versions 0 and 1.
bool_t xdr_a_gwuser_node(XDR* x, a_gwuser_node* n) { return xdr_a_put_gwuser_i(x, &n->user); }

// An entry is its own list node; next is left out here and handled by NextFirstList.
bool_t xdr_a_board_fields(XDR* x, a_board_entry* e) {
  return FixedString(x, e->user) &&
         FixedString(x, e->text) &&
         xdr_int32_t(x, &e->value);
}

bool_t xdr_a_get_reply_addr_i_v0(XDR* x, a_get_reply_addr_i_v0* r) {
  return xdr_short(x, &r->short1) &&
         FixedString(x, r->text) &&
         FixedString(x, r->id) &&
         FixedString(x, r->host);
}

// The key is coded by the version 0 routine directly, so it has no version number of its own; only
// the outer a_reply_addr carries one.
bool_t xdr_a_reply_addr_v0(XDR* x, a_reply_addr_v0* r) {
  return xdr_a_get_reply_addr_i_v0(x, &r->key) &&
         FixedString(x, r->text) &&
         xdr_bool(x, &r->flag) &&
         xdr_short(x, &r->short2) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2);
}

const xdr_discrim kReplyAddrInVersions[] = {
    {0, Proc(xdr_a_get_reply_addr_i_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kReplyAddrVersions[] = {
    {0, Proc(xdr_a_reply_addr_v0)},
    {__dontcare__, nullptr},
};

}  // namespace

// ------------------------------------------------------------ server events

bool_t xdr_a_event(XDR* x, a_event* r) {
  // The kind goes first and then picks the arm, so the sender must set it before encoding. The
  // cast is sound for any arm because each one starts at the address of u.
  return xdr_union(x, &r->kind, reinterpret_cast<char*>(&r->u), kEventKinds, nullptr);
}

bool_t xdr_a_event_filter(XDR* x, a_event_filter* r) {
  return xdr_union(x, &r->kind, reinterpret_cast<char*>(&r->u), kFilterKinds, nullptr);
}

bool_t xdr_a_subscribe_i(XDR* x, a_subscribe_i* r) {
  return xdr_int32_t(x, &r->login) &&
         xdr_int32_t(x, &r->ip) &&
         xdr_short(x, &r->port) &&
         xdr_short(x, &r->short1) &&
         xdr_a_event_filter(x, &r->filter);
}

// Parallel to the subscribe record, except that a flag stands where that one has short1.
bool_t xdr_a_unsubscribe_i(XDR* x, a_unsubscribe_i* r) {
  return xdr_int32_t(x, &r->login) &&
         xdr_int32_t(x, &r->ip) &&
         xdr_short(x, &r->port) &&
         xdr_bool(x, &r->flag) &&
         xdr_a_event_filter(x, &r->filter);
}

// --------------------------------------------------------- mail-user lines

bool_t xdr_a_get_muser_line_o(XDR* x, a_get_muser_line_o* r) {
  return FixedString(x, r->mail) &&
         FixedString(x, r->extension) &&
         xdr_int32_t(x, &r->value);
}

bool_t xdr_a_del_muser_i(XDR* x, a_del_muser_i* r) { return FixedString(x, r->mail); }

// Same shape as the input of xdr_a_proc100_i, but keyed by a mail field where that one has a user
// field.
bool_t xdr_a_proc99_i(XDR* x, a_proc99_i* r) {
  return FixedString(x, r->mail) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_proc100_i(XDR* x, a_proc100_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_proc99_o(XDR* x, a_proc99_o* r) {
  // The count is coded apart from the list and is not passed to NextFirstList, so whoever builds
  // the record fills in both.
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_muser_node);
}

// ------------------------------------------------------------ gateway users

bool_t xdr_a_put_gwuser_i(XDR* x, a_put_gwuser_i* r) { return Versioned(x, r, kPutGwuserVersions); }

bool_t xdr_a_del_gwuser_i(XDR* x, a_del_gwuser_i* r) { return Versioned(x, r, kDelGwuserVersions); }

bool_t xdr_a_get_gwuser_i(XDR* x, a_get_gwuser_i* r) { return Versioned(x, r, kGetGwuserVersions); }

// Reuses the record of the put call, version number included, and appends the status. A version
// that cannot be coded makes the routine fail before the status is reached.
bool_t xdr_a_get_gwuser_o(XDR* x, a_get_gwuser_o* r) {
  return xdr_a_put_gwuser_i(x, &r->user) &&
         xdr_short(x, &r->status);
}

bool_t xdr_a_get_gwuser_ll_i(XDR* x, a_get_gwuser_ll_i* r) { return Versioned(x, r, kGetGwuserLlVersions); }

bool_t xdr_a_get_gwuser_ll_o(XDR* x, a_get_gwuser_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_gwuser_node) &&
         xdr_short(x, &r->status);
}

// ------------------------------------------------------------- notice board

bool_t xdr_a_boardl(XDR* x, a_boardl* r) {
  // List first, count second, the reverse of the other counted lists in these records. Swapping
  // them would misread the stream.
  return NextFirstList(x, &r->list, xdr_a_board_fields) &&
         xdr_int32_t(x, &r->count);
}

// The type is a typedef of a_boardl, so r passes on without conversion.
bool_t xdr_a_get_boardl_o(XDR* x, a_get_boardl_o* r) { return xdr_a_boardl(x, r); }

bool_t xdr_a_get_boardl_i(XDR* x, a_get_boardl_i* r) {
  return xdr_short(x, &r->colour) &&
         xdr_int32_t(x, &r->value) &&
         FixedString(x, r->text);
}

bool_t xdr_a_put_board_i(XDR* x, a_put_board_i* r) {
  return xdr_short(x, &r->colour) &&
         FixedString(x, r->user) &&
         FixedString(x, r->text);
}

// ------------------------------------------------------------ reply address

bool_t xdr_a_get_reply_addr_i(XDR* x, a_get_reply_addr_i* r) { return Versioned(x, r, kReplyAddrInVersions); }

bool_t xdr_a_reply_addr(XDR* x, a_reply_addr* r) { return Versioned(x, r, kReplyAddrVersions); }

// The status follows the entry, so a reply that reports a failure still has to hold an entry with
// a valid version.
bool_t xdr_a_get_reply_addr_o(XDR* x, a_get_reply_addr_o* r) {
  return xdr_a_reply_addr(x, &r->entry) &&
         xdr_short(x, &r->status);
}
