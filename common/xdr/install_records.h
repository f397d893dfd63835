// Installation records that the master program keeps and the user program
// partly carries too: server role records, printers, groups and their
// members, configuration values, and the records of procedures that no
// client here calls. Fields are in wire order; each routine encodes,
// decodes and frees as the stream says.
#ifndef ZT_COMMON_XDR_INSTALL_RECORDS_H
#define ZT_COMMON_XDR_INSTALL_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/user_records.h"

// ------------------------------------------------------------ server roles

struct o_alpha {  // user server record
  a_str36 host;
  // Kept as text and coded like any other field; the routine does not check that it is one of the
  // two values.
  a_userid net_type;  // "rpc" or "rrpc"
  a_str31 comment;
};
// next is the first member here and in the other node types of this header, and it is never coded
// by the node routine itself.
struct o_alpha_node {
  o_alpha_node* next;
  o_alpha server;
};
struct o_alpha_ll_o {
  // Filled in by whoever builds the list; the coding routine does not count the nodes.
  int32_t count;
  o_alpha_node* list;
};

// A struct around a single field, which gives this record the same node and list form as the
// others.
struct o_theta {  // device server record
  a_str36 host;
};
struct o_theta_node {
  o_theta_node* next;
  o_theta server;
};
struct o_theta_ll_o {
  int32_t count;
  o_theta_node* list;
};

// ---------------------------------------------------------------- printers

struct o_printer {
  a_userid name;
  a_str31 comment;
  short type;
  a_str36 host;    // of the printer server
  // What the text means depends on the kind of host, so look at the host before using it.
  a_str81 filter;  // filter command, or the printer's name on Windows hosts
  short paper_size;
  short split_page;
};
struct o_printer_node {
  o_printer_node* next;
  o_printer printer;
};
struct a_get_printer_ll_o {
  int32_t count;
  o_printer_node* list;
};
// Both printer lists share one struct, so code that reads one reply can read the other.
typedef a_get_printer_ll_o a_get_printer_llb_o;

struct a_get_printer_llb_i {
  a_userid start_name;
  int32_t count;
};

// ----------------------------------------------------- groups and members

struct o_group {
  a_userid name;
  a_str31 comment;
};
struct o_group_node {
  o_group_node* next;
  o_group group;
};
struct a_get_groups_o {
  int32_t count;
  o_group_node* list;
};

// Carries its group name, so members of several groups can stand in one list.
struct o_groupl {  // group member
  a_userid group;
  a_str36 host;
  a_userid user;
};
struct o_groupl_node {
  o_groupl_node* next;
  o_groupl member;
};
struct o_get_groupl_ll_o {
  int32_t count;
  o_groupl_node* list;
};

// Holds no group name: the reader must remember which group was asked for.
struct a_group_user {
  a_str36 host;
  a_userid user;
  a_str31 comment;
};
struct a_group_user_node {
  a_group_user_node* next;
  a_group_user user;
};
struct a_get_group_o {  // users of a group
  int32_t count;
  a_group_user_node* list;
};

// ---------------------------------------------------- configuration values

struct o_config {
  a_userid name;
  a_str81 value;
  bool_t flag;
};
struct o_config_node {
  o_config_node* next;
  o_config value;
};
// The list has no count, so a null next is what marks its end for the reader.
struct o_config_ll_o {
  short status;
  o_config_node* list;
  short status2;
};

struct o_config_ll_i_v0 {
  a_userid name;
  short short1;
  short short2;
  bool_t flag;
};
// Not a prefix of version 0: flag follows short1 directly, so the versions have flag at different
// places.
struct o_config_ll_i_v1 {
  a_userid name;
  short short1;
  bool_t flag;
};
// version selects the member of u; reading v1 when version is 0 would take short2 for part of
// other data.
struct o_config_ll_i {  // versions 0 and 1
  int32_t version;
  union {
    o_config_ll_i_v0 v0;
    o_config_ll_i_v1 v1;
  } u;
};

// ------------------------------------- records of procedures nobody calls

struct a_bytes {
  u_int a_bytes_len;
  char* a_bytes_val;
};

