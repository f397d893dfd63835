// Document, journal, page and signature records of the user program. A
// document lives in one pot of its owner (0 sent, 1 received, 2 desk) under
// its fax id; pages travel as compressed page bytes, whole or in ranges.
// Fields are in wire order; each routine encodes, decodes and frees as the
// stream says.
#ifndef ZT_COMMON_XDR_DOCUMENT_RECORDS_H
#define ZT_COMMON_XDR_DOCUMENT_RECORDS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/user_records.h"

// Pots of a document.
enum : short {
  // These numbers travel in the pot field of the requests, so both ends depend on them and they
  // cannot be renumbered on one side.
  A_POT_SENT = 0,
  A_POT_RECEIVED = 1,
  A_POT_DESK = 2,
};

// Kind bits in the status of a received document and of a send job; none of
// them set means a fax.
enum : int32_t {
  // Each kind is a single bit to be tested with &, since the status can carry other bits: a status
  // of 0x101 & A_DOC_VOICE gives 0x100, so it is a voice document, while comparing with == would
  // miss it.
  A_DOC_TELEX = 0x80,
  A_DOC_VOICE = 0x100,
  A_DOC_VIDEO = 0x200,
  A_DOC_SMS = 0x400,
};

// Kind bits in the page information of a_get_inf_o.
enum : int32_t {
  // The same kinds as in the document status but on other bits, so the two sets cannot be
  // exchanged: telex is 0x40 here and 0x80 there. A_PAGE_VIDEO is 32768, already above the largest
  // 16-bit signed value of 32767, so these flags need the 32-bit entries of info.
  A_PAGE_TELEX = 0x40,
  A_PAGE_VOICE = 0x4000,
  A_PAGE_VIDEO = 0x8000,
  A_PAGE_SMS = 0x10000,
};

// Net types of a send job.
enum : short {
  // Plain numbers and not bits, so they are compared with ==. Testing with & would go wrong:
  // A_NET_VIDEO is 5, which contains the bits of both A_NET_FAX and A_NET_VOICE.
  A_NET_FAX = 1,
  A_NET_TELEX = 2,
  A_NET_VOICE = 4,
  A_NET_VIDEO = 5,
  A_NET_SMS = 6,
};

// Error status of a delivered send job.
enum : short { A_SEND_DELIVERED = 5 };

// Page bytes without bound.
struct page_dat {
  // The length counts the bytes behind the pointer; they are binary data and need no NUL. Copying
  // this struct copies the pointer only, so both copies then refer to one buffer, and just one of
  // them may release it.
  u_int page_dat_len;
  char* page_dat_val;
};

// A text line of a log or of an external telebook query: at most 100
// characters and their NUL.
typedef char a_line101[101];

// The link comes first, as NextFirstList expects. Both a_get_logl_o and a_proc39_o use this node.
struct a_line_node {
  a_line_node* next;
  a_line101 line;
};

// ---------------------------------------------------------------- journals

struct a_e_rec {  // received document
  int32_t faxid;
  a_userid user;
  int32_t status;
  short short1;
  short pages;
  a_str31 comment;
  a_zeitstring_o ident;  // the sender's station identification
  int32_t received;      // seconds since 1970
  short short2;
  a_userid extension;    // line the document arrived through
  a_str31 sender;
};

// The extended received document: the extension widened to 20 characters.
struct a_e_rec_v1 {
  int32_t faxid;
  a_userid user;
  int32_t status;
  short short1;
  short pages;
  a_str31 comment;
  a_zeitstring_o ident;
  int32_t received;
  short short2;
  // The only field whose type differs from a_e_rec. Because it is wider, sender lies at another
  // offset, so a pointer to one struct must not be treated as a pointer to the other; convert
  // field by field.
  a_zeitstring_o extension;
  a_str31 sender;
};

// Has no status field, so the A_DOC_* bits of the received and sent records have no place here.
struct a_p_rec {  // desk document
  int32_t faxid;
  a_userid user;
  bool_t flag;
  int32_t time;
  short short1;
  a_str31 comment;
  int32_t value1;
};

