// Clients of the three programs at the first host, and small helpers for
// filling fixed fields (FieldText reads them), encoding and decoding
// records, and freeing results.
#ifndef ZT_TESTS_ADMIN_MODEL_STUBS_STUBS_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_STUBS_STUBS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "admin/model/records/lambda_records.h"
#include "common/xdr/fixed_fields.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/server/server_fixture.h"

namespace zttest {

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  ztxdr::SetFieldText(field, std::string_view(text));
}

// Frees what a result holds (lists, texts) with its record routine.
template <typename T>
void Free(bool_t (*routine)(XDR*, T*), T* result) {
  if (result) xdr_free(ztxdr::Proc(routine), reinterpret_cast<char*>(result));
}

// A record's bytes as its routine encodes it.
template <typename T>
std::vector<uint8_t> Encode(bool_t (*routine)(XDR*, T*), T* value) {
  std::vector<uint8_t> bytes(64 * 1024);
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_ENCODE);
  EXPECT_TRUE(routine(&x, value));
  bytes.resize(xdr_getpos(&x));
  xdr_destroy(&x);
  return bytes;
}

// Decodes bytes into *value; false when the routine refuses them.
template <typename T>
bool Decode(bool_t (*routine)(XDR*, T*), std::vector<uint8_t> bytes, T* value) {
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_DECODE);
  bool ok = routine(&x, value);
  xdr_destroy(&x);
  return ok;
}

class StubsTest : public ServerTest {
 protected:
  static constexpr u_long kVovor = 16011931;
  static constexpr u_long kLambda = 26011932;
  static constexpr u_long kTheta = 1102104009;

  void SetUp() override {
    ServerTest::SetUp();
    vovor_.reset(Connect("tcp", kVovor));
    lambda_.reset(Connect("tcp", kLambda));
    theta_.reset(Connect("tcp", kTheta));
  }
  std::vector<std::string> ChangeLog() {
    return server().ReadHost<std::vector<std::string>>(kHost, [](HostState& h) { return h.admin.log; });
  }
  void WithMaster(const std::function<void(HostState&)>& f) { server().WithHost(kHost, f); }

  ClientPtr vovor_;
  ClientPtr lambda_;
  ClientPtr theta_;
};

}  // namespace zttest

#endif