struct a_proc29_o {
  a_userid id;
  a_str31 text1;
  a_zeitstring_o text2;
  a_str31 text3;
  bool_t flag;
  short short1;
};
// Wraps the record of a single reply so that the same fields can also appear in the list of
// a_proc26_o.
struct a_proc29_node {
  a_proc29_node* next;
  a_proc29_o rec;
};
struct a_proc26_o {
  int32_t count;
  a_proc29_node* list;
};

struct a_proc109_i {
  a_userid id;
  a_zeitstring_o text;
};
struct a_proc109_o {
  a_str36 host;
  a_userid id1;
  a_userid id2;
};

// Has the same members as a_proc109_i, but goes out behind a version number, so the two are not
// interchangeable on the wire.
struct a_proc117_i_v0 {
  a_userid id;
  a_zeitstring_o text;
};
// Both members have the same type, so swapping them by mistake would compile without complaint.
struct a_proc117_i_v1 {
  a_zeitstring_o text1;
  a_zeitstring_o text2;
};
// The first field differs in type between the versions, so even that one must be read through the
// right member.
struct a_proc117_i {  // versions 0 and 1
  int32_t version;
  union {
    a_proc117_i_v0 v0;
    a_proc117_i_v1 v1;
  } u;
};

// The two hosts and two ids are not stored pairwise: the order is host1, id1, id2, host2.
struct a_proc117_o_v0 {
  a_str36 host1;
  a_userid id1;
  a_userid id2;
  a_str36 host2;
  int32_t value;
  short short1;
};
struct a_proc117_o {  // version 0 only
  int32_t version;
  union {
    a_proc117_o_v0 v0;
  } u;
};

struct a_proc126_i_v0 {
  short short1;
  a_zeitstring_o text;
  a_userid id;
  a_str36 host;
  a_str31 text1;
  a_str31 text2;
  bool_t flag;
};
struct a_proc126_i {  // version 0 only
  int32_t version;
  union {
    a_proc126_i_v0 v0;
  } u;
};

// Same four members, in the same order, as a_get_reply_addr_i_v0.
struct a_proc127_i_v0 {
  short short1;
  a_zeitstring_o text;
  a_userid id;
  a_str36 host;
};
struct a_proc127_i {  // version 0 only
  int32_t version;
  union {
    a_proc127_i_v0 v0;
  } u;
};

struct a_proc128_i_v0 {
  short short1;
  a_zeitstring_o text;
  a_userid id;
  a_str36 host;
  int32_t value;
};
struct a_proc128_i_v1 {
  short short1;
  int32_t value1;
  a_zeitstring_o text;
  int32_t value2;
};
// Lines up with version 1 member by member, except that flag takes the place of value1.
struct a_proc128_i_v2 {
  short short1;
  bool_t flag;
  a_zeitstring_o text;
  int32_t value;
};
// Set version before filling u, as the three members place their text at different points.
struct a_proc128_i {  // versions 0 to 2
  int32_t version;
  union {
    a_proc128_i_v0 v0;
    a_proc128_i_v1 v1;
    a_proc128_i_v2 v2;
  } u;
};

// short1, text, id and host repeat the members of the version 0 request; the rest is added by the
// reply.
struct a_proc128_entry_v0 {
  short short1;
  a_zeitstring_o text;
  a_userid id;
  a_str36 host;
  a_str31 text1;
  bool_t flag;
  short short2;
  int32_t value1;
  int32_t value2;
};
struct a_proc128_entry {  // version 0 only
  int32_t version;
  union {
    a_proc128_entry_v0 v0;
  } u;
};
// The version sits inside entry, so it is stored once per node.
struct a_proc128_node {
  a_proc128_node* next;
  a_proc128_entry entry;
};
// status belongs to the whole reply and is coded after the last node.
struct a_proc128_o {
  int32_t count;
  a_proc128_node* list;
  short status;
};

struct a_proc71_i {
  a_userid user;
  a_zeitstring_o text;
  int32_t value1;
  int32_t value2;
};

// Holds a pointer through data, so copying the struct copies the pointer and not the bytes; only
// one of the copies may free them.
struct a_proc73_i {
  a_str81 text;
  a_bytes data;
};

