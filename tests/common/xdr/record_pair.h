// Holds one of our record routines against the routine rpcgen generates from
// the test server's .x file: both encodings of the same values must be the
// same bytes, each decodes the other's bytes to a record that re-encodes to
// them, and every shorter input fails to decode and frees cleanly.
#ifndef ZT_TESTS_COMMON_XDR_RECORD_PAIR_H
#define ZT_TESTS_COMMON_XDR_RECORD_PAIR_H

#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/common/xdr/xdr_buffer.h"

namespace xdrtest {

template <std::size_t N>
void Set(char (&field)[N], const char* text) {
  ztxdr::SetFieldText(field, text);
}

// The discriminant of a versioned record, whatever each side calls it: ours
// `version` (`kind` in the event records), rpcgen's `vers`.
template <typename R>
auto& Version(R& r) {
  if constexpr (requires { r.vers; }) {
    return r.vers;
  } else if constexpr (requires { r.kind; }) {
    return r.kind;
  } else {
    return r.version;
  }
}

// The arms of a versioned record: ours are `u`; rpcgen names them after the
// record, so each test file declares the rpcgen records it reaches with
// XDRTEST_RPCGEN_ARMS(type).
template <typename R>
  requires requires(R r) { r.u; }
auto& U(R& r) {
  return r.u;
}
#define XDRTEST_RPCGEN_ARMS(type) \
  [[maybe_unused]] auto& U(type& r) { return r.type##_u; }

// One row of a table of record checks, named for the test's name.
struct RecordCase {
  const char* name;
  void (*check)();
};

inline void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; }

// Appends a zeroed node to a list held by its head pointer.
template <typename Node>
Node* Append(Node** head) {
  while (*head != nullptr) head = &(*head)->next;
  *head = static_cast<Node*>(std::calloc(1, sizeof(Node)));
  return *head;
}

template <typename Record>
std::vector<uint8_t> EncodeWith(bool_t (*routine)(XDR*, Record*), Record* r, bool* ok) {
  return Encode([&](XDR* x) { return routine(x, r); }, ok);
}

template <typename Record>
void FreeWith(bool_t (*routine)(XDR*, Record*), Record* r) {
  xdr_free(ztxdr::Proc(routine), reinterpret_cast<char*>(r));
}

template <typename Ours, typename Theirs, typename Fill>
void ExpectSameWire(bool_t (*ours)(XDR*, Ours*), bool_t (*theirs)(XDR*, Theirs*), Fill fill) {
  Ours a{};
  Theirs b{};
  fill(a);
  fill(b);
  bool ok_a = false;
  bool ok_b = false;
  const auto wire_a = EncodeWith(ours, &a, &ok_a);
  const auto wire_b = EncodeWith(theirs, &b, &ok_b);
  ASSERT_TRUE(ok_a);
  ASSERT_TRUE(ok_b);
  EXPECT_EQ(wire_a, wire_b);

  Ours decoded_a{};
  EXPECT_TRUE(Decode(wire_b, [&](XDR* x) { return ours(x, &decoded_a); }));
  bool ok = false;
  EXPECT_EQ(EncodeWith(ours, &decoded_a, &ok), wire_b);
  Theirs decoded_b{};
  EXPECT_TRUE(Decode(wire_a, [&](XDR* x) { return theirs(x, &decoded_b); }));
  EXPECT_EQ(EncodeWith(theirs, &decoded_b, &ok), wire_a);

  for (std::size_t cut = 0; cut < wire_b.size(); cut += 4) {
    const std::vector<uint8_t> shorter(wire_b.begin(), wire_b.begin() + static_cast<long>(cut));
    Ours partial{};
    EXPECT_FALSE(Decode(shorter, [&](XDR* x) { return ours(x, &partial); })) << "cut at " << cut;
    FreeWith(ours, &partial);
  }

  FreeWith(ours, &a);
  FreeWith(ours, &decoded_a);
  FreeWith(theirs, &b);
  FreeWith(theirs, &decoded_b);
}

}  // namespace xdrtest

#endif
