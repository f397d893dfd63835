/*
 * Translates the device records to and from their XDR form, field by field. Each function serves
 * encoding and decoding alike, the direction being set in the XDR handle, so the order of the
 * calls is the wire format. Records are built from smaller ones: lists run a node function for
 * each element, and versioned records choose the function for their body from a table keyed by
 * version. A failure anywhere ends the chain and comes back as false to the outermost caller.
 */
#include "common/xdr/device_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedString;
using ztxdr::NextFirstList;
using ztxdr::Proc;
using ztxdr::Versioned;

namespace {

// The node functions code the payload only; the next pointer is a local address and is left to the
// list code.
bool_t xdr_o_faxg_node(XDR* x, o_faxg_node* n) { return xdr_o_faxg(x, &n->type); }
bool_t xdr_o_faxl_node(XDR* x, o_faxl_node* n) { return xdr_o_faxl(x, &n->device); }
bool_t xdr_a_faxl_new_node(XDR* x, a_faxl_new_node* n) { return xdr_a_faxl_new(x, &n->device); }

bool_t xdr_a_get_faxl_new_i_v1(XDR* x, a_get_faxl_new_i_v1* r) {
  return FixedString(x, r->line_id) &&
         xdr_u_int(x, &r->selection);
}

bool_t xdr_a_get_faxl_new_ll_i_v1(XDR* x, a_get_faxl_new_ll_i_v1* r) {
  return xdr_int32_t(x, &r->selection) &&
         xdr_u_int(x, &r->value);
}

// Each row pairs a version with the function for the matching union member, and the row with the
// null function ends the table. A further version needs both a union member and a row here, placed
// before that end.
const xdr_discrim kFaxlNew[] = {
    {0, Proc(xdr_a_faxl_v0)}, {1, Proc(xdr_a_faxl_v1)}, {__dontcare__, nullptr}};
// Version 0 has no structure of its own: its body is the bare key, so the key's function stands in
// the table directly.
const xdr_discrim kGetFaxlNew[] = {
    {0, Proc(xdr_a_userid)}, {1, Proc(xdr_a_get_faxl_new_i_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kDelFaxlNew[] = {{0, Proc(xdr_a_userid)}, {__dontcare__, nullptr}};
// Here the version 0 body is a single 32-bit number, while version 1 sends two.
const xdr_discrim kGetFaxlNewLl[] = {
    {0, Proc(xdr_int32_t)}, {1, Proc(xdr_a_get_faxl_new_ll_i_v1)}, {__dontcare__, nullptr}};

}  // namespace

bool_t xdr_o_faxg(XDR* x, o_faxg* r) {
  // The && chain stops at the first field that fails, so after a failed decode the later fields
  // have not been filled in.
  return FixedString(x, r->type_name) &&
         FixedString(x, r->comment) &&
         xdr_short(x, &r->min_lines) &&
         xdr_short(x, &r->max_lines) &&
         xdr_int32_t(x, &r->device_caps) &&
         xdr_int32_t(x, &r->line_caps);
}

bool_t xdr_a_get_faxg_ll_o(XDR* x, a_get_faxg_ll_o* r) {
  // The count travels as a field of its own ahead of the list; nothing here compares it with the
  // number of nodes.
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_faxg_node);
}

bool_t xdr_o_faxl(XDR* x, o_faxl* r) {
  // This order differs from that of the versioned record, for example scanner_resolution comes
  // right after device_conf, so the two cannot share one field list.
  return FixedString(x, r->line_id) &&
         FixedString(x, r->theta_id) &&
         FixedString(x, r->alpha_id) &&
         FixedString(x, r->typ_id) &&
         xdr_short(x, &r->line_number) &&
         FixedString(x, r->box_id) &&
         FixedString(x, r->tsi) &&
         xdr_int32_t(x, &r->line_conf) &&
         FixedString(x, r->get_external_line) &&
         xdr_int32_t(x, &r->device_conf) &&
         xdr_int32_t(x, &r->scanner_resolution) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->scanner_user_host) &&
         FixedString(x, r->scanner_user_name) &&
         xdr_short(x, &r->scanner_timeout) &&
         FixedString(x, r->physical_device) &&
         xdr_short(x, &r->scanner_page_wait) &&
         FixedString(x, r->headline);
}

bool_t xdr_a_get_faxl_ll_o(XDR* x, a_get_faxl_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_faxl_node);
}

