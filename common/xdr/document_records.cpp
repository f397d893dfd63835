/*
 * Translates the document, journal, page and signature records between memory and the RPC wire
 * with XDR. A plain record is a chain of && over its fields, so the order of the calls is the wire
 * format, and the first call that fails ends the chain with FALSE. Versioned records go through
 * Versioned with a table that pairs each accepted version with the routine for its union arm. List
 * replies pass a node routine to ValueFirstList or NextFirstList. Reordering a chain, or changing
 * which list helper a reply uses, breaks agreement with the peer even though the code still
 * compiles.
 */
#include "common/xdr/document_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::ByteArray;
using ztxdr::FixedArray;
using ztxdr::FixedString;
using ztxdr::NextFirstList;
using ztxdr::Proc;
using ztxdr::ValueFirstList;
using ztxdr::Versioned;

namespace {

// Node routines translate the payload alone and leave next to the list helper that calls them. The
// line is an array and decays to the char pointer that xdr_a_line101 takes, so it is passed
// without the & used for the record nodes.
bool_t xdr_a_line_node(XDR* x, a_line_node* n) { return xdr_a_line101(x, n->line); }

// The three journal nodes keep the record ahead of next and are passed only to ValueFirstList;
// giving one to NextFirstList would not match that layout.
bool_t xdr_a_e_node(XDR* x, a_e_node* n) { return xdr_a_e_rec(x, &n->rec); }
bool_t xdr_a_p_node(XDR* x, a_p_node* n) { return xdr_a_p_rec(x, &n->rec); }
bool_t xdr_a_s_node(XDR* x, a_s_node* n) { return xdr_a_s_rec(x, &n->rec); }
bool_t xdr_a_e_rec_new_node(XDR* x, a_e_rec_new_node* n) { return xdr_a_e_rec_new(x, &n->rec); }
// The version is part of each node's payload, not of the list, so one list may hold a version 0
// send job next to a version 1 record.
bool_t xdr_a_s_rec_new_node(XDR* x, a_s_rec_new_node* n) { return xdr_a_s_rec_new(x, &n->rec); }
bool_t xdr_a_proc1009_node(XDR* x, a_proc1009_node* n) { return xdr_a_proc1009_entry(x, &n->entry); }

// Adapts a bare string to the shape a version table needs, a routine taking the stream and a
// pointer to the arm. The pointer is to the whole a_str81, so *s hands FixedString the string type
// itself and not a plain char pointer.
bool_t xdr_a_str81_arm(XDR* x, a_str81* s) { return FixedString(x, *s); }

// Here the id sits in the middle of the record, after value1 and short1, where most requests of
// this file begin with the user.
bool_t xdr_a_get_s_rec_new_ll_i_v1(XDR* x, a_get_s_rec_new_ll_i_v1* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_short(x, &r->short1) &&
         FixedString(x, r->id) &&
         FixedString(x, r->text) &&
         xdr_int32_t(x, &r->value2) &&
         xdr_int32_t(x, &r->value3);
}

bool_t xdr_a_proc136_i_v0(XDR* x, a_proc136_i_v0* r) {
  return xdr_int32_t(x, &r->value) &&
         FixedString(x, r->id);
}

bool_t xdr_a_bif_new_i_v0(XDR* x, a_bif_new_i_v0* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->short1) &&
         xdr_short(x, &r->short2);
}

bool_t xdr_a_bif_new_o_v0(XDR* x, a_bif_new_o_v0* r) {
  return xdr_int32_t(x, &r->value) &&
         xdr_bool(x, &r->flag);
}

// Sends the same first three fields as xdr_a_sende_i, then four strings that the unversioned
// request does not have.
bool_t xdr_a_send_new_i_v0(XDR* x, a_send_new_i_v0* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_a_s_rec(x, &r->job) &&
         FixedString(x, r->text) &&
         FixedString(x, r->name) &&
         FixedString(x, r->text2) &&
         FixedString(x, r->text3);
}

// Differs from version 0 only in the job, which is the extended record. Its 13 extra fields fall
// between the plain job and text, so the four strings after it move, and the version 0 routine
// cannot read the start of this one and stop.
bool_t xdr_a_send_new_i_v1(XDR* x, a_send_new_i_v1* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_a_s_rec_v1(x, &r->job) &&
         FixedString(x, r->text) &&
         FixedString(x, r->name) &&
         FixedString(x, r->text2) &&
         FixedString(x, r->text3);
}