struct a_s_rec {  // sent document, the send job
  int32_t faxid;
  a_userid user;
  short priority;
  int32_t status;
  short pages;
  a_str31 comment;
  int32_t value1;
  int32_t send_time;      // seconds since 1970, earliest time to send
  bool_t night_tariff;
  int32_t delivery_time;  // seconds since 1970
  short short1;
  short short2;
  int32_t value2;
  // Meant for a job that is finished; status above is a separate 32-bit field that holds the
  // A_DOC_* bits.
  short error_status;     // A_SEND_DELIVERED or a failure class
  short max_repeats;
  short repeats_done;
  a_zeitstring_o tsi;     // recipient identification
  a_str31 number;         // the number dialled
  short net_type;         // A_NET_*
  int32_t resolution;     // 0 as is, 1 fine, 2 normal
};

// The extended send record: the send job and what newer servers add.
struct a_s_rec_v1 {
  // Kept as the first member so that the extended record begins with the plain one, in memory as
  // on the wire.
  a_s_rec job;
  int32_t value3;
  bool_t flag1;
  a_userid id1;
  int32_t value4;
  a_userid id2;
  a_str81 text1;
  a_userid id3;
  a_str81 text2;
  a_str36 host1;
  a_userid id4;
  a_userid id5;
  a_str36 host2;
  a_userid id6;
};

// Journal lists: value-first nodes, the record before the next pointer.
struct a_e_node {
  // The order of record and link matters to the list helper. The versioned nodes further down have
  // it the other way round, so the two families need different helpers.
  a_e_rec rec;
  a_e_node* next;
};
struct a_p_node {
  a_p_rec rec;
  a_p_node* next;
};
struct a_s_node {
  a_s_rec rec;
  a_s_node* next;
};

// count stands beside the list and is not derived from it; an empty list is a null pointer with a
// count of 0.
struct a_get_e_o {
  int32_t count;
  a_e_node* list;
};
struct a_get_p_o {
  int32_t count;
  a_p_node* list;
};
struct a_get_s_o {
  int32_t count;
  a_s_node* list;
};

// Versioned received document: version 1 only.
struct a_e_rec_new {
  int32_t version;
  union {
    a_e_rec_v1 v1;
  } u;
};

// Versioned send record: version 0 the send job, version 1 the extended one.
struct a_s_rec_new {
  // Selects the arm of the union and has to be set before encoding. After decoding, read only the
  // arm it names: with version 0 the fields of v1 beyond job hold nothing from the wire.
  int32_t version;
  union {
    a_s_rec v0;
    a_s_rec_v1 v1;
  } u;
};

// Link first, unlike a_e_node, and the record brings its own version, so each node is checked
// against the accepted versions separately.
struct a_e_rec_new_node {
  a_e_rec_new_node* next;
  a_e_rec_new rec;
};
struct a_s_rec_new_node {
  a_s_rec_new_node* next;
  a_s_rec_new rec;
};

struct a_get_e_rec_new_ll_o {
  short status;
  int32_t count;
  a_e_rec_new_node* list;
};

// The record is part of the reply whatever the status is, so rec needs version 1 even when the
// status reports a failure.
struct a_get_edoc_new_o {
  short status;
  a_e_rec_new rec;
};

struct a_get_sdoc_new_o {
  short status;
  a_s_rec_new rec;
};

struct a_get_s_rec_new_ll_o {
  short status;
  int32_t count;
  a_s_rec_new_node* list;
};

// Journal requests.
struct a_get_e_i {
  int32_t login;
  short selection;
};
// Typedefs and not new types: the compiler accepts any of the three names for the others, so it
// will not notice a request handed to the wrong call.
typedef a_get_e_i a_get_p_i;
typedef a_get_e_i a_get_s_i;

struct a_get_eb_i {
  int32_t login;
  short selection;
  int32_t start_faxid;
  int32_t count;  // negative: backwards
};
typedef a_get_eb_i a_get_pb_i;
typedef a_get_eb_i a_get_sb_i;

struct a_get_edoc_i {
  a_userid user;
  int32_t faxid;
};
typedef a_get_edoc_i a_get_pdoc_i;
typedef a_get_edoc_i a_get_sdoc_i;

