/*
 * Translates the lambda records to and from XDR, with one routine per record for encoding,
 * decoding and freeing alike. Fields are joined with && in wire order, so the first one that fails
 * ends the record, and a changed order would change the protocol. Character arrays go through
 * FixedChars at four bytes a character, unbounded texts through xdr_string, and the process table
 * through an array that grows as rows arrive and is released by an XDR_FREE pass.
 */
#include "admin/model/records/lambda_records.h"

#include <cstdlib>
#include <cstring>

#include "common/xdr/xdr_conventions.h"

namespace {

// n characters, one sign-extended unit each, kept as they arrive.
bool_t FixedChars(XDR* x, char* s, u_int n) {
  for (u_int i = 0; i < n; ++i) {
    // Sign extension makes the byte 0xE4 travel as 0xFFFFFFE4; on decoding, the mask below brings
    // 0xE4 back.
    int32_t unit = static_cast<signed char>(s[i]);
    if (!xdr_int32_t(x, &unit)) return FALSE;
    if (x->x_op == XDR_DECODE) s[i] = static_cast<char>(unit & 0xFF);
  }
  return TRUE;
}

template <std::size_t N>
bool_t FixedString(XDR* x, char (&s)[N]) {
  return FixedChars(x, s, static_cast<u_int>(N));
}

// Texts without upper bound; a decoded text is allocated (and freed) by the
// library.
bool_t Text(XDR* x, char** text) { return xdr_string(x, text, ~0u); }

}  // namespace

// The length comes from the typedef, since name is only a pointer here: 11 characters make 44
// bytes on the wire.
bool_t xdr_l_name(XDR* x, char* name) { return FixedChars(x, name, sizeof(l_name)); }
bool_t xdr_l_long_name(XDR* x, char* name) { return FixedChars(x, name, sizeof(l_long_name)); }

bool_t xdr_l_event_rec(XDR* x, l_event_rec* r) {
  return FixedString(x, r->originator_id) &&
         xdr_int32_t(x, &r->originator_type) &&
         xdr_int32_t(x, &r->time) &&
         xdr_int32_t(x, &r->message_class) &&
         xdr_int32_t(x, &r->severity) &&
         FixedString(x, r->message_text) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         xdr_int32_t(x, &r->value3) &&
         xdr_int32_t(x, &r->value4);
}

bool_t xdr_l_triple(XDR* x, l_triple* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         xdr_int32_t(x, &r->value3);
}

bool_t xdr_l_name_flag(XDR* x, l_name_flag* r) {
  return FixedString(x, r->name) &&
         xdr_bool(x, &r->flag);
}

// Takes 524 bytes on the wire: 3 numbers of 4 bytes, then 2 texts of 64 characters at 4 bytes
// each.
bool_t xdr_l_process(XDR* x, l_process* r) {
  return xdr_int32_t(x, &r->slot) &&
         xdr_int32_t(x, &r->pid) &&
         xdr_int32_t(x, &r->status) &&
         FixedString(x, r->command) &&
         FixedString(x, r->directory);
}

bool_t xdr_l_ps_o(XDR* x, l_ps_o* r) {
  switch (x->x_op) {
    case XDR_ENCODE: {
      if (!xdr_u_int(x, &r->count)) return FALSE;
      for (u_int i = 0; i < r->count; ++i)
        if (!xdr_l_process(x, &r->entries[i])) return FALSE;
      return TRUE;
    }
    case XDR_DECODE: {
      u_int count = 0;
      if (!xdr_u_int(x, &count)) return FALSE;
      // Set before the first row, so that after a failure halfway count covers just the complete
      // rows and XDR_FREE can release the block.
      r->count = 0;
      r->entries = nullptr;
      u_int capacity = 0;
      for (u_int i = 0; i < count; ++i) {
        // The capacity doubles from 16: for 40 entries it goes 16, 32, 64.
        if (i == capacity) {
          u_int grown = capacity ? capacity * 2 : 16;
          void* bigger = std::realloc(r->entries, static_cast<size_t>(grown) * sizeof(l_process));
          // A failed realloc leaves the old block alone, and r->entries still owns it.
          if (!bigger) return FALSE;
          r->entries = static_cast<l_process*>(bigger);
          capacity = grown;
        }
        // realloc leaves the new memory unset, and FixedChars reads each character even when it
        // decodes.
        std::memset(&r->entries[i], 0, sizeof(l_process));
        if (!xdr_l_process(x, &r->entries[i])) return FALSE;
        r->count = i + 1;
      }
      return TRUE;
    }
    case XDR_FREE:
      // l_process holds no pointers, so one free releases all rows; clearing the pointer makes a
      // second pass harmless.
      std::free(r->entries);
      r->entries = nullptr;
      r->count = 0;
      return TRUE;
  }
  return FALSE;
}

bool_t xdr_l_text_i(XDR* x, l_text_i* r) { return Text(x, &r->text); }

bool_t xdr_l_flag_number(XDR* x, l_flag_number* r) {
  return xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->number);
}

// xdr_string allocates only for a null pointer, so text must be null before decoding if the
// library is to allocate it.
bool_t xdr_l_text_request(XDR* x, l_text_request* r) {
  return Text(x, &r->text) &&
         xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2);
}

bool_t xdr_l_text_answer(XDR* x, l_text_answer* r) {
  return xdr_bool(x, &r->flag) &&
         xdr_int32_t(x, &r->value) &&
         FixedString(x, r->text);
}

bool_t xdr_l_quadruple(XDR* x, l_quadruple* r) {
  return xdr_int32_t(x, &r->value1) &&
         xdr_int32_t(x, &r->value2) &&
         xdr_int32_t(x, &r->value3) &&
         xdr_int32_t(x, &r->value4);
}