namespace {

// The first version's fields, which the second keeps and extends.
template <class Record>
bool_t FaxlV0Fields(XDR* x, Record* r) {
  // A template because the two records are separate types whose members share names but not always
  // types: number_prefix is an a_userid in version 0 and an a_zeitstring_o in version 1. A field
  // added or moved here changes the wire format of both versions.
  return FixedString(x, r->line_id) &&
         FixedString(x, r->theta_id) &&
         FixedString(x, r->alpha_id) &&
         FixedString(x, r->typ_id) &&
         xdr_short(x, &r->line_number) &&
         FixedString(x, r->box_id) &&
         FixedString(x, r->tsi) &&
         xdr_int32_t(x, &r->line_conf) &&
         FixedString(x, r->get_external_line) &&
         FixedString(x, r->get_internal_line) &&
         xdr_int32_t(x, &r->device_conf) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->physical_device) &&
         FixedString(x, r->headline) &&
         xdr_short(x, &r->min_digits) &&
         xdr_short(x, &r->max_digits) &&
         xdr_short(x, &r->wait_digit_timeout) &&
         xdr_short(x, &r->skip_digits) &&
         FixedString(x, r->number_prefix) &&
         xdr_int32_t(x, &r->account_factor) &&
         FixedString(x, r->account_unit) &&
         FixedString(x, r->extra_parameters) &&
         FixedString(x, r->scanner_user_host) &&
         FixedString(x, r->scanner_user_name) &&
         xdr_short(x, &r->scanner_timeout) &&
         xdr_short(x, &r->scanner_page_wait) &&
         xdr_int32_t(x, &r->scanner_resolution) &&
         FixedString(x, r->calling_party_number) &&
         FixedString(x, r->calling_party_subaddress) &&
         FixedString(x, r->called_party_number) &&
         FixedString(x, r->called_party_subaddress) &&
         xdr_int32_t(x, &r->max_record_time) &&
         xdr_int32_t(x, &r->silence_timeout);
}

}  // namespace

bool_t xdr_a_faxl_v0(XDR* x, a_faxl_v0* r) { return FaxlV0Fields(x, r); }

bool_t xdr_a_faxl_v1(XDR* x, a_faxl_v1* r) {
  // The added field comes after all the shared ones, so csi_prefix is the last thing on the wire
  // in version 1.
  return FaxlV0Fields(x, r) &&
         FixedString(x, r->csi_prefix);
}

// The version in r decides which union member is coded, so it must be set before encoding and
// match the member that was filled in.
bool_t xdr_a_faxl_new(XDR* x, a_faxl_new* r) { return Versioned(x, r, kFaxlNew); }

bool_t xdr_a_get_faxl_new_i(XDR* x, a_get_faxl_new_i* r) { return Versioned(x, r, kGetFaxlNew); }

bool_t xdr_a_get_faxl_new_o(XDR* x, a_get_faxl_new_o* r) {
  // The device leads with its own version; if that is refused, the whole answer fails and status
  // is never reached.
  return xdr_a_faxl_new(x, &r->device) &&
         xdr_short(x, &r->status);
}

bool_t xdr_a_del_faxl_new_i(XDR* x, a_del_faxl_new_i* r) { return Versioned(x, r, kDelFaxlNew); }

bool_t xdr_a_get_faxl_new_ll_i(XDR* x, a_get_faxl_new_ll_i* r) { return Versioned(x, r, kGetFaxlNewLl); }

bool_t xdr_a_get_faxl_new_ll_o(XDR* x, a_get_faxl_new_ll_o* r) {
  // Status comes behind the list, so a decode gets to it only once every node has been read.
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_a_faxl_new_node) &&
         xdr_short(x, &r->status);
}

// Both names are one type, so the call needs no conversion, and a change to the scanner list's
// layout changes this answer too.
bool_t xdr_a_get_frei_ll_o(XDR* x, a_get_frei_ll_o* r) { return xdr_a_get_faxl_ll_o(x, r); }
