#include "admin/model/records/vovor_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::FixedOpaque;
using ztxdr::FixedString;
using ztxdr::NextFirstList;

namespace {

template <typename Record>
bool_t Versioned(XDR* x, Record* r, const xdr_discrim* versions) {
  return xdr_union(x, &r->version, reinterpret_cast<char*>(&r->u), versions, nullptr);
}

bool_t xdr_o_pi_node(XDR* x, o_pi_node* n) { return xdr_o_pi(x, &n->server); }
bool_t xdr_o_faxg_node(XDR* x, o_faxg_node* n) { return xdr_o_faxg(x, &n->type); }
bool_t xdr_o_faxl_node(XDR* x, o_faxl_node* n) { return xdr_o_faxl(x, &n->device); }
bool_t xdr_a_faxl_new_node(XDR* x, a_faxl_new_node* n) { return xdr_a_faxl_new(x, &n->device); }
bool_t xdr_o_route_node(XDR* x, o_route_node* n) { return xdr_o_route(x, &n->route); }
bool_t xdr_a_route_new_node(XDR* x, a_route_new_node* n) { return xdr_a_route_new(x, &n->route); }
bool_t xdr_o_block101_node(XDR* x, o_block101_node* n) { return FixedOpaque(x, n->block); }
bool_t xdr_o_userid_node(XDR* x, o_userid_node* n) { return FixedString(x, n->id); }

bool_t xdr_o_proc47_node(XDR* x, o_proc47_node* n) {
  return FixedString(x, n->entry.host) &&
         FixedString(x, n->entry.id) &&
         FixedString(x, n->entry.text);
}

bool_t xdr_o_proc53_node(XDR* x, o_proc53_node* n) {
  return FixedString(x, n->entry.host) &&
         NextFirstList(x, &n->entry.ids, &xdr_o_userid_node);
}

bool_t xdr_fixed_userid(XDR* x, char* s) { return FixedString(x, s, sizeof(a_userid)); }

bool_t xdr_a_get_faxl_new_i_v1(XDR* x, a_get_faxl_new_i_v1* r) {
  return FixedString(x, r->line_id) &&
         xdr_u_int(x, &r->selection);
}

bool_t xdr_a_get_faxl_new_ll_i_v1(XDR* x, a_get_faxl_new_ll_i_v1* r) {
  return xdr_int32_t(x, &r->selection) &&
         xdr_u_int(x, &r->value);
}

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

const xdr_discrim kFaxlNew[] = {
    {0, ztxdr::Proc(xdr_a_faxl_v0)}, {1, ztxdr::Proc(xdr_a_faxl_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kGetFaxlNew[] = {
    {0, ztxdr::Proc(xdr_fixed_userid)}, {1, ztxdr::Proc(xdr_a_get_faxl_new_i_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kDelFaxlNew[] = {{0, ztxdr::Proc(xdr_fixed_userid)}, {__dontcare__, nullptr}};
const xdr_discrim kGetFaxlNewLl[] = {
    {0, ztxdr::Proc(xdr_int32_t)}, {1, ztxdr::Proc(xdr_a_get_faxl_new_ll_i_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kRouteNew[] = {
    {0, ztxdr::Proc(xdr_a_route_v0)}, {1, ztxdr::Proc(xdr_a_route_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kGetRouteNew[] = {
    {0, ztxdr::Proc(xdr_fixed_userid)}, {1, ztxdr::Proc(xdr_a_get_route_new_i_v1)}, {__dontcare__, nullptr}};
const xdr_discrim kDelRouteNew[] = {{0, ztxdr::Proc(xdr_fixed_userid)}, {__dontcare__, nullptr}};
const xdr_discrim kGetRouteNewLl[] = {{0, ztxdr::Proc(xdr_a_get_route_new_ll_i_v0)},
                                      {1, ztxdr::Proc(xdr_a_get_route_new_ll_i_v1)},
                                      {__dontcare__, nullptr}};

}  // namespace

bool_t xdr_o_user_key(XDR* x, o_user_key* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->user);
}

bool_t xdr_o_cha_admpw_i(XDR* x, o_cha_admpw_i* r) {
  return FixedString(x, r->old_password) &&
         FixedString(x, r->new_password);
}

bool_t xdr_o_get_compat_o(XDR* x, o_get_compat_o* r) { return xdr_a_get_compat_o(x, r); }

bool_t xdr_o_pi(XDR* x, o_pi* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->name);
}

bool_t xdr_o_get_pi_ll_o(XDR* x, o_get_pi_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_pi_node);
}

bool_t xdr_o_faxg(XDR* x, o_faxg* r) {
  return FixedString(x, r->type_name) &&
         FixedString(x, r->comment) &&
         xdr_short(x, &r->min_lines) &&
         xdr_short(x, &r->max_lines) &&
         xdr_int32_t(x, &r->device_caps) &&
         xdr_int32_t(x, &r->line_caps);
}

bool_t xdr_a_get_faxg_ll_o(XDR* x, a_get_faxg_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_o_faxg_node);
}

bool_t xdr_o_faxl(XDR* x, o_faxl* r) {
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

bool_t xdr_a_faxl_v0(XDR* x, a_faxl_v0* r) {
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

bool_t xdr_a_faxl_v1(XDR* x, a_faxl_v1* r) {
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
         xdr_int32_t(x, &r->silence_timeout) &&
         FixedString(x, r->csi_prefix);
}

bool_t xdr_a_faxl_new(XDR* x, a_faxl_new* r) { return Versioned(x, r, kFaxlNew); }
bool_t xdr_a_get_faxl_new_i(XDR* x, a_get_faxl_new_i* r) { return Versioned(x, r, kGetFaxlNew); }

bool_t xdr_a_get_faxl_new_o(XDR* x, a_get_faxl_new_o* r) {
  return xdr_a_faxl_new(x, &r->device) &&
         xdr_short(x, &r->status);
}

bool_t xdr_a_del_faxl_new_i(XDR* x, a_del_faxl_new_i* r) { return Versioned(x, r, kDelFaxlNew); }
bool_t xdr_a_get_faxl_new_ll_i(XDR* x, a_get_faxl_new_ll_i* r) { return Versioned(x, r, kGetFaxlNewLl); }

bool_t xdr_a_get_faxl_new_ll_o(XDR* x, a_get_faxl_new_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_a_faxl_new_node) &&
         xdr_short(x, &r->status);
}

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

bool_t xdr_a_get_route_new_ll_o(XDR* x, a_get_route_new_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, &xdr_a_route_new_node) &&
         xdr_short(x, &r->status);
}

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

bool_t xdr_o_proc53_i(XDR* x, o_proc53_i* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->key1) &&
         FixedString(x, r->key2);
}

bool_t xdr_o_proc53_o(XDR* x, o_proc53_o* r) {
  return NextFirstList(x, &r->list, &xdr_o_proc53_node) &&
         xdr_bool(x, &r->flag);
}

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

bool_t xdr_o_proc89_o(XDR* x, o_proc89_o* r) {
  return xdr_o_tebul(x, &r->entry) &&
         xdr_short(x, &r->status);
}
