// Records of the master program (vovor) that the client base library's
// record routines do not already carry: servers' keys and the password
// records, printer servers, and the records of the procedures no class
// calls (the device, device type and route records are the shared ones of
// common/xdr). Fixed strings and lists follow the encoding
// conventions (common/xdr/xdr_conventions.h); unions lead with their version.
#ifndef ZT_ADMIN_MODEL_RECORDS_VOVOR_RECORDS_H
#define ZT_ADMIN_MODEL_RECORDS_VOVOR_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/device_records.h"
#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/route_records.h"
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
