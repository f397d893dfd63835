// Server event, mail-user, gateway-user, notice-board and reply-address
// records of the user program. Fields are in wire order; each routine
// encodes, decodes and frees as the stream says.
#ifndef ZT_COMMON_XDR_EVENT_RECORDS_H
#define ZT_COMMON_XDR_EVENT_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/user_records.h"

// ------------------------------------------------------------ server events

// Kinds of a_event and a_event_filter; 5 and above are not decoded.
enum : int32_t {
  // These numbers travel as the discriminant and are the keys of both tables in the source file,
  // so they must not be renumbered.
  AEST_NULL = 0,
  AEST_TOPF_CHANGE = 1,
  AEST_DOC_CHANGE = 2,
  AEST_BOARD_CHANGE = 3,
  AEST_LOGOUT_MSG = 4,
};

// The struct is not a wire image: pot takes two bytes in memory and four in the stream, which is
// why fields are coded one at a time.
struct a_event_topf {
  short pot;
  int32_t value;
  short short1;
};

struct a_event_doc {
  short pot;
  int32_t faxid;
};

struct a_event_logout {
  short short1;
  short short2;
  short short3;
};

// One datagram of the server's event stream.
struct a_event {
  // Says which member of u is in use. Set it before encoding, and test it before reading u after
  // decoding.
  int32_t kind;
  union {
    short null_value;
    a_event_topf topf;
    a_event_doc doc;
    short colour;
    a_event_logout logout;
  } u;
};

// Looks like a_event, but the members for kinds 1 and 4 differ, so one cannot be cast to the
// other.
struct a_event_filter {
  int32_t kind;
  union {
    short null_value;
    short pot;
    a_event_doc doc;
    short colour;
    a_userid user;
  } u;
};

struct a_subscribe_i {
  int32_t login;
  // Coded as a plain 32-bit number, so the receiver gets the same numeric value whatever its byte
  // order.
  int32_t ip;    // as the client's event socket holds it
  // A signed short: a 16-bit value of 40000 is held as -25536, so convert it to an unsigned 16-bit
  // type before using it as a number.
  short port;    // the client's UDP port
  short short1;
  a_event_filter filter;
};

struct a_unsubscribe_i {
  int32_t login;
  int32_t ip;
  short port;
  bool_t flag;
  a_event_filter filter;
};

// --------------------------------------------------------- mail-user lines

struct a_get_muser_line_o {  // a mail address tied to an extension
  a_str81 mail;
  a_userid extension;
  int32_t value;
};

struct a_del_muser_i {
  a_str81 mail;
};

struct a_proc99_i {
  a_str81 mail;
  int32_t count;
};

struct a_proc100_i {
  a_userid user;
  int32_t count;
};

// next comes first, as in the other node types given to NextFirstList, and the node routine codes
// only line.
struct a_muser_node {
  a_muser_node* next;
  a_get_muser_line_o line;
};

struct a_proc99_o {
  // Number coded ahead of the list; the routine does not compare it with the nodes.
  int32_t count;
  a_muser_node* list;
};

// ------------------------------------------------------------ gateway users

struct a_gwuser_v0 {
  a_userid type;  // address type
  a_str81 mail;
  a_userid extension;
  int32_t number;
};
struct a_gwuser_v1 {
  a_userid type;
  a_str81 mail;
  a_zeitstring_o extension;  // widened to 20 characters
  int32_t number;
};
// type and mail lie at the same place in both members, but the extension types differ, so
// extension and number must be read through the member that version names.
struct a_put_gwuser_i {  // versions 0 and 1
  int32_t version;
  union {
    a_gwuser_v0 v0;
    a_gwuser_v1 v1;
  } u;
};

struct a_del_gwuser_i_v0 {
  a_userid type;
  a_str81 mail;
};
// Keeps the version and union form although there is one member, so the number still goes out
// ahead of the fields.
struct a_del_gwuser_i {  // version 0 only
  int32_t version;
  union {
    a_del_gwuser_i_v0 v0;
  } u;
};

// Lookups: versions 0 and 3 key on the mail address, 1 and 2 on the
// extension; 2 and 3 are those of newer servers.
struct a_get_gwuser_i_v0 {
  a_userid type;
  a_str81 mail;
  bool_t flag;
};
struct a_get_gwuser_i_v1 {
  a_userid type;
  a_userid extension;
  bool_t flag;
};
// Compared with version 1, extension has the wider type and number is new.
struct a_get_gwuser_i_v2 {
  a_userid type;
  a_zeitstring_o extension;
  bool_t flag;
  int32_t number;
};
struct a_get_gwuser_i_v3 {
  a_userid type;
  a_str81 mail;
  bool_t flag;
  int32_t number;
};
// The caller picks the version first and then fills only the matching member. Filling v1 with
// version left at 0 would send the extension bytes as part of a mail field.
struct a_get_gwuser_i {  // versions 0 to 3
  int32_t version;
  union {
    a_get_gwuser_i_v0 v0;
    a_get_gwuser_i_v1 v1;
    a_get_gwuser_i_v2 v2;
    a_get_gwuser_i_v3 v3;
  } u;
};

