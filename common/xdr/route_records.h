// The route records: the old route record with its list (levels below 5)
// and the versioned route record (kind 0: extension of 10 characters, kind 1:
// of 20) with its key, answer, deletion key, list request and list. Fields
// are in wire order; versioned records lead with their kind and refuse any
// kind outside their set.
#ifndef ZT_COMMON_XDR_ROUTE_RECORDS_H
#define ZT_COMMON_XDR_ROUTE_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/user_records.h"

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

bool_t xdr_o_route(XDR* x, o_route* r);
bool_t xdr_o_get_route_ll_o(XDR* x, o_get_route_ll_o* r);
bool_t xdr_a_route_new(XDR* x, a_route_new* r);
bool_t xdr_a_get_route_new_i(XDR* x, a_get_route_new_i* r);
bool_t xdr_a_get_route_new_o(XDR* x, a_get_route_new_o* r);
bool_t xdr_a_del_route_new_i(XDR* x, a_del_route_new_i* r);
bool_t xdr_a_get_route_new_ll_i(XDR* x, a_get_route_new_ll_i* r);
bool_t xdr_a_get_route_new_ll_o(XDR* x, a_get_route_new_ll_o* r);

#endif
