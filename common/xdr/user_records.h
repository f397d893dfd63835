// User, logon and configuration-value records of the user program, and the
// fixed string types every record family uses. Fields are in wire order;
// each routine encodes, decodes and frees as the stream says.
#ifndef ZT_COMMON_XDR_USER_RECORDS_H
#define ZT_COMMON_XDR_USER_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

// Fixed strings: n bytes, at most n - 1 characters and their NUL.
typedef char a_userid[11];        // user, device, telebook and group ids
// These sizes are part of the protocol, not only of memory: they set the limit for each string, so
// changing one here affects every record that uses the type. Being array types, they decay to
// char* as parameters, and sizeof then no longer gives the limit.
typedef char a_zeitstring_o[21];  // times as text, passwords, numbers
typedef char a_str31[31];         // comments, names
typedef char a_str36[36];         // host names
typedef char a_str81[81];         // configuration values, addresses, texts

bool_t xdr_a_userid(XDR* x, char* s);
bool_t xdr_a_zeitstring_o(XDR* x, char* s);
bool_t xdr_a_str31(XDR* x, char* s);
bool_t xdr_a_str36(XDR* x, char* s);
bool_t xdr_a_str81(XDR* x, char* s);

// Notification flags of a_user_rec.
enum : int32_t {
  // The bits run in groups of three, sent, failed and received, one group for each medium. Moving
  // to the next medium shifts by three bits: print failed is 0x2, and 0x2 << 3 = 0x10 is mail
  // failed. A user who wants both has 0x12 in NotifyFlags.
  A_NOTIFY_PRINT_SENT = 0x1,
  A_NOTIFY_PRINT_FAILED = 0x2,
  A_NOTIFY_PRINT_RECEIVED = 0x4,
  A_NOTIFY_MAIL_SENT = 0x8,
  A_NOTIFY_MAIL_FAILED = 0x10,
  A_NOTIFY_MAIL_RECEIVED = 0x20,
  A_NOTIFY_LIGHT_SENT = 0x40,
  A_NOTIFY_LIGHT_FAILED = 0x80,
  A_NOTIFY_LIGHT_RECEIVED = 0x100,
  A_NOTIFY_VOICE_SENT = 0x200,
  A_NOTIFY_VOICE_FAILED = 0x400,
  A_NOTIFY_VOICE_RECEIVED = 0x800,
};

struct a_user_rec {
  a_userid UserName;
  a_userid Printer;
  a_userid Scanner;
  short Resolution;  // 0 normal, 1 fine, 5 halftone
  // Ten numbers are always sent, whatever their values.
  int32_t Background[10];
  short Priority;
  // A set of the A_NOTIFY_ bits above, joined with |; 0 asks for no notification.
  int32_t NotifyFlags;
  int32_t UserValue1;
  int32_t UserValue2;
  int32_t UserValue3;
  a_zeitstring_o UserText;
  a_str81 MailAddress;
  a_zeitstring_o PhoneSignalNumber;
};

struct o_user_rec {
  a_str36 HostName;
  a_userid UserName;
  a_str31 Comment;
  // Together with Substitute this names another user; a_check_cycle_i carries the same pair in its
  // last two fields.
  a_str36 SubstituteHost;
  a_userid Substitute;
  bool_t KeepCopy;
  a_zeitstring_o Barcode;
  short AdminPriority;
};

struct o_user_node {
  // The link must stay in front, since the list helper relies on it being the first member.
  o_user_node* next;
  o_user_rec user;
};

struct a_get_system_userlist_o {
  int32_t count;
  o_user_node* list;
};
typedef a_get_system_userlist_o a_get_system_userlist_llb_o;

struct a_get_system_userlist_llb_i {
  // The order of this struct is also the wire order: start user, then host, unlike a_get_o_user_i
  // below.
  a_userid start_user;
  a_str36 host;
  int32_t count;  // negative: backwards
};

struct a_get_o_user_i {
  a_str36 host;
  a_userid user;
};

// Logon status codes of a_login_o and a_mult_login_o (also of a_cha_pw_1).
enum : int32_t {
  // These are separate codes, not bits, so compare them with ==. The numbering has gaps at 1, 2
  // and 7, so do not use a status as an index into a packed table.
  A_LOGIN_OK = 0,
  A_LOGIN_MASTER_UNREACHABLE = 3,
  A_LOGIN_ALREADY_LOGGED_ON = 4,
  A_LOGIN_TOO_MANY = 5,
  A_LOGIN_UNKNOWN_USER = 6,
  A_LOGIN_WRONG_PASSWORD = 8,
};

struct a_login_i {
  a_userid user;
  // Holds at most 20 characters plus the NUL; the new password in a_cha_pw_i has the same limit,
  // so one that can be set can also be sent at logon.
  a_zeitstring_o password;
};

struct a_login_o {
  int32_t login;
  int32_t status;
};

struct a_mult_login_i {
  a_userid user;
  a_zeitstring_o password;
  bool_t flag1;
  bool_t flag2;
};

// Shares the answer of the simple logon, so the status codes above mean the same in both.
typedef a_login_o a_mult_login_o;

struct a_logout_i {
  a_userid user;
  int32_t login;
};

struct a_cha_pw_i {
  a_userid user;
  bool_t admin;
  a_zeitstring_o old_password;  // or the administrator's password
  a_zeitstring_o new_password;
};

struct a_check_cycle_i {
  a_userid user;
  a_str36 substitute_host;
  a_userid substitute_user;
};

struct a_get_compat_o {
  // The two ends of a range, with the lower one first on the wire.
  int32_t lowest;
  int32_t highest;
};