// The user part is the same versioned record that the put call sends, so a reader has to check
// user.version before touching user.u.
struct a_get_gwuser_o {
  a_put_gwuser_i user;
  short status;
};

struct a_get_gwuser_ll_i_v0 {
  a_userid type;
  a_str81 start_mail;
  int32_t count;
  bool_t flag;
};
struct a_get_gwuser_ll_i_v1 {
  a_userid type;
  a_userid start_extension;
  int32_t count;
  bool_t flag;
};
// Versions 2 and 3 drop the flag of versions 0 and 1 and hold number in its place.
struct a_get_gwuser_ll_i_v2 {
  a_userid type;
  a_zeitstring_o start_extension;
  int32_t count;
  int32_t number;
};
struct a_get_gwuser_ll_i_v3 {
  a_userid type;
  a_str81 start_mail;
  int32_t count;
  int32_t number;
};
struct a_get_gwuser_ll_i {  // versions 0 to 3
  int32_t version;
  union {
    a_get_gwuser_ll_i_v0 v0;
    a_get_gwuser_ll_i_v1 v1;
    a_get_gwuser_ll_i_v2 v2;
    a_get_gwuser_ll_i_v3 v3;
  } u;
};

// Wraps a versioned record, so the version has to be checked node by node and not once for the
// list.
struct a_gwuser_node {
  a_gwuser_node* next;
  a_put_gwuser_i user;
};

// On the wire the status comes after the whole list, so it is known only once the list has been
// decoded.
struct a_get_gwuser_ll_o {
  int32_t count;
  a_gwuser_node* list;
  short status;
};

// ------------------------------------------------------------- notice board

struct a_board_entry {
  a_board_entry* next;
  a_userid user;
  a_str81 text;
  int32_t value;
};

// Member order follows the wire: the list precedes its count.
struct a_boardl {
  a_board_entry* list;
  int32_t count;
};
// Same struct under the reply's name; a change to a_boardl changes this reply too.
typedef a_boardl a_get_boardl_o;

struct a_get_boardl_i {
  short colour;
  int32_t value;
  a_str31 text;
};

struct a_put_board_i {
  short colour;
  a_userid user;
  a_str81 text;
};

// ------------------------------------------------------------ reply address

struct a_get_reply_addr_i_v0 {
  short short1;
  a_zeitstring_o text;
  a_userid id;
  a_str36 host;
};
struct a_get_reply_addr_i {  // version 0 only
  int32_t version;
  union {
    a_get_reply_addr_i_v0 v0;
  } u;
};

// key is embedded without a version of its own, so it follows the version of the enclosing record.
struct a_reply_addr_v0 {
  a_get_reply_addr_i_v0 key;
  a_str31 text;
  bool_t flag;
  short short2;
  int32_t value1;
  int32_t value2;
};
struct a_reply_addr {  // version 0 only
  int32_t version;
  union {
    a_reply_addr_v0 v0;
  } u;
};

// entry brings its version number, so the wire order is version, entry fields, status.
struct a_get_reply_addr_o {
  a_reply_addr entry;
  short status;
};

bool_t xdr_a_event(XDR* x, a_event* r);
bool_t xdr_a_event_filter(XDR* x, a_event_filter* r);
bool_t xdr_a_subscribe_i(XDR* x, a_subscribe_i* r);
bool_t xdr_a_unsubscribe_i(XDR* x, a_unsubscribe_i* r);
bool_t xdr_a_get_muser_line_o(XDR* x, a_get_muser_line_o* r);
bool_t xdr_a_del_muser_i(XDR* x, a_del_muser_i* r);
bool_t xdr_a_proc99_i(XDR* x, a_proc99_i* r);
bool_t xdr_a_proc100_i(XDR* x, a_proc100_i* r);
bool_t xdr_a_proc99_o(XDR* x, a_proc99_o* r);
bool_t xdr_a_put_gwuser_i(XDR* x, a_put_gwuser_i* r);
bool_t xdr_a_del_gwuser_i(XDR* x, a_del_gwuser_i* r);
bool_t xdr_a_get_gwuser_i(XDR* x, a_get_gwuser_i* r);
bool_t xdr_a_get_gwuser_o(XDR* x, a_get_gwuser_o* r);
bool_t xdr_a_get_gwuser_ll_i(XDR* x, a_get_gwuser_ll_i* r);
bool_t xdr_a_get_gwuser_ll_o(XDR* x, a_get_gwuser_ll_o* r);
bool_t xdr_a_boardl(XDR* x, a_boardl* r);
bool_t xdr_a_get_boardl_o(XDR* x, a_get_boardl_o* r);
bool_t xdr_a_get_boardl_i(XDR* x, a_get_boardl_i* r);
bool_t xdr_a_put_board_i(XDR* x, a_put_board_i* r);
bool_t xdr_a_get_reply_addr_i(XDR* x, a_get_reply_addr_i* r);
bool_t xdr_a_reply_addr(XDR* x, a_reply_addr* r);
bool_t xdr_a_get_reply_addr_o(XDR* x, a_get_reply_addr_o* r);

#endif
