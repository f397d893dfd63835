// Every stub of the user program and the number service as one table built
// from the procedure rows: its number, name, a call through the stub, and
// its record routines and sizes. The stub tests and the fuzz target walk it.
#ifndef ZT_TESTS_COMMON_STUBS_STUB_TABLE_H
#define ZT_TESTS_COMMON_STUBS_STUB_TABLE_H

#include <rpc/rpc.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/device_stubs.h"
#include "common/stubs/document_stubs.h"
#include "common/stubs/event_stubs.h"
#include "common/stubs/install_stubs.h"
#include "common/stubs/nue_stubs.h"
#include "common/stubs/telebook_stubs.h"
#include "common/stubs/value_stubs.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/common/xdr/record_codec.h"

namespace stubtest {

// Builds one static array that describes each listed procedure in a uniform, type-erased way, so a
// test can call any stub without naming its record types. Each .def list expands to ROW entries;
// ROW puts the program in front and hands the rest to the row macro, which derives the sizes, the
// codecs and a void* call wrapper. A caller takes the span, allocates by the sizes in the row,
// calls, and releases the result with the row's result routine.
enum class Program { Alpha, Nue };

using xdrtest::CallRoutine;
using xdrtest::Codec;

struct StubRow {
  Program program;
  uint32_t number;
  const char* name;
  void* (*call)(void* arg, RpcClient* client);
  xdrproc_t arg_routine;  // for xdr_free and comparisons
  Codec arg_codec;
  std::size_t arg_size;  // 0 for void
  xdrproc_t result_routine;
  Codec result_codec;
  std::size_t result_size;  // 0 for void
};

// sizeof(void) is not valid C++, so the void case has to be split off at compile time. The 0 it
// gives marks a row without a record, which callers test before they allocate or free.
template <typename T>
constexpr std::size_t SizeOf() {
  if constexpr (std::is_void_v<T>) {
    return 0;
  } else {
    return sizeof(T);
  }
}

// The lambda captures nothing and so converts to the plain function pointer in call. It casts arg
// back to Arg*, so the caller must pass memory that really fits this row's argument record.
#define ZT_STUB_ROW(program, number, name, Arg, xdr_arg, Result, xdr_result)                      \
  StubRow{program,                                                                                \
          number,                                                                                 \
          #name,                                                                                  \
          [](void* arg, RpcClient* client) -> void* { return name(static_cast<Arg*>(arg), client); }, \
          ztxdr::Proc(xdr_arg),                                                                   \
          CallRoutine<&xdr_arg>,                                                                  \
          SizeOf<Arg>(),                                                                          \
          ztxdr::Proc(xdr_result),                                                                \
          CallRoutine<&xdr_result>,                                                               \
          SizeOf<Result>()},

inline std::span<const StubRow> AllStubs() {
// The definition in force at an include decides the program of that list's rows, so a new list
// must go under the right one.
#define ROW(...) ZT_STUB_ROW(Program::Alpha, __VA_ARGS__)
  static const StubRow kRows[] = {
#include "common/stubs/alpha_procedures.def"
#include "common/stubs/document_procedures.def"
#include "common/stubs/event_procedures.def"
#include "common/stubs/install_procedures.def"
#include "common/stubs/telebook_procedures.def"
#include "common/stubs/value_procedures.def"
#include "common/stubs/device_procedures.def"
#undef ROW
#define ROW(...) ZT_STUB_ROW(Program::Nue, __VA_ARGS__)
#include "common/stubs/nue_procedures.def"
#undef ROW
  };
  // The array is a function static, so the span stays valid after the return.
  return kRows;
}

#undef ZT_STUB_ROW

}  // namespace stubtest

#endif