bool_t xdr_a_send_new_o_v0(XDR* x, a_send_new_o_v0* r) {
  return xdr_int32_t(x, &r->value) &&
         xdr_short(x, &r->status);
}

// Wraps the unversioned change request whole and appends one integer, so a field added to
// xdr_a_cha_s_rec_i also changes this version's wire format.
bool_t xdr_a_cha_s_rec_new_i_v1(XDR* x, a_cha_s_rec_new_i_v1* r) {
  return xdr_a_cha_s_rec_i(x, &r->change) &&
         xdr_int32_t(x, &r->value);
}

// The user comes last here, after the four numbers.
bool_t xdr_a_proc1009_i_v0(XDR* x, a_proc1009_i_v0* r) {
  return xdr_short(x, &r->short1) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_short(x, &r->short2) &&
         xdr_int32_t(x, &r->value2) &&
         FixedString(x, r->user);
}

bool_t xdr_a_proc1009_entry_v0(XDR* x, a_proc1009_entry_v0* r) {
  return xdr_a_s_rec(x, &r->job) &&
         FixedString(x, r->host) &&
         FixedString(x, r->text1) &&
         FixedString(x, r->text2) &&
         FixedString(x, r->text3) &&
         FixedString(x, r->text4);
}

// Accepted versions of each versioned record.
const xdr_discrim kErecNewVersions[] = {
    {1, Proc(xdr_a_e_rec_v1)},
    {__dontcare__, nullptr},
};
// The entry with the null routine ends the table, as in the arrays xdr_union reads, so a new
// version has to go above it. An added version also needs an arm in the record's union that
// matches its routine. The routines named here are defined further down and are known through the
// header's declarations.
const xdr_discrim kSrecNewVersions[] = {
    {0, Proc(xdr_a_s_rec)},
    {1, Proc(xdr_a_s_rec_v1)},
    {__dontcare__, nullptr},
};
// The version 1 arm is the plain a_get_edoc_i, so the table reuses that record's public routine
// instead of a private one.
const xdr_discrim kGetSdocNewVersions[] = {
    {1, Proc(xdr_a_get_edoc_i)},
    {__dontcare__, nullptr},
};
const xdr_discrim kGetSrecNewLlVersions[] = {
    {1, Proc(xdr_a_get_s_rec_new_ll_i_v1)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc136Versions[] = {
    {0, Proc(xdr_a_proc136_i_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kBifNewInVersions[] = {
    {0, Proc(xdr_a_bif_new_i_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kBifNewOutVersions[] = {
    {0, Proc(xdr_a_bif_new_o_v0)},
    {__dontcare__, nullptr},
};
// Requests may come in two versions, but kSendNewOutVersions lists only version 0, so a version 1
// request is still answered with a version 0 reply.
const xdr_discrim kSendNewInVersions[] = {
    {0, Proc(xdr_a_send_new_i_v0)},
    {1, Proc(xdr_a_send_new_i_v1)},
    {__dontcare__, nullptr},
};
const xdr_discrim kSendNewOutVersions[] = {
    {0, Proc(xdr_a_send_new_o_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kChaSrecNewVersions[] = {
    {1, Proc(xdr_a_cha_s_rec_new_i_v1)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc1009InVersions[] = {
    {0, Proc(xdr_a_proc1009_i_v0)},
    {__dontcare__, nullptr},
};
// The two versions are unrelated in content: version 0 is a job with five strings, version 1 a
// single string. Code that reads an entry must look at its version before touching the union.
const xdr_discrim kProc1009EntryVersions[] = {
    {0, Proc(xdr_a_proc1009_entry_v0)},
    {1, Proc(xdr_a_str81_arm)},
    {__dontcare__, nullptr},
};

}  // namespace

// The pointer goes before the length, the reverse of their order in the struct. No upper bound is
// passed, in contrast to xdr_a_put_note_i.
bool_t xdr_page_dat(XDR* x, page_dat* r) { return ByteArray(x, &r->page_dat_val, &r->page_dat_len); }

// The size comes from the typedef because line is a char pointer here, and sizeof(line) would give
// the size of the pointer. xdr_opaque writes no length and pads to a multiple of four, so a line
// takes 101 + 3 = 104 bytes on the wire however short its text is.
bool_t xdr_a_line101(XDR* x, char* line) { return xdr_opaque(x, line, sizeof(a_line101)); }

// ---------------------------------------------------------------- journals

bool_t xdr_a_e_rec(XDR* x, a_e_rec* r) {
  return xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->user) &&
         xdr_int32_t(x, &r->status) &&
         xdr_short(x, &r->short1) &&
         xdr_short(x, &r->pages) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->ident) &&
         xdr_int32_t(x, &r->received) &&
         xdr_short(x, &r->short2) &&
         FixedString(x, r->extension) &&
         FixedString(x, r->sender);
}

bool_t xdr_a_e_rec_v1(XDR* x, a_e_rec_v1* r) {
  // The same sequence of calls as xdr_a_e_rec. The one difference is the type of extension, which
  // FixedString picks up from the argument, so a change to one routine usually belongs in the
  // other too.
  return xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->user) &&
         xdr_int32_t(x, &r->status) &&
         xdr_short(x, &r->short1) &&
         xdr_short(x, &r->pages) &&
         FixedString(x, r->comment) &&
         FixedString(x, r->ident) &&
         xdr_int32_t(x, &r->received) &&
         xdr_short(x, &r->short2) &&
         FixedString(x, r->extension) &&
         FixedString(x, r->sender);
}

bool_t xdr_a_p_rec(XDR* x, a_p_rec* r) {
  return xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->user) &&
         xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->time) &&
         xdr_short(x, &r->short1) &&
         FixedString(x, r->comment) &&
         xdr_int32_t(x, &r->value1);
}

bool_t xdr_a_s_rec(XDR* x, a_s_rec* r) {
  // Fixes 20 fields that are also embedded in the extended record, the send requests and the
  // version 0 entries of a_proc1009_entry. Adding, dropping or moving a field here alters all of
  // those messages at once.
  return xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->user) &&
         xdr_short(x, &r->priority) &&
         xdr_int32_t(x, &r->status) &&
         xdr_short(x, &r->pages) &&
         FixedString(x, r->comment) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->send_time) &&
         xdr_bool(x, &r->night_tariff) &&
         xdr_int32_t(x, &r->delivery_time) &&
         xdr_short(x, &r->short1) &&
         xdr_short(x, &r->short2) &&
         xdr_int32_t(x, &r->value2) &&
         xdr_short(x, &r->error_status) &&
         xdr_short(x, &r->max_repeats) &&
         xdr_short(x, &r->repeats_done) &&
         FixedString(x, r->tsi) &&
         FixedString(x, r->number) &&
         xdr_short(x, &r->net_type) &&
         xdr_int32_t(x, &r->resolution);
}

bool_t xdr_a_s_rec_v1(XDR* x, a_s_rec_v1* r) {
  // Starts with the complete version 0 job and appends 13 fields, so the shared part has the same
  // layout on the wire in both versions.
  return xdr_a_s_rec(x, &r->job) &&
         xdr_int32_t(x, &r->value3) &&
         xdr_bool(x, &r->flag1) &&
         FixedString(x, r->id1) &&
         xdr_int32_t(x, &r->value4) &&
         FixedString(x, r->id2) &&
         FixedString(x, r->text1) &&
         FixedString(x, r->id3) &&
         FixedString(x, r->text2) &&
         FixedString(x, r->host1) &&
         FixedString(x, r->id4) &&
         FixedString(x, r->id5) &&
         FixedString(x, r->host2) &&
         FixedString(x, r->id6);
}

bool_t xdr_a_get_e_o(XDR* x, a_get_e_o* r) {
  // The count is sent as a field of its own and is not passed to the list helper, so it does not
  // limit how many nodes are read or written. Whoever fills the reply keeps count and list in
  // step.
  return xdr_int32_t(x, &r->count) &&
         ValueFirstList(x, &r->list, xdr_a_e_node);
}

bool_t xdr_a_get_p_o(XDR* x, a_get_p_o* r) {
  return xdr_int32_t(x, &r->count) &&
         ValueFirstList(x, &r->list, xdr_a_p_node);
}

bool_t xdr_a_get_s_o(XDR* x, a_get_s_o* r) {
  return xdr_int32_t(x, &r->count) &&
         ValueFirstList(x, &r->list, xdr_a_s_node);
}

bool_t xdr_a_e_rec_new(XDR* x, a_e_rec_new* r) { return Versioned(x, r, kErecNewVersions); }

bool_t xdr_a_s_rec_new(XDR* x, a_s_rec_new* r) { return Versioned(x, r, kSrecNewVersions); }

bool_t xdr_a_get_e_rec_new_ll_o(XDR* x, a_get_e_rec_new_ll_o* r) {
  // Status and count come first, then the list. When freeing, the XDR routines for numbers do
  // nothing and return TRUE, which is what lets the chain reach the list and release its nodes.
  return xdr_short(x, &r->status) &&
         xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_e_rec_new_node);
}

bool_t xdr_a_get_edoc_new_o(XDR* x, a_get_edoc_new_o* r) {
  // The record follows whatever the status says, since nothing here tests it. A reply that reports
  // a failure therefore still needs an accepted version in rec, which for this record means 1; a
  // zeroed rec carries version 0, which kErecNewVersions does not list.
  return xdr_short(x, &r->status) &&
         xdr_a_e_rec_new(x, &r->rec);
}

bool_t xdr_a_get_sdoc_new_o(XDR* x, a_get_sdoc_new_o* r) {
  // As in the received counterpart, the record is sent for every status, but here version 0 is
  // accepted as well, so a zeroed rec has a listed version.
  return xdr_short(x, &r->status) &&
         xdr_a_s_rec_new(x, &r->rec);
}

bool_t xdr_a_get_s_rec_new_ll_o(XDR* x, a_get_s_rec_new_ll_o* r) {
  return xdr_short(x, &r->status) &&
         xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_s_rec_new_node);
}

bool_t xdr_a_get_e_i(XDR* x, a_get_e_i* r) {
  // XDR widens a short to four bytes, so this request takes 4 + 4 = 8 bytes on the wire.
  return xdr_int32_t(x, &r->login) &&
         xdr_short(x, &r->selection);
}
// a_get_p_i and a_get_s_i are typedefs of a_get_e_i, so forwarding needs no cast, and the three
// requests share one wire format that changes together.
bool_t xdr_a_get_p_i(XDR* x, a_get_p_i* r) { return xdr_a_get_e_i(x, r); }
bool_t xdr_a_get_s_i(XDR* x, a_get_s_i* r) { return xdr_a_get_e_i(x, r); }

bool_t xdr_a_get_eb_i(XDR* x, a_get_eb_i* r) {
  // Begins with the two fields of xdr_a_get_e_i and adds two integers, 16 bytes in all.
  return xdr_int32_t(x, &r->login) &&
         xdr_short(x, &r->selection) &&
         xdr_int32_t(x, &r->start_faxid) &&
         xdr_int32_t(x, &r->count);
}
bool_t xdr_a_get_pb_i(XDR* x, a_get_pb_i* r) { return xdr_a_get_eb_i(x, r); }
bool_t xdr_a_get_sb_i(XDR* x, a_get_sb_i* r) { return xdr_a_get_eb_i(x, r); }

bool_t xdr_a_get_edoc_i(XDR* x, a_get_edoc_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid);
}
// The same forwarding works for these two, again because their types are typedefs of one struct.
bool_t xdr_a_get_pdoc_i(XDR* x, a_get_pdoc_i* r) { return xdr_a_get_edoc_i(x, r); }
bool_t xdr_a_get_sdoc_i(XDR* x, a_get_sdoc_i* r) { return xdr_a_get_edoc_i(x, r); }

bool_t xdr_a_get_sdoc_new_i(XDR* x, a_get_sdoc_new_i* r) { return Versioned(x, r, kGetSdocNewVersions); }

bool_t xdr_a_get_s_rec_new_ll_i(XDR* x, a_get_s_rec_new_ll_i* r) {
  return Versioned(x, r, kGetSrecNewLlVersions);
}

bool_t xdr_a_proc136_i(XDR* x, a_proc136_i* r) { return Versioned(x, r, kProc136Versions); }

// ------------------------------------------------------ document operations

bool_t xdr_a_cp_dok_i(XDR* x, a_cp_dok_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->from_faxid) &&
         xdr_int32_t(x, &r->to_faxid);
}

bool_t xdr_a_del_dok_i(XDR* x, a_del_dok_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_put_comment_i(XDR* x, a_put_comment_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->comment);
}

bool_t xdr_a_put_public_i(XDR* x, a_put_public_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_bool(x, &r->is_public);
}

bool_t xdr_a_put_log_i(XDR* x, a_put_log_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         ByteArray(x, &r->log_val, &r->log_len);
}

bool_t xdr_a_get_logl_i(XDR* x, a_get_logl_i* r) {
  // start and value1 come before text, and both travel as signed integers with no range check at
  // this level.
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_int32_t(x, &r->start) &&
         xdr_int32_t(x, &r->value1) &&
         FixedString(x, r->text);
}

bool_t xdr_a_get_logl_o(XDR* x, a_get_logl_o* r) {
  // The lines are fixed blocks of 104 bytes each, so a reply of three lines spends 312 bytes on
  // text alone, besides whatever the links take.
  return xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_line_node);
}

