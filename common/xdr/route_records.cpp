/*
 * Carries the route records over an XDR stream as chains of field calls: each routine handles its
 * fields in wire order, and && stops at the first one that fails. Versioned records go through
 * Versioned with a table pairing each kind with the routine for its union arm, so the kind decides
 * which struct the bytes belong to. The list answers send a count and a linked list, whose nodes
 * pass through the small node routines. One chain serves both directions, so reordering its calls
 * changes the wire format.
 */
#include "common/xdr/route_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedString;
using ztxdr::NextFirstList;
using ztxdr::Proc;
using ztxdr::Versioned;

namespace {

// Handles the payload only; the next link is left to NextFirstList, which is given this routine
// for the nodes.
bool_t xdr_o_route_node(XDR* x, o_route_node* n) { return xdr_o_route(x, &n->route); }
bool_t xdr_a_route_new_node(XDR* x, a_route_new_node* n) { return xdr_a_route_new(x, &n->route); }

bool_t xdr_a_route_v0(XDR* x, a_route_v0* r) {
  return FixedString(x, r->route_name) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->extension) &&
         FixedString(x, r->tsi) &&
         FixedString(x, r->user_host) &&
         FixedString(x, r->user_name) &&
         FixedString(x, r->group_name) &&
         FixedString(x, r->poll_server) &&
         xdr_int32_t(x, &r->poll_document);
}

// The chain reads like the one for v0, but r->extension is 21 bytes here and 11 there, so a
// 15-character extension fits only in kind 1.
bool_t xdr_a_route_v1(XDR* x, a_route_v1* r) {
  return FixedString(x, r->route_name) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->extension) &&
         FixedString(x, r->tsi) &&
         FixedString(x, r->user_host) &&
         FixedString(x, r->user_name) &&
         FixedString(x, r->group_name) &&
         FixedString(x, r->poll_server) &&
         xdr_int32_t(x, &r->poll_document);
}

bool_t xdr_a_get_route_new_i_v1(XDR* x, a_get_route_new_i_v1* r) {
  return FixedString(x, r->route_name) &&
         xdr_int32_t(x, &r->number);
}

bool_t xdr_a_get_route_new_ll_i_v0(XDR* x, a_get_route_new_ll_i_v0* r) {
  return FixedString(x, r->start) &&
         xdr_int32_t(x, &r->count);
}

bool_t xdr_a_get_route_new_ll_i_v1(XDR* x, a_get_route_new_ll_i_v1* r) {
  return FixedString(x, r->start) &&
         xdr_int32_t(x, &r->count) &&
         xdr_int32_t(x, &r->number);
}

// The entry with the null routine closes the table, so a further kind needs its entry ahead of it,
// besides a struct and a union member.
const xdr_discrim kRouteNew[] = {
    {0, Proc(xdr_a_route_v0)}, {1, Proc(xdr_a_route_v1)}, {__dontcare__, nullptr}};
// The kind 0 key is a bare a_userid without a struct around it, hence the plain string routine as
// its arm.
const xdr_discrim kGetRouteNew[] = {
    {0, Proc(xdr_a_userid)}, {1, Proc(xdr_a_get_route_new_i_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kDelRouteNew[] = {{0, Proc(xdr_a_userid)}, {__dontcare__, nullptr}};
const xdr_discrim kGetRouteNewLl[] = {{0, Proc(xdr_a_get_route_new_ll_i_v0)},
                                      {1, Proc(xdr_a_get_route_new_ll_i_v1)},
                                      {__dontcare__, nullptr}};

}  // namespace

bool_t xdr_o_route(XDR* x, o_route* r) {
  return FixedString(x, r->route_name) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->extension) &&
         FixedString(x, r->tsi) &&
         FixedString(x, r->user_host) &&
         FixedString(x, r->user_name) &&
         FixedString(x, r->group_name);
}

bool_t xdr_o_get_route_ll_o(XDR* x, o_get_route_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_route_node);
}

bool_t xdr_a_route_new(XDR* x, a_route_new* r) { return Versioned(x, r, kRouteNew); }

bool_t xdr_a_get_route_new_i(XDR* x, a_get_route_new_i* r) { return Versioned(x, r, kGetRouteNew); }

bool_t xdr_a_get_route_new_o(XDR* x, a_get_route_new_o* r) {
  return xdr_a_route_new(x, &r->route) &&
         xdr_short(x, &r->status);
}

bool_t xdr_a_del_route_new_i(XDR* x, a_del_route_new_i* r) { return Versioned(x, r, kDelRouteNew); }

bool_t xdr_a_get_route_new_ll_i(XDR* x, a_get_route_new_ll_i* r) {
  return Versioned(x, r, kGetRouteNewLl);
}

// The status follows the list on the wire, so it is reached only after the whole list has gone
// through.
bool_t xdr_a_get_route_new_ll_o(XDR* x, a_get_route_new_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_a_route_new_node) &&
         xdr_short(x, &r->status);
}
