/*
 * Carries telebooks, their entries, recipient groups and group members over an XDR stream, along
 * with the requests and answers built from them. The record routines are the building blocks: the
 * put requests, the list nodes and some answers call them, so a change to one record's field order
 * shows up in each message that contains it. Most requests start with Asker and then add their own
 * keys. List answers send a count and hand the chain to NextFirstList with a node routine. Every
 * chain is joined by &&, so the first failing field ends the call with false and leaves the later
 * fields unhandled.
 */
#include "common/xdr/telebook_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedArray;
using ztxdr::FixedOpaque;
using ztxdr::FixedString;
using ztxdr::NextFirstList;

namespace {

// The item routines take a pointer to the whole array, not a char*, so the element type keeps its
// size: FixedArray can step through texts 31 bytes at a time, and FixedString still sees the
// bound. The char* routines in user_records.h would lose both.
bool_t xdr_a_str31_item(XDR* x, a_str31* s) { return FixedString(x, *s); }
bool_t xdr_a_str81_item(XDR* x, a_str81* s) { return FixedString(x, *s); }

// Node routines cover the payload and leave next alone, because NextFirstList looks after the
// links.
bool_t xdr_o_tebu_node(XDR* x, o_tebu_node* n) { return xdr_o_tebu(x, &n->tebu); }
bool_t xdr_o_tebul_node(XDR* x, o_tebul_node* n) { return xdr_o_tebul(x, &n->entry); }
bool_t xdr_o_tgroup_node(XDR* x, o_tgroup_node* n) { return xdr_o_tgroup(x, &n->group); }
bool_t xdr_a_tgroup_member_node(XDR* x, a_tgroup_member_node* n) {
  return xdr_a_tgroup_member(x, &n->member);
}
// The payload is a character array rather than a record, so it is passed directly and not by
// address.
bool_t xdr_a_line_node(XDR* x, a_line_node* n) { return xdr_a_line101(x, n->line); }

// The host and asking user that open every request.
template <typename Request>
bool_t Asker(XDR* x, Request* r) {
  // Being a template, this fits any struct that has host and user members, and a request lacking
  // either one fails to compile. The struct's own layout does not matter; the order of these two
  // calls fixes the wire.
  return FixedString(x, r->host) &&
         FixedString(x, r->user);
}

}  // namespace

// The permissions travel as opaque bytes, not as a string, because a zero byte is a valid value
// there: it stands for a party with no rights and must not end the field early. The name short1 is
// followed by all ten texts, used or not.
bool_t xdr_o_tebu(XDR* x, o_tebu* r) {
  return FixedString(x, r->tebu) &&
         FixedString(x, r->name) &&
         FixedString(x, r->host) &&
         FixedString(x, r->owner_user) &&
         FixedString(x, r->owner_group) &&
         FixedOpaque(x, r->permissions) &&
         xdr_short(x, &r->short1) &&
         FixedArray(x, r->texts, xdr_a_str31_item) &&
         FixedString(x, r->text1) &&
         FixedString(x, r->text2);
}

bool_t xdr_o_tebul(XDR* x, o_tebul* r) {
  return FixedString(x, r->tebu) &&
         FixedString(x, r->entry) &&
         FixedString(x, r->name) &&
         FixedString(x, r->number) &&
         FixedString(x, r->text) &&
         xdr_bool(x, &r->flag) &&
         xdr_short(x, &r->net_type);
}

bool_t xdr_o_tgroup(XDR* x, o_tgroup* r) {
  return FixedString(x, r->group) &&
         FixedString(x, r->name) &&
         FixedString(x, r->host) &&
         FixedString(x, r->owner_user) &&
         FixedString(x, r->owner_group) &&
         FixedOpaque(x, r->permissions);
}

bool_t xdr_a_tgroup_member(XDR* x, a_tgroup_member* r) {
  return FixedString(x, r->group) &&
         FixedString(x, r->tebu) &&
         FixedString(x, r->entry);
}

// The member goes as one nested record, so its three keys keep the order that the member lists
// use.
bool_t xdr_o_tgroupl(XDR* x, o_tgroupl* r) {
  return Asker(x, r) &&
         xdr_a_tgroup_member(x, &r->member);
}

// The count is a field of its own and is not passed to NextFirstList, so whoever fills the answer
// must set it to match the chain. A failure on the count leaves the list unhandled.
bool_t xdr_o_get_tebu_ll_o(XDR* x, o_get_tebu_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_tebu_node);
}
// Both names denote one struct through a typedef, so the call needs no conversion and the two
// answers cannot drift apart.
bool_t xdr_a_get_tebu_llb_o(XDR* x, a_get_tebu_llb_o* r) { return xdr_o_get_tebu_ll_o(x, r); }

bool_t xdr_o_get_tebul_ll_o(XDR* x, o_get_tebul_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_tebul_node);
}