bool_t xdr_a_get_inf_i(XDR* x, a_get_inf_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid);
}

bool_t xdr_a_get_inf_o(XDR* x, a_get_inf_o* r) {
  // FixedArray is given the whole info array and not the page count, so pages tells the reader how
  // many entries matter but does not shorten the array.
  return xdr_int32_t(x, &r->pages) &&
         FixedArray(x, r->info, xdr_int32_t);
}

bool_t xdr_a_put_bif_i(XDR* x, a_put_bif_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_bool(x, &r->bif);
}

bool_t xdr_a_bif_i(XDR* x, a_bif_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot);
}

bool_t xdr_a_bif_new_i(XDR* x, a_bif_new_i* r) { return Versioned(x, r, kBifNewInVersions); }

bool_t xdr_a_bif_new_o(XDR* x, a_bif_new_o* r) { return Versioned(x, r, kBifNewOutVersions); }

bool_t xdr_a_exc_bif_i(XDR* x, a_exc_bif_i* r) { return xdr_a_put_bif_i(x, r); }

bool_t xdr_a_exc_bif_o(XDR* x, a_exc_bif_o* r) {
  // Two booleans of four bytes each, so the reply is 8 bytes long.
  return xdr_bool(x, &r->before) &&
         xdr_bool(x, &r->ok);
}