// A zeroed struct has version 0, which is not accepted here, so the version has to be set to 1
// explicitly.
struct a_get_sdoc_new_i {  // version 1 only
  int32_t version;
  union {
    a_get_edoc_i v1;
  } u;
};

struct a_get_s_rec_new_ll_i_v1 {
  int32_t value1;
  short short1;
  a_userid id;
  a_str81 text;
  int32_t value2;
  int32_t value3;
};
struct a_get_s_rec_new_ll_i {  // version 1 only
  int32_t version;
  union {
    a_get_s_rec_new_ll_i_v1 v1;
  } u;
};

struct a_proc136_i_v0 {
  int32_t value;
  a_userid id;
};
// Version 0 is the accepted one, the reverse of the two requests above, so a version of 1 is
// refused here.
struct a_proc136_i {  // version 0 only
  int32_t version;
  union {
    a_proc136_i_v0 v0;
  } u;
};

// ------------------------------------------------------ document operations

struct a_cp_dok_i {
  // One pot covers the request; the target is given by its fax id alone.
  a_userid user;
  short pot;
  int32_t from_faxid;
  int32_t to_faxid;
};

struct a_del_dok_i {
  a_userid user;
  short pot;
  int32_t faxid;
  bool_t flag;
};

struct a_put_comment_i {
  a_userid user;
  short pot;
  int32_t faxid;
  a_str31 comment;
};

struct a_put_public_i {
  a_userid user;
  int32_t faxid;
  bool_t is_public;
};

struct a_put_log_i {
  a_userid user;
  short pot;
  int32_t faxid;
  // Laid out like page_dat, a length and a pointer, but written as two members, so the record is
  // passed to ByteArray directly and not through xdr_page_dat.
  u_int log_len;
  char* log_val;
};

struct a_get_logl_i {
  a_userid user;
  short pot;
  int32_t faxid;
  int32_t start;
  int32_t value1;
  a_str31 text;
};

struct a_get_logl_o {
  bool_t flag;
  int32_t count;
  a_line_node* list;
};

struct a_get_inf_i {
  a_userid user;
  short pot;
  int32_t faxid;
};

enum { A_INF_PAGES = 1000 };

// The array is part of the struct and takes 1000 * 4 = 4000 bytes whatever pages says. Read only
// the first pages entries, and no more than A_INF_PAGES of them.
struct a_get_inf_o {
  int32_t pages;
  int32_t info[A_INF_PAGES];  // A_PAGE_* bits, one entry per page
};

struct a_put_bif_i {
  a_userid user;
  short pot;
  int32_t faxid;
  bool_t bif;
};

struct a_bif_i {
  a_userid user;
  short pot;
};

struct a_bif_new_i_v0 {
  a_userid user;
  short short1;
  short short2;
};
struct a_bif_new_i {  // version 0 only
  int32_t version;
  union {
    a_bif_new_i_v0 v0;
  } u;
};

struct a_bif_new_o_v0 {
  int32_t value;
  bool_t flag;
};
struct a_bif_new_o {  // version 0 only
  int32_t version;
  union {
    a_bif_new_o_v0 v0;
  } u;
};

// Shares its struct with a_put_bif_i, yet the call has a reply of its own, a_exc_bif_o.
typedef a_put_bif_i a_exc_bif_i;

struct a_exc_bif_o {
  bool_t before;
  bool_t ok;
};

struct a_exc_status_i {
  a_userid user;
  short pot;
  int32_t faxid;
  short status;
  bool_t flag;
};

struct a_exc_status_o {
  // Has the type of status in the request, as before in a_exc_bif_o has the type of bif.
  short before;
  bool_t ok;
};

struct a_print_dok_i {
  a_userid user;
  short pot;
  int32_t faxid;
  short first_page;
  short last_page;
  a_userid printer;
  short copies;
};

struct a_forward_i {
  a_userid user;
  short pot;
  int32_t faxid;
  a_str36 to_host;
  a_userid to_user;
  a_userid to_group;
  // Separate from pot above, which belongs to the document being forwarded; both take the A_POT_*
  // values.
  short to_pot;
};

// The job holds a user and a fax id of its own besides the two given here, and both pairs are
// sent.
struct a_sende_i {
  a_userid user;
  int32_t faxid;
  a_s_rec job;
};

