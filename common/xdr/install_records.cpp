/*
 * Codes the installation records and the records of numbered procedures to and from an XDR stream.
 * Most lists follow one pattern: a public routine codes a count and calls NextFirstList, which is
 * given a small node helper that in turn calls the public routine of the single record. Versioned
 * records go through a table that maps the version number to a private field routine. Each chain
 * of && stops at the first failure, and its order is the wire order. The helpers use public
 * routines defined further down, which works because the header declares them.
 */
#include "common/xdr/install_records.h"

#include "common/xdr/xdr_conventions.h"

using ztxdr::ByteArray;
using ztxdr::FixedString;
using ztxdr::NextFirstList;
using ztxdr::Proc;
using ztxdr::Versioned;

namespace {

// These node helpers code the payload and leave next alone, since a pointer means nothing to the
// other side; following and building the links is the work of NextFirstList.
bool_t xdr_o_alpha_node(XDR* x, o_alpha_node* n) { return xdr_o_alpha(x, &n->server); }
bool_t xdr_o_theta_node(XDR* x, o_theta_node* n) { return xdr_o_theta(x, &n->server); }
bool_t xdr_o_printer_node(XDR* x, o_printer_node* n) { return xdr_o_printer(x, &n->printer); }
bool_t xdr_o_group_node(XDR* x, o_group_node* n) { return xdr_o_group(x, &n->group); }
bool_t xdr_o_groupl_node(XDR* x, o_groupl_node* n) { return xdr_o_groupl(x, &n->member); }
bool_t xdr_a_group_user_node(XDR* x, a_group_user_node* n) { return xdr_a_group_user(x, &n->user); }
bool_t xdr_o_config_node(XDR* x, o_config_node* n) { return xdr_o_config(x, &n->value); }
// The element is the record that xdr_a_proc29_o codes by itself, so a change to that record also
// changes the list of xdr_a_proc26_o.
bool_t xdr_a_proc29_node(XDR* x, a_proc29_node* n) { return xdr_a_proc29_o(x, &n->rec); }
// The entry is versioned, so a version number precedes each element of the list.
bool_t xdr_a_proc128_node(XDR* x, a_proc128_node* n) { return xdr_a_proc128_entry(x, &n->entry); }
// The node holds a bare text field, so there is no separate record routine to call.
bool_t xdr_a_zeit_node(XDR* x, a_zeit_node* n) { return FixedString(x, n->text); }

bool_t xdr_o_config_ll_i_v0(XDR* x, o_config_ll_i_v0* r) {
  return FixedString(x, r->name) &&
         xdr_short(x, &r->short1) &&
         xdr_short(x, &r->short2) &&
         xdr_bool(x, &r->flag);
}

// Version 0 without short2. The remaining fields keep their order, so version 1 is four bytes
// shorter on the wire, the size XDR gives a short.
bool_t xdr_o_config_ll_i_v1(XDR* x, o_config_ll_i_v1* r) {
  return FixedString(x, r->name) &&
         xdr_short(x, &r->short1) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_proc117_i_v0(XDR* x, a_proc117_i_v0* r) {
  return FixedString(x, r->id) &&
         FixedString(x, r->text);
}

// Both fields are of the text type here, while version 0 starts with the user-id type; the widths
// therefore depend on the version.
bool_t xdr_a_proc117_i_v1(XDR* x, a_proc117_i_v1* r) {
  return FixedString(x, r->text1) &&
         FixedString(x, r->text2);
}

bool_t xdr_a_proc117_o_v0(XDR* x, a_proc117_o_v0* r) {
  return FixedString(x, r->host1) &&
         FixedString(x, r->id1) &&
         FixedString(x, r->id2) &&
         FixedString(x, r->host2) &&
         xdr_int32_t(x, &r->value) &&
         xdr_short(x, &r->short1);
}

// The first four fields match the whole of xdr_a_proc127_i_v0 and the start of version 0 of
// xdr_a_proc128_i; the two texts and the flag are what this record adds.
bool_t xdr_a_proc126_i_v0(XDR* x, a_proc126_i_v0* r) {
  return xdr_short(x, &r->short1) &&
         FixedString(x, r->text) &&
         FixedString(x, r->id) &&
         FixedString(x, r->host) &&
         FixedString(x, r->text1) &&
         FixedString(x, r->text2) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_proc127_i_v0(XDR* x, a_proc127_i_v0* r) {
  return xdr_short(x, &r->short1) &&
         FixedString(x, r->text) &&
         FixedString(x, r->id) &&
         FixedString(x, r->host);
}

bool_t xdr_a_proc128_i_v0(XDR* x, a_proc128_i_v0* r) {
  return xdr_short(x, &r->short1) &&
         FixedString(x, r->text) &&
         FixedString(x, r->id) &&
         FixedString(x, r->host) &&
         xdr_int32_t(x, &r->value);
}

// Has no id or host, unlike version 0, and puts a number ahead of the text.
bool_t xdr_a_proc128_i_v1(XDR* x, a_proc128_i_v1* r) {
  return xdr_short(x, &r->short1) &&
         xdr_int32_t(x, &r->value1) &&
         FixedString(x, r->text) &&
         xdr_int32_t(x, &r->value2);
}

// Same sequence of field sizes as version 1, but the second field is a flag. xdr_bool turns any
// nonzero value into 1 when decoding, so a value1 of 7 read by this routine would arrive as 1.
bool_t xdr_a_proc128_i_v2(XDR* x, a_proc128_i_v2* r) {
  return xdr_short(x, &r->short1) &&
         xdr_bool(x, &r->flag) &&
         FixedString(x, r->text) &&
         xdr_int32_t(x, &r->value);
}

// Field order and types equal those of a_reply_addr_v0 with its key written out.
bool_t xdr_a_proc128_entry_v0(XDR* x, a_proc128_entry_v0* r) {
  return xdr_short(x, &r->short1) &&
         FixedString(x, r->text) &&
         FixedString(x, r->id) &&
         FixedString(x, r->host) &&
         FixedString(x, r->text1) &&
         xdr_bool(x, &r->flag) &&
         xdr_short(x, &r->short2) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2);
}

// Starts with the complete record of xdr_a_proc1004_i, coded in place with no version or length
// around it. A field added to that record would shift everything after base.
bool_t xdr_a_proc1010_i_v1(XDR* x, a_proc1010_i_v1* r) {
  return xdr_a_proc1004_i(x, &r->base) &&
         FixedString(x, r->id) &&
         xdr_int32_t(x, &r->value) &&
         FixedString(x, r->text) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_a_proc1011_i_v0(XDR* x, a_proc1011_i_v0* r) {
  return xdr_short(x, &r->short1) &&
         xdr_int32_t(x, &r->value);
}

// The row with the null procedure marks the end of the table. Without it a search for an unknown
// version would run past the array.
const xdr_discrim kConfigLlVersions[] = {
    {0, Proc(xdr_o_config_ll_i_v0)},
    {1, Proc(xdr_o_config_ll_i_v1)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc117InVersions[] = {
    {0, Proc(xdr_a_proc117_i_v0)},
    {1, Proc(xdr_a_proc117_i_v1)},
    {__dontcare__, nullptr},
};
// Only version 0, although the input has two versions: the version of a reply is numbered
// separately from that of its request.
const xdr_discrim kProc117OutVersions[] = {
    {0, Proc(xdr_a_proc117_o_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc126Versions[] = {
    {0, Proc(xdr_a_proc126_i_v0)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc127Versions[] = {
    {0, Proc(xdr_a_proc127_i_v0)},
    {__dontcare__, nullptr},
};
// The three versions are different layouts and not extensions of each other, so the number decides
// how all bytes after it are read.
const xdr_discrim kProc128InVersions[] = {
    {0, Proc(xdr_a_proc128_i_v0)},
    {1, Proc(xdr_a_proc128_i_v1)},
    {2, Proc(xdr_a_proc128_i_v2)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc128EntryVersions[] = {
    {0, Proc(xdr_a_proc128_entry_v0)},
    {__dontcare__, nullptr},
};
// The single row is for version 1; there is no row for 0, so a record cleared to zeros has to get
// its version set before it is encoded.
const xdr_discrim kProc1010Versions[] = {
    {1, Proc(xdr_a_proc1010_i_v1)},
    {__dontcare__, nullptr},
};
const xdr_discrim kProc1011Versions[] = {
    {0, Proc(xdr_a_proc1011_i_v0)},
    {__dontcare__, nullptr},
};

}  // namespace

// ------------------------------------------------------------ server roles

bool_t xdr_o_alpha(XDR* x, o_alpha* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->net_type) &&
         FixedString(x, r->comment);
}

bool_t xdr_o_alpha_ll_o(XDR* x, o_alpha_ll_o* r) {
  // The count is written as it stands in the record and is not derived from the list. For three
  // nodes the sender stores 3 itself.
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_alpha_node);
}

bool_t xdr_o_theta(XDR* x, o_theta* r) { return FixedString(x, r->host); }

bool_t xdr_o_theta_ll_o(XDR* x, o_theta_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_theta_node);
}

// ---------------------------------------------------------------- printers

bool_t xdr_o_printer(XDR* x, o_printer* r) {
  // type, paper_size and split_page are shorts, each widened to four bytes on the wire; they stand
  // between and after the text fields, and that order is fixed by the format.
  return FixedString(x, r->name) &&
         FixedString(x, r->comment) &&
         xdr_short(x, &r->type) &&
         FixedString(x, r->host) &&
         FixedString(x, r->filter) &&
         xdr_short(x, &r->paper_size) &&
         xdr_short(x, &r->split_page);
}

bool_t xdr_a_get_printer_ll_o(XDR* x, a_get_printer_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_printer_node);
}

// The reply type is a typedef of a_get_printer_ll_o, so the same routine fits without a cast.
bool_t xdr_a_get_printer_llb_o(XDR* x, a_get_printer_llb_o* r) { return xdr_a_get_printer_ll_o(x, r); }

bool_t xdr_a_get_printer_llb_i(XDR* x, a_get_printer_llb_i* r) {
  return FixedString(x, r->start_name) &&
         xdr_int32_t(x, &r->count);
}

// ----------------------------------------------------- groups and members

bool_t xdr_o_group(XDR* x, o_group* r) {
  return FixedString(x, r->name) &&
         FixedString(x, r->comment);
}

bool_t xdr_a_get_groups_o(XDR* x, a_get_groups_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_group_node);
}

// Names the group in every member, whereas xdr_a_group_user leaves it out and carries a comment
// instead.
bool_t xdr_o_groupl(XDR* x, o_groupl* r) {
  return FixedString(x, r->group) &&
         FixedString(x, r->host) &&
         FixedString(x, r->user);
}

bool_t xdr_o_get_groupl_ll_o(XDR* x, o_get_groupl_ll_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_o_groupl_node);
}

bool_t xdr_a_group_user(XDR* x, a_group_user* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->user) &&
         FixedString(x, r->comment);
}

bool_t xdr_a_get_group_o(XDR* x, a_get_group_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_group_user_node);
}

// ---------------------------------------------------- configuration values

bool_t xdr_o_config(XDR* x, o_config* r) {
  return FixedString(x, r->name) &&
         FixedString(x, r->value) &&
         xdr_bool(x, &r->flag);
}

bool_t xdr_o_config_ll_o(XDR* x, o_config_ll_o* r) {
  // This list has no count. It is framed by two status values, and the second can be read only
  // after the whole list has been decoded.
  return xdr_short(x, &r->status) &&
         NextFirstList(x, &r->list, xdr_o_config_node) &&
         xdr_short(x, &r->status2);
}

// The caller sets version to 0 or 1 before encoding, and that choice decides whether short2 is
// sent.
bool_t xdr_o_config_ll_i(XDR* x, o_config_ll_i* r) { return Versioned(x, r, kConfigLlVersions); }

// ------------------------------------- records of procedures nobody calls

bool_t xdr_a_bytes(XDR* x, a_bytes* r) { return ByteArray(x, &r->a_bytes_val, &r->a_bytes_len); }

// Text fields of two types alternate here, so each must stay matched to its own member.
bool_t xdr_a_proc29_o(XDR* x, a_proc29_o* r) {
  return FixedString(x, r->id) &&
         FixedString(x, r->text1) &&
         FixedString(x, r->text2) &&
         FixedString(x, r->text3) &&
         xdr_bool(x, &r->flag) &&
         xdr_short(x, &r->short1);
}

bool_t xdr_a_proc26_o(XDR* x, a_proc26_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_proc29_node);
}

bool_t xdr_a_proc109_i(XDR* x, a_proc109_i* r) {
  return FixedString(x, r->id) &&
         FixedString(x, r->text);
}

bool_t xdr_a_proc109_o(XDR* x, a_proc109_o* r) {
  return FixedString(x, r->host) &&
         FixedString(x, r->id1) &&
         FixedString(x, r->id2);
}

// Request and reply use separate tables, so a version valid for one need not be valid for the
// other.
bool_t xdr_a_proc117_i(XDR* x, a_proc117_i* r) { return Versioned(x, r, kProc117InVersions); }

bool_t xdr_a_proc117_o(XDR* x, a_proc117_o* r) { return Versioned(x, r, kProc117OutVersions); }

bool_t xdr_a_proc126_i(XDR* x, a_proc126_i* r) { return Versioned(x, r, kProc126Versions); }

bool_t xdr_a_proc127_i(XDR* x, a_proc127_i* r) { return Versioned(x, r, kProc127Versions); }

bool_t xdr_a_proc128_i(XDR* x, a_proc128_i* r) { return Versioned(x, r, kProc128InVersions); }

// Public because the list helper near the top calls it for each node.
bool_t xdr_a_proc128_entry(XDR* x, a_proc128_entry* r) { return Versioned(x, r, kProc128EntryVersions); }

// Count, list, status: if decoding the list fails, the status is never read and keeps whatever it
// held before.
bool_t xdr_a_proc128_o(XDR* x, a_proc128_o* r) {
  return xdr_int32_t(x, &r->count) &&
         NextFirstList(x, &r->list, xdr_a_proc128_node) &&
         xdr_short(x, &r->status);
}

bool_t xdr_a_proc71_i(XDR* x, a_proc71_i* r) {
  return FixedString(x, r->user) &&
         FixedString(x, r->text) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2);
}

// The fixed text goes first, followed by data of variable length, which is coded by xdr_a_bytes.
bool_t xdr_a_proc73_i(XDR* x, a_proc73_i* r) {
  return FixedString(x, r->text) &&
         xdr_a_bytes(x, &r->data);
}

// Neither count nor status travels with this list, so a reader has to walk the nodes to learn how
// many there are.
bool_t xdr_a_proc1000_i(XDR* x, a_proc1000_i* r) { return NextFirstList(x, &r->list, xdr_a_zeit_node); }

// Three 32-bit numbers and four shorts make seven units of four bytes, so the text starts 28 bytes
// into the record. Also runs as the first part of version 1 of xdr_a_proc1010_i.
bool_t xdr_a_proc1004_i(XDR* x, a_proc1004_i* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         xdr_int32_t(x, &r->value3) &&
         xdr_short(x, &r->short1) &&
         xdr_short(x, &r->short2) &&
         xdr_short(x, &r->short3) &&
         xdr_short(x, &r->short4) &&
         FixedString(x, r->text);
}

bool_t xdr_a_proc1010_i(XDR* x, a_proc1010_i* r) { return Versioned(x, r, kProc1010Versions); }

// Version 0 is a short and a number: with the version in front the record takes 12 bytes on the
// wire.
bool_t xdr_a_proc1011_i(XDR* x, a_proc1011_i* r) { return Versioned(x, r, kProc1011Versions); }