bool_t xdr_a_exc_status_i(XDR* x, a_exc_status_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->status) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_exc_status_o(XDR* x, a_exc_status_o* r) {
  return xdr_short(x, &r->before) &&
         xdr_bool(x, &r->ok);
}

bool_t xdr_a_print_dok_i(XDR* x, a_print_dok_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->first_page) &&
         xdr_short(x, &r->last_page) &&
         FixedString(x, r->printer) &&
         xdr_short(x, &r->copies);
}

bool_t xdr_a_forward_i(XDR* x, a_forward_i* r) {
  // The target host, user and group lie between the source document and to_pot, so the two pots
  // are far apart on the wire.
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->to_host) &&
         FixedString(x, r->to_user) &&
         FixedString(x, r->to_group) &&
         xdr_short(x, &r->to_pot);
}

bool_t xdr_a_sende_i(XDR* x, a_sende_i* r) {
  // The user and the fax id go out twice, once here and once inside job. Neither copy is derived
  // from the other, so the caller fills in both.
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_a_s_rec(x, &r->job);
}

bool_t xdr_a_send_new_i(XDR* x, a_send_new_i* r) { return Versioned(x, r, kSendNewInVersions); }

bool_t xdr_a_send_new_o(XDR* x, a_send_new_o* r) { return Versioned(x, r, kSendNewOutVersions); }