struct a_send_new_i_v0 {
  a_userid user;
  int32_t faxid;
  a_s_rec job;
  a_str81 text;
  a_str31 name;
  a_zeitstring_o text2;
  a_zeitstring_o text3;
};
// Repeats the version 0 struct with a larger job. The strings after it therefore sit at other
// offsets, so u.v0.text and u.v1.text are different memory and the version must be checked first.
struct a_send_new_i_v1 {
  a_userid user;
  int32_t faxid;
  a_s_rec_v1 job;
  a_str81 text;
  a_str31 name;
  a_zeitstring_o text2;
  a_zeitstring_o text3;
};
struct a_send_new_i {  // versions 0 and 1
  int32_t version;
  union {
    a_send_new_i_v0 v0;
    a_send_new_i_v1 v1;
  } u;
};

struct a_send_new_o_v0 {
  int32_t value;
  short status;  // 0 success
};
struct a_send_new_o {  // version 0 only
  int32_t version;
  union {
    a_send_new_o_v0 v0;
  } u;
};

struct a_cancel_s_i {
  a_userid user;
  int32_t faxid;
};
typedef a_cancel_s_i a_restart_s_i;

// A subset of a_s_rec with the fax id in front. There are no flags saying which fields to change,
// so every field is sent with each request.
struct a_cha_s_rec_i {
  int32_t faxid;
  a_userid user;
  short priority;
  a_str31 comment;
  int32_t send_time;
  bool_t night_tariff;
  short repeats;
  int32_t resolution;
};

struct a_cha_s_rec_new_i_v1 {
  a_cha_s_rec_i change;
  int32_t value;
};
struct a_cha_s_rec_new_i {  // version 1 only
  int32_t version;
  union {
    a_cha_s_rec_new_i_v1 v1;
  } u;
};

struct a_put_scan_i {
  a_userid user;
  a_userid scanner;
  int32_t features;
  a_str31 comment;
};

// Counts the bytes of the note; the length is sent separately, so no room for a NUL is included.
enum { A_NOTE_MAX = 80 };

// A decoded note is exactly note_len bytes long with no NUL added, so it must be handled by length
// and not as a C string. An empty note leaves note_val as it was before decoding.
struct a_put_note_i {  // at most A_NOTE_MAX bytes
  u_int note_len;
  char* note_val;
};

// ------------------------------------------------------ pages and signatures

struct a_get_page_i {
  a_userid user;
  short pot;
  int32_t faxid;
  short page;
  short code;
};

// Requests that write, insert or delete a page carry no pot, while those that fetch or copy one
// do.
struct a_put_page_i {
  a_userid user;
  int32_t faxid;
  short page;
  short code;
  page_dat data;
};

struct a_get_pageb_i {
  a_userid user;
  short pot;
  int32_t faxid;
  short page;
  short code;
  int32_t offset;
  int32_t length;
};

struct a_get_pageb_o {
  bool_t flag;
  // Can differ from data.page_dat_len, which counts only the bytes in this reply.
  int32_t size;  // of the whole page
  page_dat data;
};

struct a_put_pageb_i {
  a_userid user;
  int32_t faxid;
  short page;
  short code;
  int32_t offset;
  int32_t length;  // of this range
  page_dat data;
};

struct a_ins_page_i {
  a_userid user;
  int32_t faxid;
  short page;
};
typedef a_ins_page_i a_del_page_i;

struct a_cp_page_i {
  a_userid user;
  short pot;
  int32_t faxid;
  short page;
  int32_t to_faxid;
  short to_page;
};

struct a_put_sig_i {
  a_userid user;
  page_dat data;
};

// Names no document: a signature is found by its user alone, and offset and length select a part
// of it.
struct a_get_sigb_i {
  a_userid user;
  int32_t offset;
  int32_t length;
};

struct a_get_sigb_o {
  bool_t flag;
  int32_t size;
  page_dat data;
};

struct a_put_sigb_i {
  a_userid user;
  int32_t offset;
  int32_t length;
  page_dat data;
};

struct a_proc21_i {
  a_userid user;
  short pot;
  int32_t faxid;
};

struct a_proc58_i {
  a_userid user;
  short pot;
  int32_t faxid;
  int32_t value1;
  int32_t value2;
};

