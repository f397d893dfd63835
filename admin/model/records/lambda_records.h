// Records of the log and process program (lambda). Its character fields are
// fixed vectors of signed characters, one XDR unit each. They are decoded as
// they come: a field that uses its whole width has no NUL, so it is read with
// FieldText, never as a C string.
#ifndef ZT_ADMIN_MODEL_RECORDS_LAMBDA_RECORDS_H
#define ZT_ADMIN_MODEL_RECORDS_LAMBDA_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include <string>

#include "common/xdr/fixed_fields.h"

using ztxdr::FieldText;

typedef char l_name[11];       // a process name: at most 10 characters
typedef char l_long_name[64];  // a long process name: at most 63 characters

struct l_event_rec {  // one record of the host's event log
  char originator_id[11];
  int32_t originator_type;
  int32_t time;  // seconds since 1970-01-01 00:00 UTC
  int32_t message_class;
  int32_t severity;
  char message_text[121];
  int32_t value1;
  int32_t value2;
  int32_t value3;
  int32_t value4;
};

struct l_triple {
  int32_t value1;
  int32_t value2;
  int32_t value3;
};

struct l_name_flag {
  l_name name;
  bool_t flag;
};

struct l_process {  // one entry of the process table
  int32_t slot;
  int32_t pid;
  int32_t status;
  char command[64];
  char directory[64];
};

struct l_ps_o {  // the process table: a counted array without upper bound
  u_int count;
  l_process* entries;
};

struct l_text_i {  // argument of l_proc20_1
  char* text;
};

struct l_flag_number {
  bool_t flag;
  int32_t number;
};

struct l_text_request {
  char* text;
  int32_t value1;
  int32_t value2;
};

struct l_text_answer {
  bool_t flag;
  int32_t value;
  char text[512];
};

struct l_quadruple {
  int32_t value1;
  int32_t value2;
  int32_t value3;
  int32_t value4;
};

bool_t xdr_l_name(XDR* x, char* name);
bool_t xdr_l_long_name(XDR* x, char* name);
bool_t xdr_l_event_rec(XDR* x, l_event_rec* r);
bool_t xdr_l_triple(XDR* x, l_triple* r);
bool_t xdr_l_name_flag(XDR* x, l_name_flag* r);
bool_t xdr_l_process(XDR* x, l_process* r);
// Decoding grows the array as entries arrive, so a count larger than the
// reply fails without a huge allocation; entries are freed with free().
bool_t xdr_l_ps_o(XDR* x, l_ps_o* r);
bool_t xdr_l_text_i(XDR* x, l_text_i* r);
bool_t xdr_l_flag_number(XDR* x, l_flag_number* r);
bool_t xdr_l_text_request(XDR* x, l_text_request* r);
bool_t xdr_l_text_answer(XDR* x, l_text_answer* r);
bool_t xdr_l_quadruple(XDR* x, l_quadruple* r);

#endif