bool_t xdr_a_cancel_s_i(XDR* x, a_cancel_s_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid);
}
// Restarting needs just what cancelling needs; the two calls are told apart by their procedure,
// not by anything in the record.
bool_t xdr_a_restart_s_i(XDR* x, a_restart_s_i* r) { return xdr_a_cancel_s_i(x, r); }

bool_t xdr_a_cha_s_rec_i(XDR* x, a_cha_s_rec_i* r) {
  // The fax id precedes the user here, as in the journal records, while the other document
  // requests put the user first.
  return xdr_int32_t(x, &r->faxid) &&
         FixedString(x, r->user) &&
         xdr_short(x, &r->priority) &&
         FixedString(x, r->comment) &&
         xdr_int32_t(x, &r->send_time) &&
         xdr_bool(x, &r->night_tariff) &&
         xdr_short(x, &r->repeats) &&
         xdr_int32_t(x, &r->resolution);
}

bool_t xdr_a_cha_s_rec_new_i(XDR* x, a_cha_s_rec_new_i* r) { return Versioned(x, r, kChaSrecNewVersions); }

bool_t xdr_a_put_scan_i(XDR* x, a_put_scan_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->scanner) &&
         xdr_int32_t(x, &r->features) &&
         FixedString(x, r->comment);
}

