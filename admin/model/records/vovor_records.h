// Records of the master program (vovor) that the client base library's
// record routines do not already carry: servers' keys and the password
// records, printer servers, device types, the three forms of the device
// record, the two generations of the route record, and the records of the
// procedures no class calls. Fixed strings and lists follow the encoding
// conventions (common/xdr/xdr_conventions.h); unions lead with their version.
#ifndef ZT_ADMIN_MODEL_RECORDS_VOVOR_RECORDS_H
#define ZT_ADMIN_MODEL_RECORDS_VOVOR_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/telebook_records.h"
#include "common/xdr/user_records.h"

// ------------------------------------------------------------ keys, passwords

struct o_user_key {  // arguments of o_get_user_1 and o_del_user_1
  a_str36 host;
  a_userid user;
};

struct o_cha_admpw_i {
  a_zeitstring_o old_password;
  a_zeitstring_o new_password;
};

typedef a_get_compat_o o_get_compat_o;  // low, then high

// ------------------------------------------------------------ printer servers

struct o_pi {
  a_str36 host;
  a_userid name;
};
struct o_pi_node {
  o_pi_node* next;
  o_pi server;
};
struct o_get_pi_ll_o {
  int32_t count;
  o_pi_node* list;
};

// ------------------------------------------------------------ device types

struct o_faxg {
  a_userid type_name;
  a_str31 comment;
  short min_lines;
  short max_lines;
  int32_t device_caps;
  int32_t line_caps;
};
struct o_faxg_node {
  o_faxg_node* next;
  o_faxg type;
};
struct a_get_faxg_ll_o {
  int32_t count;
  o_faxg_node* list;
};

// ------------------------------------------------------------ devices

// The old device record (levels below 5).
struct o_faxl {
  a_userid line_id;
  a_str36 theta_id;
  a_str36 alpha_id;
  a_userid typ_id;
  short line_number;
  a_userid box_id;
  a_zeitstring_o tsi;
  int32_t line_conf;
  a_userid get_external_line;
  int32_t device_conf;
  int32_t scanner_resolution;
  a_str31 comment;
  a_str36 scanner_user_host;
  a_userid scanner_user_name;
  short scanner_timeout;
  a_str31 physical_device;
  short scanner_page_wait;
  a_str81 headline;
};
struct o_faxl_node {
  o_faxl_node* next;
  o_faxl device;
};
struct a_get_faxl_ll_o {
  int32_t count;
  o_faxl_node* list;
};

// The device record; version 0 has a shorter number prefix and no CSI
// prefix, version 1 is the whole record.
struct a_faxl_v0 {
  a_userid line_id;
  a_str36 theta_id;
  a_str36 alpha_id;
  a_userid typ_id;
  short line_number;
  a_userid box_id;
  a_zeitstring_o tsi;
  int32_t line_conf;
  a_str31 get_external_line;
  a_str31 get_internal_line;
  int32_t device_conf;
  a_str31 comment;
  a_str31 physical_device;
  a_str81 headline;
  short min_digits;
  short max_digits;
  short wait_digit_timeout;
  short skip_digits;
  a_userid number_prefix;
  int32_t account_factor;
  a_userid account_unit;
  a_str81 extra_parameters;
  a_str36 scanner_user_host;
  a_userid scanner_user_name;
  short scanner_timeout;
  short scanner_page_wait;
  int32_t scanner_resolution;
  a_zeitstring_o calling_party_number;
  a_zeitstring_o calling_party_subaddress;
  a_zeitstring_o called_party_number;
  a_zeitstring_o called_party_subaddress;
  int32_t max_record_time;
  int32_t silence_timeout;
};
struct a_faxl_v1 {
  a_userid line_id;
  a_str36 theta_id;
  a_str36 alpha_id;
  a_userid typ_id;
  short line_number;
  a_userid box_id;
  a_zeitstring_o tsi;
  int32_t line_conf;
  a_str31 get_external_line;
  a_str31 get_internal_line;
  int32_t device_conf;
  a_str31 comment;
  a_str31 physical_device;
  a_str81 headline;
  short min_digits;
  short max_digits;
  short wait_digit_timeout;
  short skip_digits;
  a_zeitstring_o number_prefix;
  int32_t account_factor;
  a_userid account_unit;
  a_str81 extra_parameters;
  a_str36 scanner_user_host;
  a_userid scanner_user_name;
  short scanner_timeout;
  short scanner_page_wait;
  int32_t scanner_resolution;
  a_zeitstring_o calling_party_number;
  a_zeitstring_o calling_party_subaddress;
  a_zeitstring_o called_party_number;
  a_zeitstring_o called_party_subaddress;
  int32_t max_record_time;
  int32_t silence_timeout;
  a_zeitstring_o csi_prefix;
};
struct a_faxl_new {  // versions 0 and 1
  int32_t version;
  union {
    a_faxl_v0 v0;
    a_faxl_v1 v1;
  } u;
};
struct a_faxl_new_node {
  a_faxl_new_node* next;
  a_faxl_new device;
};

