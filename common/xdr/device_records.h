// The device records: the device type, the old device record (levels below
// 5, also the user program's scanner lists) and the versioned device record
// with its key, answer, deletion key, list request and list. Fields are in
// wire order; versioned records lead with their version and refuse any
// version outside their set.
#ifndef ZT_COMMON_XDR_DEVICE_RECORDS_H
#define ZT_COMMON_XDR_DEVICE_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/user_records.h"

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

// The free scanners come in the layout of the whole scanner list.
typedef a_get_faxl_ll_o a_get_frei_ll_o;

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
bool_t xdr_a_get_frei_ll_o(XDR* x, a_get_frei_ll_o* r);

#endif
