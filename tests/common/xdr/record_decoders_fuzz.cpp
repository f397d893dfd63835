// Feeds arbitrary bytes to the record decoders: the first byte picks the
// routine, the rest is the stream. Every decoded record is freed again, so
// the sanitizers see any overrun, crash or leak.
#include <rpc/rpc.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/xdr/user_records.h"
#include "common/xdr/xdr_conventions.h"

namespace {

// Turns one input into one decode and one free. The entry point picks a slot of kDecoders, Run
// binds that slot's record type and routine, and this function does the work on its own copy of
// the bytes.
template <typename Record>
void DecodeAndFree(bool_t (*routine)(XDR*, Record*), const uint8_t* data, std::size_t size) {
  // A heap block of exactly the input's size lets a read one byte past the end be caught.
  // xdrmem_create also wants a pointer to non-const.
  std::vector<uint8_t> copy(data, data + size);
  // Zeroed because XDR decoding allocates where it finds a null pointer, and xdr_free follows
  // whatever pointers the record holds.
  Record record{};
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(copy.data()), static_cast<u_int>(copy.size()), XDR_DECODE);
  // The result is dropped: a decode that fails halfway may already have allocated parts, and they
  // need the same free.
  routine(&x, &record);
  xdr_destroy(&x);
  xdr_free(ztxdr::Proc(routine), reinterpret_cast<char*>(&record));
}

using Decoder = void (*)(const uint8_t*, std::size_t);

// Takes the routine as a template argument, so each instance has the one plain signature the table
// stores.
template <typename Record, bool_t (*Routine)(XDR*, Record*)>
void Run(const uint8_t* data, std::size_t size) {
  DecodeAndFree(Routine, data, size);
}

const Decoder kDecoders[] = {
    Run<a_user_rec, xdr_a_user_rec>,
    Run<o_user_rec, xdr_o_user_rec>,
    Run<a_get_system_userlist_o, xdr_a_get_system_userlist_o>,
    Run<a_get_system_userlist_llb_i, xdr_a_get_system_userlist_llb_i>,
    Run<a_get_o_user_i, xdr_a_get_o_user_i>,
    Run<a_login_i, xdr_a_login_i>,
    Run<a_login_o, xdr_a_login_o>,
    Run<a_mult_login_i, xdr_a_mult_login_i>,
    Run<a_logout_i, xdr_a_logout_i>,
    Run<a_cha_pw_i, xdr_a_cha_pw_i>,
    Run<a_check_cycle_i, xdr_a_check_cycle_i>,
    Run<a_get_compat_o, xdr_a_get_compat_o>,
    Run<a_get_tzenv_o, xdr_a_get_tzenv_o>,
    Run<a_get_nue_nr_o, xdr_a_get_nue_nr_o>,
    Run<a_get_config_i, xdr_a_get_config_i>,
    Run<a_get_usrconf_i, xdr_a_get_usrconf_i>,
    Run<a_put_usrconf_i, xdr_a_put_usrconf_i>,
    Run<a_get_usrconf_ll_i, xdr_a_get_usrconf_ll_i>,
    Run<a_get_usrconf_ll_o, xdr_a_get_usrconf_ll_o>,
    Run<a_del_usrconf_new_i, xdr_a_del_usrconf_new_i>,
    Run<a_get_usrconf_new_o, xdr_a_get_usrconf_new_o>,
    Run<a_put_usrconf_new_i, xdr_a_put_usrconf_new_i>,
    Run<a_get_usrconf_llb_i, xdr_a_get_usrconf_llb_i>,
    Run<a_get_usrconf_llb_o, xdr_a_get_usrconf_llb_o>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // With 24 entries a first byte of 25 picks slot 1, o_user_rec. Changing the table's length or
  // order changes what a saved input reaches.
  const std::size_t pick = data[0] % (sizeof kDecoders / sizeof kDecoders[0]);
  kDecoders[pick](data + 1, size - 1);
  return 0;
}