struct a_zeit_node {
  a_zeit_node* next;
  a_zeitstring_o text;
};
// An empty list is a null pointer, and with no other member that is all the record can say.
struct a_proc1000_i {
  a_zeit_node* list;
};

// Used alone and as base of a_proc1010_i_v1, so a new member would change both formats.
struct a_proc1004_i {
  int32_t value1;
  int32_t value2;
  int32_t value3;
  short short1;
  short short2;
  short short3;
  short short4;
  a_zeitstring_o text;
};

struct a_proc1010_i_v1 {
  a_proc1004_i base;
  a_userid id;
  int32_t value;
  a_str81 text;
  bool_t flag;
};
// The union starts at v1, so zero is not a usable version for this record.
struct a_proc1010_i {  // version 1 only
  int32_t version;
  union {
    a_proc1010_i_v1 v1;
  } u;
};

struct a_proc1011_i_v0 {
  short short1;
  int32_t value;
};
// Unlike a_proc1010_i, this record starts at version 0, so the two cannot share a default version.
struct a_proc1011_i {  // version 0 only
  int32_t version;
  union {
    a_proc1011_i_v0 v0;
  } u;
};

bool_t xdr_o_alpha(XDR* x, o_alpha* r);
bool_t xdr_o_alpha_ll_o(XDR* x, o_alpha_ll_o* r);
bool_t xdr_o_theta(XDR* x, o_theta* r);
bool_t xdr_o_theta_ll_o(XDR* x, o_theta_ll_o* r);
bool_t xdr_o_printer(XDR* x, o_printer* r);
bool_t xdr_a_get_printer_ll_o(XDR* x, a_get_printer_ll_o* r);
bool_t xdr_a_get_printer_llb_o(XDR* x, a_get_printer_llb_o* r);
bool_t xdr_a_get_printer_llb_i(XDR* x, a_get_printer_llb_i* r);
bool_t xdr_o_group(XDR* x, o_group* r);
bool_t xdr_a_get_groups_o(XDR* x, a_get_groups_o* r);
bool_t xdr_o_groupl(XDR* x, o_groupl* r);
bool_t xdr_o_get_groupl_ll_o(XDR* x, o_get_groupl_ll_o* r);
bool_t xdr_a_group_user(XDR* x, a_group_user* r);
bool_t xdr_a_get_group_o(XDR* x, a_get_group_o* r);
bool_t xdr_o_config(XDR* x, o_config* r);
bool_t xdr_o_config_ll_o(XDR* x, o_config_ll_o* r);
bool_t xdr_o_config_ll_i(XDR* x, o_config_ll_i* r);
bool_t xdr_a_bytes(XDR* x, a_bytes* r);
bool_t xdr_a_proc29_o(XDR* x, a_proc29_o* r);
bool_t xdr_a_proc26_o(XDR* x, a_proc26_o* r);
bool_t xdr_a_proc109_i(XDR* x, a_proc109_i* r);
bool_t xdr_a_proc109_o(XDR* x, a_proc109_o* r);
bool_t xdr_a_proc117_i(XDR* x, a_proc117_i* r);
bool_t xdr_a_proc117_o(XDR* x, a_proc117_o* r);
bool_t xdr_a_proc126_i(XDR* x, a_proc126_i* r);
bool_t xdr_a_proc127_i(XDR* x, a_proc127_i* r);
bool_t xdr_a_proc128_i(XDR* x, a_proc128_i* r);
bool_t xdr_a_proc128_entry(XDR* x, a_proc128_entry* r);
bool_t xdr_a_proc128_o(XDR* x, a_proc128_o* r);
bool_t xdr_a_proc71_i(XDR* x, a_proc71_i* r);
bool_t xdr_a_proc73_i(XDR* x, a_proc73_i* r);
bool_t xdr_a_proc1000_i(XDR* x, a_proc1000_i* r);
bool_t xdr_a_proc1004_i(XDR* x, a_proc1004_i* r);
bool_t xdr_a_proc1010_i(XDR* x, a_proc1010_i* r);
bool_t xdr_a_proc1011_i(XDR* x, a_proc1011_i* r);

#endif
