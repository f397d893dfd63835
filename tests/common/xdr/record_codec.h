// A record routine called with its own parameter type, behind one pointer
// type for tables of routines. (Calling through libtirpc's xdrproc_t from
// our code would be a call through a mismatched function type.)
#ifndef ZT_TESTS_COMMON_XDR_RECORD_CODEC_H
#define ZT_TESTS_COMMON_XDR_RECORD_CODEC_H

#include <rpc/rpc.h>

namespace xdrtest {

using Codec = bool_t (*)(XDR*, void*);

template <typename F>
struct RoutineRecord {};
template <typename T>
struct RoutineRecord<bool_t (*)(XDR*, T*)> {
  using Pointer = T*;
};

// CallRoutine<&xdr_x> calls xdr_x on the record; xdr_void does nothing.
template <auto Routine>
bool_t CallRoutine(XDR* x, void* record) {
  if constexpr (requires { typename RoutineRecord<decltype(Routine)>::Pointer; }) {
    return Routine(x, static_cast<typename RoutineRecord<decltype(Routine)>::Pointer>(record));
  } else {
    return TRUE;
  }
}

}  // namespace xdrtest

#endif