// xdr_bytes writes a length, the bytes and padding to a multiple of four: a 5-byte note takes 4 +
// 5 + 3 = 12 bytes. When decoding it allocates the buffer if note_val is null and otherwise writes
// into the memory it points to, so the pointer has to be set to null or to a large enough buffer
// beforehand.
bool_t xdr_a_put_note_i(XDR* x, a_put_note_i* r) {
  // Bounded: libtirpc's own routine refuses a longer note before reading it.
  return xdr_bytes(x, &r->note_val, &r->note_len, A_NOTE_MAX);
}

// ------------------------------------------------------ pages and signatures

bool_t xdr_a_get_page_i(XDR* x, a_get_page_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->page) &&
         xdr_short(x, &r->code);
}

bool_t xdr_a_put_page_i(XDR* x, a_put_page_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->page) &&
         xdr_short(x, &r->code) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_get_pageb_i(XDR* x, a_get_pageb_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->page) &&
         xdr_short(x, &r->code) &&
         xdr_int32_t(x, &r->offset) &&
         xdr_int32_t(x, &r->length);
}

bool_t xdr_a_get_pageb_o(XDR* x, a_get_pageb_o* r) {
  // The bytes come last, so flag and size are already decoded if reading the data fails.
  return xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->size) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_put_pageb_i(XDR* x, a_put_pageb_i* r) {
  // length and the byte count inside data are separate fields on the wire, and the sender sets
  // both.
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->page) &&
         xdr_short(x, &r->code) &&
         xdr_int32_t(x, &r->offset) &&
         xdr_int32_t(x, &r->length) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_ins_page_i(XDR* x, a_ins_page_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->page);
}
bool_t xdr_a_del_page_i(XDR* x, a_del_page_i* r) { return xdr_a_ins_page_i(x, r); }

bool_t xdr_a_cp_page_i(XDR* x, a_cp_page_i* r) {
  // Only the source has a pot; the target is given by fax id and page alone.
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_short(x, &r->page) &&
         xdr_int32_t(x, &r->to_faxid) &&
         xdr_short(x, &r->to_page);
}

bool_t xdr_a_put_sig_i(XDR* x, a_put_sig_i* r) {
  return FixedString(x, r->user) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_get_sigb_i(XDR* x, a_get_sigb_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->offset) &&
         xdr_int32_t(x, &r->length);
}

bool_t xdr_a_get_sigb_o(XDR* x, a_get_sigb_o* r) {
  return xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->size) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_put_sigb_i(XDR* x, a_put_sigb_i* r) {
  return FixedString(x, r->user) &&
         xdr_int32_t(x, &r->offset) &&
         xdr_int32_t(x, &r->length) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_proc21_i(XDR* x, a_proc21_i* r) {
  // Same fields as xdr_a_get_inf_i but a struct and routine of its own, so either request can
  // change without the other.
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid);
}

bool_t xdr_a_proc58_i(XDR* x, a_proc58_i* r) {
  return FixedString(x, r->user) &&
         xdr_short(x, &r->pot) &&
         xdr_int32_t(x, &r->faxid) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2);
}

bool_t xdr_a_proc58_o(XDR* x, a_proc58_o* r) {
  // Same layout as the replies of xdr_a_get_pageb_o and xdr_a_get_sigb_o.
  return xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->size) &&
         xdr_page_dat(x, &r->data);
}

bool_t xdr_a_proc39_o(XDR* x, a_proc39_o* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         NextFirstList(x, &r->list, xdr_a_line_node);
}

bool_t xdr_a_proc1009_i(XDR* x, a_proc1009_i* r) { return Versioned(x, r, kProc1009InVersions); }

bool_t xdr_a_proc1009_entry(XDR* x, a_proc1009_entry* r) { return Versioned(x, r, kProc1009EntryVersions); }

// The list comes first here and the status last, the opposite of the other replies with a status.
// A reader learns the status only after the whole list has been decoded, and if the list fails,
// count and status are left as they were.
bool_t xdr_a_proc1009_o(XDR* x, a_proc1009_o* r) {
  return NextFirstList(x, &r->list, xdr_a_proc1009_node) &&
         xdr_int32_t(x, &r->count) &&
         xdr_short(x, &r->status);
}