bool_t xdr_o_get_tgroup_ll_o(XDR* x, o_get_tgroup_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_tgroup_node);
}
bool_t xdr_a_get_tgroup_llb_o(XDR* x, a_get_tgroup_llb_o* r) { return xdr_o_get_tgroup_ll_o(x, r); }

bool_t xdr_o_get_tgroupl_ll_o(XDR* x, o_get_tgroupl_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_tgroup_member_node);
}
bool_t xdr_a_get_tgroupl_llb_o(XDR* x, a_get_tgroupl_llb_o* r) { return xdr_o_get_tgroupl_ll_o(x, r); }

bool_t xdr_a_get_tebu_i(XDR* x, a_get_tebu_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->tebu);
}
// Deleting needs the same three keys as getting, so a field added to the get request would also
// enter the delete request.
bool_t xdr_a_del_tebu_i(XDR* x, a_del_tebu_i* r) { return xdr_a_get_tebu_i(x, r); }

bool_t xdr_a_get_tebu_ll_i(XDR* x, a_get_tebu_ll_i* r) { return Asker(x, r); }

bool_t xdr_a_get_tebu_llb_i(XDR* x, a_get_tebu_llb_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->start_tebu) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_put_tebu_i(XDR* x, a_put_tebu_i* r) {
  return Asker(x, r) &&
         xdr_o_tebu(x, &r->tebu);
}

bool_t xdr_a_get_tebul_i(XDR* x, a_get_tebul_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->tebu) &&
         FixedString(x, r->entry) &&
         xdr_bool(x, &r->execute);
}

// Here net_type is an int32_t, while o_tebul holds it as a short. The XDR call has to match the
// width of the member, since the wrong one would write past a short or fill only part of an
// int32_t.
bool_t xdr_a_get_tebul_ll_i(XDR* x, a_get_tebul_ll_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->tebu) &&
         xdr_int32_t(x, &r->net_type) &&
         FixedString(x, r->start_entry) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_put_tebul_i(XDR* x, a_put_tebul_i* r) {
  return Asker(x, r) &&
         xdr_o_tebul(x, &r->entry);
}

bool_t xdr_a_del_tebul_i(XDR* x, a_del_tebul_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->tebu) &&
         FixedString(x, r->entry);
}

bool_t xdr_a_get_tgroup_i(XDR* x, a_get_tgroup_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->group);
}
bool_t xdr_a_del_tgroup_i(XDR* x, a_del_tgroup_i* r) { return xdr_a_get_tgroup_i(x, r); }

bool_t xdr_a_get_tgroup_ll_i(XDR* x, a_get_tgroup_ll_i* r) { return Asker(x, r); }

bool_t xdr_a_get_tgroup_llb_i(XDR* x, a_get_tgroup_llb_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->start_group) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_put_tgroup_i(XDR* x, a_put_tgroup_i* r) {
  return Asker(x, r) &&
         xdr_o_tgroup(x, &r->group);
}

bool_t xdr_a_get_tgroupl_ll_i(XDR* x, a_get_tgroupl_ll_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->group) &&
         xdr_bool(x, &r->execute);
}

// The first four fields match xdr_a_get_tgroupl_ll_i; the block form then adds the two start keys
// and the count.
bool_t xdr_a_get_tgroupl_llb_i(XDR* x, a_get_tgroupl_llb_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->group) &&
         xdr_bool(x, &r->execute) &&
         FixedString(x, r->start_tebu) &&
         FixedString(x, r->start_entry) &&
         xdr_int32_t(x, &r->count);
}

// The request is the full o_tgroupl: asker first, then the group, telebook and entry that identify
// the member.
bool_t xdr_a_del_tgroupl_i(XDR* x, a_del_tgroupl_i* r) { return xdr_o_tgroupl(x, r); }

bool_t xdr_a_proc91_i(XDR* x, a_proc91_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->id) &&
         xdr_short(x, &r->short1);
}

// The query is a fixed set of ten strings of 81 bytes, so unused ones still have to hold a valid
// string, such as an empty one.
bool_t xdr_a_query_extern_tebu_i(XDR* x, a_query_extern_tebu_i* r) {
  return Asker(x, r) &&
         FixedString(x, r->id) &&
         FixedArray(x, r->query, xdr_a_str81_item);
}

bool_t xdr_a_fetch_result_o(XDR* x, a_fetch_result_o* r) {
  return xdr_int32_t(x, &r->value) &&
         NextFirstList(x, &r->list, xdr_a_line_node);
}

// This request has no host or user in front and so does not go through Asker; its first field is
// the number.
bool_t xdr_a_proc111_i(XDR* x, a_proc111_i* r) {
  return FixedString(x, r->number) &&
         FixedString(x, r->id) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_proc111_o(XDR* x, a_proc111_o* r) {
  return xdr_o_tebul(x, &r->entry) &&
         xdr_short(x, &r->status);
}
