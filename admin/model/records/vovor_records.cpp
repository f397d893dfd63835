/*
 * Translates the vovor records to and from XDR, in the order the fields have on the wire; the &&
 * chains end a record at its first failing field. Linked lists are handed to NextFirstList with a
 * node routine from the unnamed namespace, and records that are typedefs of shared ones are
 * forwarded to the shared routine, so that one layout has one encoder. Each routine serves
 * whichever operation the XDR stream is set to.
 */
#include "admin/model/records/vovor_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedOpaque;
using ztxdr::FixedString;
using ztxdr::NextFirstList;

namespace {

bool_t xdr_o_pi_node(XDR* x, o_pi_node* n) { return xdr_o_pi(x, &n->server); }
// The block is passed as opaque bytes, not as text like the other fixed fields.
bool_t xdr_o_block101_node(XDR* x, o_block101_node* n) { return FixedOpaque(x, n->block); }
bool_t xdr_o_userid_node(XDR* x, o_userid_node* n) { return FixedString(x, n->id); }

bool_t xdr_o_proc47_node(XDR* x, o_proc47_node* n) {
  return FixedString(x, n->entry.host) &&
         FixedString(x, n->entry.id) &&
         FixedString(x, n->entry.text);
}

// A list within a list: each entry has its own chain of ids, so this node routine starts another
// NextFirstList for it.
bool_t xdr_o_proc53_node(XDR* x, o_proc53_node* n) {
  return FixedString(x, n->entry.host) &&
         NextFirstList(x, &n->entry.ids, &xdr_o_userid_node);
}

}  // namespace

bool_t xdr_o_user_key(XDR* x, o_user_key* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->user);
}

// Old comes before new. Both have the same type, so swapping them would compile and silently
// exchange the passwords.
bool_t xdr_o_cha_admpw_i(XDR* x, o_cha_admpw_i* r) {
  return FixedString(x, r->old_password) &&
         FixedString(x, r->new_password);
}

bool_t xdr_o_get_compat_o(XDR* x, o_get_compat_o* r) { return xdr_a_get_compat_o(x, r); }

bool_t xdr_o_pi(XDR* x, o_pi* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->name);
}

// The count goes ahead of the list as a plain number; nothing here checks it against the nodes.
bool_t xdr_o_get_pi_ll_o(XDR* x, o_get_pi_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_pi_node);
}

// Also does the work of xdr_t_proc2_o, so a change here changes the theta record as well.
bool_t xdr_o_proc2_o(XDR* x, o_proc2_o* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         NextFirstList(x, &r->list, &xdr_o_block101_node);
}

bool_t xdr_o_proc42_i(XDR* x, o_proc42_i* r) {
  return FixedString(x, r->id) &&
         FixedString(x, r->text);
}

bool_t xdr_o_proc42_o(XDR* x, o_proc42_o* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->id1) &&
         FixedString(x, r->id2);
}

// o_r43 is a typedef of a_proc29_o, which lets the pointer pass without a cast.
bool_t xdr_o_r43(XDR* x, o_r43* r) { return xdr_a_proc29_o(x, r); }
bool_t xdr_o_proc45_o(XDR* x, o_proc45_o* r) { return xdr_a_proc26_o(x, r); }

bool_t xdr_o_proc47_o(XDR* x, o_proc47_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_proc47_node);
}

bool_t xdr_o_proc52_i(XDR* x, o_proc52_i* r) {
  return FixedString(x, r->host1) &&
         FixedString(x, r->key1) &&
         FixedString(x, r->host2) &&
         FixedString(x, r->key2);
}

// One host stands before both keys here, while o_proc52_i sends a host with each key.
bool_t xdr_o_proc53_i(XDR* x, o_proc53_i* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->key1) &&
         FixedString(x, r->key2);
}

// The flag comes after the whole list, so it is not decoded if a node fails.
bool_t xdr_o_proc53_o(XDR* x, o_proc53_o* r) {
  return NextFirstList(x, &r->list, &xdr_o_proc53_node) &&
         xdr_bool(x, &r->flag);
}

// The short fills a 4-byte unit on the wire, although it takes 2 bytes in memory.
bool_t xdr_o_proc57_i(XDR* x, o_proc57_i* r) {
  return FixedString(x, r->host) &&
         xdr_short(x, &r->value);
}

bool_t xdr_o_proc76_i(XDR* x, o_proc76_i* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->id1) &&
         FixedString(x, r->id2) &&
         xdr_short(x, &r->value);
}

// The shared record is nested whole and the number appended, so any field added to a_del_muser_i
// moves value along.
bool_t xdr_o_proc83_i(XDR* x, o_proc83_i* r) {
  return xdr_a_del_muser_i(x, &r->muser) &&
         xdr_int32_t(x, &r->value);
}

bool_t xdr_o_proc84_i(XDR* x, o_proc84_i* r) {
  return FixedString(x, r->id) &&
         xdr_int32_t(x, &r->value);
}

bool_t xdr_o_muser_ll_o(XDR* x, o_muser_ll_o* r) { return xdr_a_proc99_o(x, r); }

bool_t xdr_o_proc89_i(XDR* x, o_proc89_i* r) {
  return FixedString(x, r->text) &&
         FixedString(x, r->id) &&
         xdr_bool(x, &r->flag);
}

// The status trails the entry and is reached only when the entry has been translated in full.
bool_t xdr_o_proc89_o(XDR* x, o_proc89_o* r) {
  return xdr_o_tebul(x, &r->entry) &&
         xdr_short(x, &r->status);
}
