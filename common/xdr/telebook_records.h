// Telebook (phone book) and recipient group records of the user program.
// Every request begins with the user program's host and the asking user,
// by which the server checks the asker's permissions. Fields are in wire
// order; each routine encodes, decodes and frees as the stream says.
#ifndef ZT_COMMON_XDR_TELEBOOK_RECORDS_H
#define ZT_COMMON_XDR_TELEBOOK_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/document_records.h"
#include "common/xdr/user_records.h"

// Permission bits; one byte holds a set of them.
enum : unsigned char {
  // Each right is a separate bit, so sets are built with | and tested with &. Read and add
  // together give 0x01 | 0x04 = 0x05, and all six give 0x3F, which fits in one byte.
  TEBU_READ = 0x01,
  TEBU_EXECUTE = 0x02,
  TEBU_ADD = 0x04,
  TEBU_MODIFY = 0x08,
  TEBU_DELETE = 0x10,
  TEBU_PERMISSIONS = 0x20,
};

// Index of each party's permission byte.
enum { TEBU_OWNER_USER = 0, TEBU_OWNER_GROUP = 1, TEBU_OTHERS = 2 };

// The telebook's own key comes first, followed by its host and the two owners to whom the first
// two permission bytes apply.
struct o_tebu {  // telebook
  a_userid tebu;
  a_str31 name;
  a_str36 host;
  a_userid owner_user;
  a_userid owner_group;
  // One byte for each party, indexed by TEBU_OWNER_USER, TEBU_OWNER_GROUP and TEBU_OTHERS. If
  // permissions[TEBU_OTHERS] is 0x03, others may read and execute but not add, modify or delete.
  char permissions[3];
  short short1;
  // Ten slots of 31 bytes each, 310 bytes in all; the length is part of the wire format, so both
  // ends must agree on it.
  a_str31 texts[10];
  a_str81 text1;
  a_str81 text2;
};

// An entry is identified by its telebook together with its own id, the same pair that
// a_tgroup_member and the entry requests carry.
struct o_tebul {  // telebook entry
  a_userid tebu;
  a_userid entry;
  a_str31 name;
  a_zeitstring_o number;
  a_str31 text;
  bool_t flag;
  // A short here but an int32_t in a_get_tebul_ll_i, so the two need different XDR calls.
  short net_type;
};

struct o_tgroup {  // recipient group
  a_userid group;
  a_str31 name;
  a_str36 host;
  a_userid owner_user;
  a_userid owner_group;
  char permissions[3];
};

// One telebook entry in one group.
struct a_tgroup_member {
  // All three ids are needed to name a member, because an entry id is given together with its
  // telebook and the same entry may be listed under several groups.
  a_userid group;
  a_userid tebu;
  a_userid entry;
};

// Serves as the delete request as well, through the typedef a_del_tgroupl_i further down.
struct o_tgroupl {
  a_str36 host;
  a_userid user;
  a_tgroup_member member;
};

struct o_tebu_node {
  // The link is the first member in each of the node structs, as the list helper NextFirstList
  // expects; keep it there when adding fields.
  o_tebu_node* next;
  o_tebu tebu;
};
struct o_tebul_node {
  o_tebul_node* next;
  o_tebul entry;
};
struct o_tgroup_node {
  o_tgroup_node* next;
  o_tgroup group;
};
struct a_tgroup_member_node {
  a_tgroup_member_node* next;
  a_tgroup_member member;
};

struct o_get_tebu_ll_o {
  // Sent ahead of the list as a separate number; the chain itself ends at a null next.
  int32_t count;
  o_tebu_node* list;
};
// The block answer is the same type as the full list answer, so a new field would appear in both
// messages.
typedef o_get_tebu_ll_o a_get_tebu_llb_o;

struct o_get_tebul_ll_o {
  int32_t count;
  o_tebul_node* list;
};

struct o_get_tgroup_ll_o {
  int32_t count;
  o_tgroup_node* list;
};
typedef o_get_tgroup_ll_o a_get_tgroup_llb_o;

struct o_get_tgroupl_ll_o {
  int32_t count;
  a_tgroup_member_node* list;
};
typedef o_get_tgroupl_ll_o a_get_tgroupl_llb_o;

// Requests.
struct a_get_tebu_i {
  a_str36 host;
  a_userid user;
  a_userid tebu;
};
// Shares the get request's layout, since host, user and telebook id are all that a deletion sends.
typedef a_get_tebu_i a_del_tebu_i;

struct a_get_tebu_ll_i {
  a_str36 host;
  a_userid user;
};

struct a_get_tebu_llb_i {
  a_str36 host;
  a_userid user;
  a_userid start_tebu;
  int32_t count;  // negative: backwards
};

struct a_put_tebu_i {
  a_str36 host;
  a_userid user;
  // The whole record is sent, owners and permissions included, not just the changed fields.
  o_tebu tebu;
};

struct a_get_tebul_i {
  a_str36 host;
  a_userid user;
  a_userid tebu;
  a_userid entry;
  bool_t execute;
};

struct a_get_tebul_ll_i {
  a_str36 host;
  a_userid user;
  a_userid tebu;
  // Placed between the telebook and the start entry on the wire, and wider than the short in
  // o_tebul.
  int32_t net_type;
  a_userid start_entry;
  int32_t count;
};

struct a_put_tebul_i {
  a_str36 host;
  a_userid user;
  o_tebul entry;
};