struct a_proc58_o {
  bool_t flag;
  int32_t size;
  page_dat data;
};

// Uses the same line nodes as the log reply, but with two integers in front in place of a flag and
// a count.
struct a_proc39_o {
  int32_t value1;
  int32_t value2;
  a_line_node* list;
};

struct a_proc1009_i_v0 {
  short short1;
  int32_t value1;
  short short2;
  int32_t value2;
  a_userid user;
};
struct a_proc1009_i {  // version 0 only
  int32_t version;
  union {
    a_proc1009_i_v0 v0;
  } u;
};

struct a_proc1009_entry_v0 {
  a_s_rec job;
  a_str36 host;
  a_str31 text1;
  a_str81 text2;
  a_zeitstring_o text3;
  a_str31 text4;
};
// The version belongs to the entry, so a single reply may mix full jobs with plain strings. The
// union is as large as version 0, even when only a string is held.
struct a_proc1009_entry {  // versions 0 and 1
  int32_t version;
  union {
    a_proc1009_entry_v0 v0;
    a_str81 v1;
  } u;
};
struct a_proc1009_node {
  a_proc1009_node* next;
  a_proc1009_entry entry;
};
// The list precedes count and status here, and the wire follows that order, so moving members to
// match the other replies would not change what is sent unless the routine changed with them.
struct a_proc1009_o {
  a_proc1009_node* list;
  int32_t count;
  short status;
};