struct a_get_faxl_new_i_v1 {
  a_userid line_id;
  u_int selection;  // sent as 1
};
struct a_get_faxl_new_i {  // versions 0 (the key alone) and 1
  int32_t version;
  union {
    a_userid v0;
    a_get_faxl_new_i_v1 v1;
  } u;
};
struct a_get_faxl_new_o {
  a_faxl_new device;
  short status;
};
struct a_del_faxl_new_i {  // version 0 only
  int32_t version;
  union {
    a_userid v0;
  } u;
};
struct a_get_faxl_new_ll_i_v1 {
  int32_t selection;
  u_int value;
};
struct a_get_faxl_new_ll_i {  // versions 0 and 1
  int32_t version;
  union {
    int32_t v0;
    a_get_faxl_new_ll_i_v1 v1;
  } u;
};
struct a_get_faxl_new_ll_o {
  int32_t count;
  a_faxl_new_node* list;
  short status;
};

// ------------------------------------------------------------ routes

struct o_route {  // the old route record
  a_userid route_name;
  a_str31 comment;
  a_userid extension;
  a_zeitstring_o tsi;
  a_str36 user_host;
  a_userid user_name;
  a_userid group_name;
};
struct o_route_node {
  o_route_node* next;
  o_route route;
};
struct o_get_route_ll_o {
  int32_t count;
  o_route_node* list;
};

struct a_route_v0 {
  a_userid route_name;
  a_str31 comment;
  a_userid extension;
  a_zeitstring_o tsi;
  a_str36 user_host;
  a_userid user_name;
  a_userid group_name;
  a_str36 poll_server;
  int32_t poll_document;
};
struct a_route_v1 {
  a_userid route_name;
  a_str31 comment;
  a_zeitstring_o extension;
  a_zeitstring_o tsi;
  a_str36 user_host;
  a_userid user_name;
  a_userid group_name;
  a_str36 poll_server;
  int32_t poll_document;
};
struct a_route_new {  // kinds 0 and 1
  int32_t version;
  union {
    a_route_v0 v0;
    a_route_v1 v1;
  } u;
};
struct a_route_new_node {
  a_route_new_node* next;
  a_route_new route;
};

struct a_get_route_new_i_v1 {
  a_userid route_name;
  int32_t number;
};
struct a_get_route_new_i {  // kinds 0 and 1
  int32_t version;
  union {
    a_userid v0;
    a_get_route_new_i_v1 v1;
  } u;
};
struct a_get_route_new_o {
  a_route_new route;
  short status;
};
struct a_del_route_new_i {  // kind 0 only
  int32_t version;
  union {
    a_userid v0;
  } u;
};
struct a_get_route_new_ll_i_v0 {
  a_userid start;
  int32_t count;
};
struct a_get_route_new_ll_i_v1 {
  a_userid start;
  int32_t count;
  int32_t number;
};
struct a_get_route_new_ll_i {  // kinds 0 and 1
  int32_t version;
  union {
    a_get_route_new_ll_i_v0 v0;
    a_get_route_new_ll_i_v1 v1;
  } u;
};
struct a_get_route_new_ll_o {
  int32_t count;
  a_route_new_node* list;
  short status;
};

// ------------------------------------------------------------ procedures no class calls

typedef char o_block101[101];
struct o_block101_node {
  o_block101_node* next;
  o_block101 block;
};
struct o_proc2_o {  // also the result of t_proc2_1
  int32_t value1;
  int32_t value2;
  o_block101_node* list;
};

struct o_proc42_i {
  a_userid id;
  a_zeitstring_o text;
};
struct o_proc42_o {
  a_str36 host;
  a_userid id1;
  a_userid id2;
};

// Record R43 of the master has the layout of a_proc29_o; its list that of a_proc26_o.
typedef a_proc29_o o_r43;
typedef a_proc26_o o_proc45_o;

struct o_proc47_entry {
  a_str36 host;
  a_userid id;
  a_str31 text;
};
struct o_proc47_node {
  o_proc47_node* next;
  o_proc47_entry entry;
};
struct o_proc47_o {
  int32_t count;
  o_proc47_node* list;
};

struct o_proc52_i {
  a_str36 host1;
  a_userid key1;
  a_str36 host2;
  a_userid key2;
};

struct o_proc53_i {
  a_str36 host;
  a_userid key1;
  a_userid key2;
};
struct o_userid_node {
  o_userid_node* next;
  a_userid id;
};
struct o_proc53_entry {
  a_str36 host;
  o_userid_node* ids;
};
struct o_proc53_node {
  o_proc53_node* next;
  o_proc53_entry entry;
};
struct o_proc53_o {
  o_proc53_node* list;
  bool_t flag;
};