struct a_get_tzenv_o {
  int32_t value1;
  int32_t value2;
  a_str81 text1;
  a_str81 text2;
  a_str81 tz;  // the server's time zone as the TZ variable takes it
};

struct a_get_nue_nr_o {
  int32_t number;
  short kind;
};

struct a_get_config_i {
  a_userid name;
  short kind;
};

struct a_get_usrconf_i {
  a_userid user;
  a_userid name;
};

// Also the payload of a_usrconf_node, so a field added here changes the old list answer as well as
// the put request.
struct a_put_usrconf_i {
  a_userid user;
  a_userid name;
  a_str81 value;
};

struct a_get_usrconf_ll_i {
  a_userid user;
  // A configuration name limited to ten characters, where the block request below allows 30.
  a_userid start_name;
  int32_t count;
  bool_t flag;
};

struct a_usrconf_node {
  a_usrconf_node* next;
  a_put_usrconf_i value;
};

struct a_get_usrconf_ll_o {
  // The list is the first field on the wire too, before count and status.
  a_usrconf_node* list;
  int32_t count;
  short status;
};

// Versioned records of the configuration procedures: version 1 only.
struct a_del_usrconf_new_i_v1 {
  a_userid user;
  // The name is longer than in the old records: 30 characters against the ten of an a_userid. A
  // 15-character name can therefore be deleted or written only through the versioned calls.
  a_str31 name;
};
struct a_del_usrconf_new_i {
  // Set this to 1 before encoding, since any other value makes the routine return false. It also
  // selects the union arm, so read u.v1 only after checking it.
  int32_t version;
  union {
    a_del_usrconf_new_i_v1 v1;
  } u;
};

struct a_get_usrconf_new_o {
  // Comes ahead of the value, which is sent in any case, so it must hold a valid string even when
  // the status reports a failure.
  short status;
  a_str81 value;
};

struct a_put_usrconf_new_i_v1 {
  a_userid user;
  a_str31 name;
  a_str81 value;
};
// Used both as a request and as the payload of a_usrconf_new_node, where every node needs its own
// version set.
struct a_put_usrconf_new_i {
  int32_t version;
  union {
    a_put_usrconf_new_i_v1 v1;
  } u;
};

struct a_get_usrconf_llb_i_v1 {
  a_userid user;
  // Has the same length as the names in the other versioned records, so any name from a list
  // answer can serve as the next start.
  a_str31 start_name;
  int32_t count;
  bool_t flag;
};
struct a_get_usrconf_llb_i {
  int32_t version;
  union {
    a_get_usrconf_llb_i_v1 v1;
  } u;
};

struct a_usrconf_new_node {
  a_usrconf_new_node* next;
  a_put_usrconf_new_i value;
};

struct a_get_usrconf_llb_o {
  // Status, count and list in that order, whereas a_get_usrconf_ll_o has list, count and status.
  short status;
  int32_t count;
  a_usrconf_new_node* list;
};

// For the answers that hold a list, the receiver owns the decoded nodes and gives them back by
// calling the same routine with XDR_FREE.
bool_t xdr_a_user_rec(XDR* x, a_user_rec* r);
bool_t xdr_o_user_rec(XDR* x, o_user_rec* r);
bool_t xdr_a_get_system_userlist_o(XDR* x, a_get_system_userlist_o* r);
bool_t xdr_a_get_system_userlist_llb_o(XDR* x, a_get_system_userlist_llb_o* r);
bool_t xdr_a_get_system_userlist_llb_i(XDR* x, a_get_system_userlist_llb_i* r);
bool_t xdr_a_get_o_user_i(XDR* x, a_get_o_user_i* r);
bool_t xdr_a_login_i(XDR* x, a_login_i* r);
bool_t xdr_a_login_o(XDR* x, a_login_o* r);
bool_t xdr_a_mult_login_i(XDR* x, a_mult_login_i* r);
bool_t xdr_a_mult_login_o(XDR* x, a_mult_login_o* r);
bool_t xdr_a_logout_i(XDR* x, a_logout_i* r);
bool_t xdr_a_cha_pw_i(XDR* x, a_cha_pw_i* r);
bool_t xdr_a_check_cycle_i(XDR* x, a_check_cycle_i* r);
bool_t xdr_a_get_compat_o(XDR* x, a_get_compat_o* r);
bool_t xdr_a_get_tzenv_o(XDR* x, a_get_tzenv_o* r);
bool_t xdr_a_get_nue_nr_o(XDR* x, a_get_nue_nr_o* r);
bool_t xdr_a_get_config_i(XDR* x, a_get_config_i* r);
bool_t xdr_a_get_usrconf_i(XDR* x, a_get_usrconf_i* r);
bool_t xdr_a_put_usrconf_i(XDR* x, a_put_usrconf_i* r);
bool_t xdr_a_get_usrconf_ll_i(XDR* x, a_get_usrconf_ll_i* r);
bool_t xdr_a_get_usrconf_ll_o(XDR* x, a_get_usrconf_ll_o* r);
bool_t xdr_a_del_usrconf_new_i(XDR* x, a_del_usrconf_new_i* r);
bool_t xdr_a_get_usrconf_new_o(XDR* x, a_get_usrconf_new_o* r);
bool_t xdr_a_put_usrconf_new_i(XDR* x, a_put_usrconf_new_i* r);
bool_t xdr_a_get_usrconf_llb_i(XDR* x, a_get_usrconf_llb_i* r);
bool_t xdr_a_get_usrconf_llb_o(XDR* x, a_get_usrconf_llb_o* r);

#endif