// Each routine takes the stream and a pointer to its record and returns FALSE at the first
// failure. A record that was only partly decoded can already own buffers or list nodes, so it
// still has to be released with a stream in XDR_FREE mode.
bool_t xdr_page_dat(XDR* x, page_dat* r);
bool_t xdr_a_line101(XDR* x, char* line);
bool_t xdr_a_e_rec(XDR* x, a_e_rec* r);
bool_t xdr_a_e_rec_v1(XDR* x, a_e_rec_v1* r);
bool_t xdr_a_p_rec(XDR* x, a_p_rec* r);
bool_t xdr_a_s_rec(XDR* x, a_s_rec* r);
bool_t xdr_a_s_rec_v1(XDR* x, a_s_rec_v1* r);
bool_t xdr_a_get_e_o(XDR* x, a_get_e_o* r);
bool_t xdr_a_get_p_o(XDR* x, a_get_p_o* r);
bool_t xdr_a_get_s_o(XDR* x, a_get_s_o* r);
bool_t xdr_a_e_rec_new(XDR* x, a_e_rec_new* r);
bool_t xdr_a_s_rec_new(XDR* x, a_s_rec_new* r);
bool_t xdr_a_get_e_rec_new_ll_o(XDR* x, a_get_e_rec_new_ll_o* r);
bool_t xdr_a_get_edoc_new_o(XDR* x, a_get_edoc_new_o* r);
bool_t xdr_a_get_sdoc_new_o(XDR* x, a_get_sdoc_new_o* r);
bool_t xdr_a_get_s_rec_new_ll_o(XDR* x, a_get_s_rec_new_ll_o* r);
bool_t xdr_a_get_e_i(XDR* x, a_get_e_i* r);
bool_t xdr_a_get_p_i(XDR* x, a_get_p_i* r);
bool_t xdr_a_get_s_i(XDR* x, a_get_s_i* r);
bool_t xdr_a_get_eb_i(XDR* x, a_get_eb_i* r);
bool_t xdr_a_get_pb_i(XDR* x, a_get_pb_i* r);
bool_t xdr_a_get_sb_i(XDR* x, a_get_sb_i* r);
bool_t xdr_a_get_edoc_i(XDR* x, a_get_edoc_i* r);
bool_t xdr_a_get_pdoc_i(XDR* x, a_get_pdoc_i* r);
bool_t xdr_a_get_sdoc_i(XDR* x, a_get_sdoc_i* r);
bool_t xdr_a_get_sdoc_new_i(XDR* x, a_get_sdoc_new_i* r);
bool_t xdr_a_get_s_rec_new_ll_i(XDR* x, a_get_s_rec_new_ll_i* r);
bool_t xdr_a_proc136_i(XDR* x, a_proc136_i* r);
bool_t xdr_a_cp_dok_i(XDR* x, a_cp_dok_i* r);
bool_t xdr_a_del_dok_i(XDR* x, a_del_dok_i* r);
bool_t xdr_a_put_comment_i(XDR* x, a_put_comment_i* r);
bool_t xdr_a_put_public_i(XDR* x, a_put_public_i* r);
bool_t xdr_a_put_log_i(XDR* x, a_put_log_i* r);
bool_t xdr_a_get_logl_i(XDR* x, a_get_logl_i* r);
bool_t xdr_a_get_logl_o(XDR* x, a_get_logl_o* r);
bool_t xdr_a_get_inf_i(XDR* x, a_get_inf_i* r);
bool_t xdr_a_get_inf_o(XDR* x, a_get_inf_o* r);
bool_t xdr_a_put_bif_i(XDR* x, a_put_bif_i* r);
bool_t xdr_a_bif_i(XDR* x, a_bif_i* r);
bool_t xdr_a_bif_new_i(XDR* x, a_bif_new_i* r);
bool_t xdr_a_bif_new_o(XDR* x, a_bif_new_o* r);
bool_t xdr_a_exc_bif_i(XDR* x, a_exc_bif_i* r);
bool_t xdr_a_exc_bif_o(XDR* x, a_exc_bif_o* r);
bool_t xdr_a_exc_status_i(XDR* x, a_exc_status_i* r);
bool_t xdr_a_exc_status_o(XDR* x, a_exc_status_o* r);
bool_t xdr_a_print_dok_i(XDR* x, a_print_dok_i* r);
bool_t xdr_a_forward_i(XDR* x, a_forward_i* r);
bool_t xdr_a_sende_i(XDR* x, a_sende_i* r);
bool_t xdr_a_send_new_i(XDR* x, a_send_new_i* r);
bool_t xdr_a_send_new_o(XDR* x, a_send_new_o* r);
bool_t xdr_a_cancel_s_i(XDR* x, a_cancel_s_i* r);
bool_t xdr_a_restart_s_i(XDR* x, a_restart_s_i* r);
bool_t xdr_a_cha_s_rec_i(XDR* x, a_cha_s_rec_i* r);
bool_t xdr_a_cha_s_rec_new_i(XDR* x, a_cha_s_rec_new_i* r);
bool_t xdr_a_put_scan_i(XDR* x, a_put_scan_i* r);
bool_t xdr_a_put_note_i(XDR* x, a_put_note_i* r);
bool_t xdr_a_get_page_i(XDR* x, a_get_page_i* r);
bool_t xdr_a_put_page_i(XDR* x, a_put_page_i* r);
bool_t xdr_a_get_pageb_i(XDR* x, a_get_pageb_i* r);
bool_t xdr_a_get_pageb_o(XDR* x, a_get_pageb_o* r);
bool_t xdr_a_put_pageb_i(XDR* x, a_put_pageb_i* r);
bool_t xdr_a_ins_page_i(XDR* x, a_ins_page_i* r);
bool_t xdr_a_del_page_i(XDR* x, a_del_page_i* r);
bool_t xdr_a_cp_page_i(XDR* x, a_cp_page_i* r);
bool_t xdr_a_put_sig_i(XDR* x, a_put_sig_i* r);
bool_t xdr_a_get_sigb_i(XDR* x, a_get_sigb_i* r);
bool_t xdr_a_get_sigb_o(XDR* x, a_get_sigb_o* r);
bool_t xdr_a_put_sigb_i(XDR* x, a_put_sigb_i* r);
bool_t xdr_a_proc21_i(XDR* x, a_proc21_i* r);
bool_t xdr_a_proc58_i(XDR* x, a_proc58_i* r);
bool_t xdr_a_proc58_o(XDR* x, a_proc58_o* r);
bool_t xdr_a_proc39_o(XDR* x, a_proc39_o* r);
bool_t xdr_a_proc1009_i(XDR* x, a_proc1009_i* r);
bool_t xdr_a_proc1009_entry(XDR* x, a_proc1009_entry* r);
bool_t xdr_a_proc1009_o(XDR* x, a_proc1009_o* r);

#endif