struct o_proc57_i {
  a_str36 host;
  short value;
};

struct o_proc76_i {
  a_str36 host;
  a_userid id1;
  a_userid id2;
  short value;
};

struct o_proc83_i {
  a_del_muser_i muser;
  int32_t value;
};
struct o_proc84_i {
  a_userid id;
  int32_t value;
};
typedef a_proc99_o o_muser_ll_o;  // long; list of mail-user lines

struct o_proc89_i {
  a_zeitstring_o text;
  a_userid id;
  bool_t flag;
};
struct o_proc89_o {
  o_tebul entry;
  short status;
};

// The union records of 94 and 106 to 109 are those of the user program.
typedef a_proc117_i o_proc94_i;
typedef a_proc117_o o_proc94_o;
typedef o_config_ll_i o_proc106_i;
typedef o_config_ll_o o_proc106_o;
typedef a_proc126_i o_proc107_i;
typedef a_proc127_i o_proc108_i;
typedef a_proc128_i o_proc109_i;
typedef a_proc128_o o_proc109_o;

bool_t xdr_o_user_key(XDR* x, o_user_key* r);
bool_t xdr_o_cha_admpw_i(XDR* x, o_cha_admpw_i* r);
bool_t xdr_o_get_compat_o(XDR* x, o_get_compat_o* r);
bool_t xdr_o_pi(XDR* x, o_pi* r);
bool_t xdr_o_get_pi_ll_o(XDR* x, o_get_pi_ll_o* r);
bool_t xdr_o_faxg(XDR* x, o_faxg* r);
bool_t xdr_a_get_faxg_ll_o(XDR* x, a_get_faxg_ll_o* r);
bool_t xdr_o_faxl(XDR* x, o_faxl* r);
bool_t xdr_a_get_faxl_ll_o(XDR* x, a_get_faxl_ll_o* r);
bool_t xdr_a_faxl_v0(XDR* x, a_faxl_v0* r);
bool_t xdr_a_faxl_v1(XDR* x, a_faxl_v1* r);
bool_t xdr_a_faxl_new(XDR* x, a_faxl_new* r);
bool_t xdr_a_get_faxl_new_i(XDR* x, a_get_faxl_new_i* r);
bool_t xdr_a_get_faxl_new_o(XDR* x, a_get_faxl_new_o* r);
bool_t xdr_a_del_faxl_new_i(XDR* x, a_del_faxl_new_i* r);
bool_t xdr_a_get_faxl_new_ll_i(XDR* x, a_get_faxl_new_ll_i* r);
bool_t xdr_a_get_faxl_new_ll_o(XDR* x, a_get_faxl_new_ll_o* r);
bool_t xdr_o_route(XDR* x, o_route* r);
bool_t xdr_o_get_route_ll_o(XDR* x, o_get_route_ll_o* r);
bool_t xdr_a_route_new(XDR* x, a_route_new* r);
bool_t xdr_a_get_route_new_i(XDR* x, a_get_route_new_i* r);
bool_t xdr_a_get_route_new_o(XDR* x, a_get_route_new_o* r);
bool_t xdr_a_del_route_new_i(XDR* x, a_del_route_new_i* r);
bool_t xdr_a_get_route_new_ll_i(XDR* x, a_get_route_new_ll_i* r);
bool_t xdr_a_get_route_new_ll_o(XDR* x, a_get_route_new_ll_o* r);
bool_t xdr_o_proc2_o(XDR* x, o_proc2_o* r);
bool_t xdr_o_proc42_i(XDR* x, o_proc42_i* r);
bool_t xdr_o_proc42_o(XDR* x, o_proc42_o* r);
bool_t xdr_o_r43(XDR* x, o_r43* r);
bool_t xdr_o_proc45_o(XDR* x, o_proc45_o* r);
bool_t xdr_o_proc47_o(XDR* x, o_proc47_o* r);
bool_t xdr_o_proc52_i(XDR* x, o_proc52_i* r);
bool_t xdr_o_proc53_i(XDR* x, o_proc53_i* r);
bool_t xdr_o_proc53_o(XDR* x, o_proc53_o* r);
bool_t xdr_o_proc57_i(XDR* x, o_proc57_i* r);
bool_t xdr_o_proc76_i(XDR* x, o_proc76_i* r);
bool_t xdr_o_proc83_i(XDR* x, o_proc83_i* r);
bool_t xdr_o_proc84_i(XDR* x, o_proc84_i* r);
bool_t xdr_o_muser_ll_o(XDR* x, o_muser_ll_o* r);
bool_t xdr_o_proc89_i(XDR* x, o_proc89_i* r);
bool_t xdr_o_proc89_o(XDR* x, o_proc89_o* r);

#endif
