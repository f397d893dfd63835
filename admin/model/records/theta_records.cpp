/*
 * Translates the theta records to and from XDR, field by field in wire order, stopping at the
 * first field that fails. Lists go through NextFirstList, which is given a small node routine for
 * the payload; records shared with other programs are passed on to the routines of their own
 * headers.
 */
#include "admin/model/records/theta_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedString;
using ztxdr::NextFirstList;

namespace {

// The node routines handle the payload alone and do not touch next.
bool_t xdr_t_rec10_node(XDR* x, t_rec10_node* n) { return xdr_t_rec10(x, &n->rec); }
bool_t xdr_t_userid_node(XDR* x, t_userid_node* n) { return FixedString(x, n->id); }
bool_t xdr_a_proc1009_node(XDR* x, a_proc1009_node* n) { return xdr_a_proc1009_entry(x, &n->entry); }

}  // namespace

bool_t xdr_t_line_status(XDR* x, t_line_status* r) {
  return FixedString(x, r->device) &&
         xdr_u_int(x, &r->state);
}

bool_t xdr_t_name_number(XDR* x, t_name_number* r) {
  return FixedString(x, r->name) &&
         xdr_int32_t(x, &r->number);
}

bool_t xdr_t_rec7(XDR* x, t_rec7* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->id) &&
         xdr_int32_t(x, &r->value) &&
         FixedString(x, r->text);
}

// Unlike t_rec7, this record starts with an id and has the host second.
bool_t xdr_t_rec8(XDR* x, t_rec8* r) {
  return FixedString(x, r->id1) &&
         FixedString(x, r->host) &&
         FixedString(x, r->id2) &&
         xdr_int32_t(x, &r->value) &&
         FixedString(x, r->text);
}

bool_t xdr_t_rec10(XDR* x, t_rec10* r) {
  return FixedString(x, r->id) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         FixedString(x, r->text);
}

// The value follows the list here, whereas t_proc3_o sends its number first.
bool_t xdr_t_rec10_ll_o(XDR* x, t_rec10_ll_o* r) {
  return NextFirstList(x, &r->list, &xdr_t_rec10_node) &&
         xdr_int32_t(x, &r->value);
}

bool_t xdr_t_proc2_o(XDR* x, t_proc2_o* r) { return xdr_o_proc2_o(x, r); }

bool_t xdr_t_proc3_o(XDR* x, t_proc3_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_t_userid_node);
}

// XDR widens the short to a 4-byte unit, so the record takes 8 bytes on the wire.
bool_t xdr_t_short_long(XDR* x, t_short_long* r) {
  return xdr_short(x, &r->value1) &&
         xdr_int32_t(x, &r->value2);
}

bool_t xdr_t_proc1009_ll_o(XDR* x, t_proc1009_ll_o* r) {
  return NextFirstList(x, &r->list, &xdr_a_proc1009_node) &&
         xdr_int32_t(x, &r->value);
}