struct a_del_tebul_i {
  a_str36 host;
  a_userid user;
  a_userid tebu;
  a_userid entry;
};

struct a_get_tgroup_i {
  a_str36 host;
  a_userid user;
  a_userid group;
};
typedef a_get_tgroup_i a_del_tgroup_i;

// Neither list request has a key beyond the asker, so telebooks and groups share one struct.
typedef a_get_tebu_ll_i a_get_tgroup_ll_i;

struct a_get_tgroup_llb_i {
  a_str36 host;
  a_userid user;
  a_userid start_group;
  int32_t count;
};

struct a_put_tgroup_i {
  a_str36 host;
  a_userid user;
  o_tgroup group;
};

struct a_get_tgroupl_ll_i {
  a_str36 host;
  a_userid user;
  a_userid group;
  bool_t execute;
};

// The block may begin with the member that the two start keys name.
struct a_get_tgroupl_llb_i {
  a_str36 host;
  a_userid user;
  a_userid group;
  bool_t execute;
  // The two start keys go together: an entry id means something only within its telebook, so set
  // both or neither.
  a_userid start_tebu;
  a_userid start_entry;
  int32_t count;
};

typedef o_tgroupl a_del_tgroupl_i;

struct a_proc91_i {
  a_str36 host;
  a_userid user;
  a_userid id;
  short short1;
};

struct a_query_extern_tebu_i {
  a_str36 host;
  a_userid user;
  a_userid id;
  a_str81 query[10];
};

struct a_fetch_result_o {
  int32_t value;
  // Decoding builds this chain on the heap, so the receiver must release it by running the same
  // routine with XDR_FREE.
  a_line_node* list;  // result lines of 101 bytes
};

struct a_proc111_i {
  // The only request here that starts without host and user, so code that relies on those two
  // members cannot take it.
  a_zeitstring_o number;
  a_userid id;
  bool_t flag;
};

struct a_proc111_o {
  o_tebul entry;
  short status;
};

// These routines return false as soon as one field fails, and a record being decoded may then be
// partly filled. Clear a record before decoding into it, so that freeing after a failure meets
// null list pointers and not leftovers.
bool_t xdr_o_tebu(XDR* x, o_tebu* r);
bool_t xdr_o_tebul(XDR* x, o_tebul* r);
bool_t xdr_o_tgroup(XDR* x, o_tgroup* r);
bool_t xdr_a_tgroup_member(XDR* x, a_tgroup_member* r);
bool_t xdr_o_tgroupl(XDR* x, o_tgroupl* r);
bool_t xdr_o_get_tebu_ll_o(XDR* x, o_get_tebu_ll_o* r);
bool_t xdr_a_get_tebu_llb_o(XDR* x, a_get_tebu_llb_o* r);
bool_t xdr_o_get_tebul_ll_o(XDR* x, o_get_tebul_ll_o* r);
bool_t xdr_o_get_tgroup_ll_o(XDR* x, o_get_tgroup_ll_o* r);
bool_t xdr_a_get_tgroup_llb_o(XDR* x, a_get_tgroup_llb_o* r);
bool_t xdr_o_get_tgroupl_ll_o(XDR* x, o_get_tgroupl_ll_o* r);
bool_t xdr_a_get_tgroupl_llb_o(XDR* x, a_get_tgroupl_llb_o* r);
bool_t xdr_a_get_tebu_i(XDR* x, a_get_tebu_i* r);
bool_t xdr_a_del_tebu_i(XDR* x, a_del_tebu_i* r);
bool_t xdr_a_get_tebu_ll_i(XDR* x, a_get_tebu_ll_i* r);
bool_t xdr_a_get_tebu_llb_i(XDR* x, a_get_tebu_llb_i* r);
bool_t xdr_a_put_tebu_i(XDR* x, a_put_tebu_i* r);
bool_t xdr_a_get_tebul_i(XDR* x, a_get_tebul_i* r);
bool_t xdr_a_get_tebul_ll_i(XDR* x, a_get_tebul_ll_i* r);
bool_t xdr_a_put_tebul_i(XDR* x, a_put_tebul_i* r);
bool_t xdr_a_del_tebul_i(XDR* x, a_del_tebul_i* r);
bool_t xdr_a_get_tgroup_i(XDR* x, a_get_tgroup_i* r);
bool_t xdr_a_del_tgroup_i(XDR* x, a_del_tgroup_i* r);
bool_t xdr_a_get_tgroup_ll_i(XDR* x, a_get_tgroup_ll_i* r);
bool_t xdr_a_get_tgroup_llb_i(XDR* x, a_get_tgroup_llb_i* r);
bool_t xdr_a_put_tgroup_i(XDR* x, a_put_tgroup_i* r);
bool_t xdr_a_get_tgroupl_ll_i(XDR* x, a_get_tgroupl_ll_i* r);
bool_t xdr_a_get_tgroupl_llb_i(XDR* x, a_get_tgroupl_llb_i* r);
bool_t xdr_a_del_tgroupl_i(XDR* x, a_del_tgroupl_i* r);
bool_t xdr_a_proc91_i(XDR* x, a_proc91_i* r);
bool_t xdr_a_query_extern_tebu_i(XDR* x, a_query_extern_tebu_i* r);
bool_t xdr_a_fetch_result_o(XDR* x, a_fetch_result_o* r);
bool_t xdr_a_proc111_i(XDR* x, a_proc111_i* r);
bool_t xdr_a_proc111_o(XDR* x, a_proc111_o* r);

#endif
