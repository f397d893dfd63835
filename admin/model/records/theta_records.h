// Records of the device server (theta).
#ifndef ZT_ADMIN_MODEL_RECORDS_THETA_RECORDS_H
#define ZT_ADMIN_MODEL_RECORDS_THETA_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "admin/model/records/vovor_records.h"
#include "common/xdr/document_records.h"
#include "common/xdr/user_records.h"

struct t_line_status {  // argument of t_put_trstat_1
  a_userid device;
  // Unsigned, and therefore paired with xdr_u_int rather than the xdr_int32_t used for the other
  // numbers.
  u_int state;
};

struct t_name_number {
  a_userid name;
  int32_t number;
};

struct t_rec7 {
  a_str36 host;
  a_userid id;
  int32_t value;
  a_str31 text;
};

// Both ids have the same type, so exchanging them in the record routine would still compile.
struct t_rec8 {
  a_userid id1;
  a_str36 host;
  a_userid id2;
  int32_t value;
  a_str31 text;
};

struct t_rec10 {
  a_userid id;
  int32_t value1;
  int32_t value2;
  a_str81 text;
};
// A node is the link followed by one payload; xdr_t_rec10_ll_o walks these through a routine that
// sees only rec.
struct t_rec10_node {
  t_rec10_node* next;
  t_rec10 rec;
};
struct t_rec10_ll_o {
  t_rec10_node* list;
  int32_t value;
};

typedef o_proc2_o t_proc2_o;  // long; long; list of 101-byte blocks

struct t_userid_node {
  t_userid_node* next;
  a_userid id;
};
// The count is sent as its own field and is not compared with the list, so whoever fills the
// record must keep the two in step.
struct t_proc3_o {
  int32_t count;
  t_userid_node* list;
};

// Two records the record routines carry although no procedure sends them.
struct t_short_long {
  short value1;
  int32_t value2;
};
// Borrows the node type of the user records, so a change to a_proc1009_entry changes this list
// too.
struct t_proc1009_ll_o {  // entries as in a_proc1009_o; long
  a_proc1009_node* list;
  int32_t value;
};

bool_t xdr_t_line_status(XDR* x, t_line_status* r);
bool_t xdr_t_name_number(XDR* x, t_name_number* r);
bool_t xdr_t_rec7(XDR* x, t_rec7* r);
bool_t xdr_t_rec8(XDR* x, t_rec8* r);
bool_t xdr_t_rec10(XDR* x, t_rec10* r);
bool_t xdr_t_rec10_ll_o(XDR* x, t_rec10_ll_o* r);
bool_t xdr_t_proc2_o(XDR* x, t_proc2_o* r);
bool_t xdr_t_proc3_o(XDR* x, t_proc3_o* r);
bool_t xdr_t_short_long(XDR* x, t_short_long* r);
bool_t xdr_t_proc1009_ll_o(XDR* x, t_proc1009_ll_o* r);

#endif
