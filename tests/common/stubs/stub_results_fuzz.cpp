// Feeds arbitrary bytes to the result decoder of every stub, as a reply
// from a broken or hostile server would. The input is the procedure number
// (4 bytes, big-endian; a number no stub has picks one by its remainder)
// and then the reply's bytes. Every decoded result is freed again, so the
// sanitizers see any overrun, crash or leak.
#include <rpc/rpc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/common/stubs/stub_table.h"

namespace {

std::vector<const stubtest::StubRow*> Decoders() {
  std::vector<const stubtest::StubRow*> rows;
  for (const stubtest::StubRow& row : stubtest::AllStubs()) {
    if (row.result_size != 0) rows.push_back(&row);
  }
  return rows;
}

const stubtest::StubRow* Pick(uint32_t number) {
  static const std::vector<const stubtest::StubRow*> rows = Decoders();
  for (const stubtest::StubRow* row : rows) {
    if (row->program == stubtest::Program::Alpha && row->number == number) return row;
  }
  return rows[number % rows.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t number = uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3];
  const stubtest::StubRow* row = Pick(number);
  std::vector<uint8_t> reply(data + 4, data + size);
  void* result = std::calloc(1, row->result_size);
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(reply.data()), static_cast<u_int>(reply.size()), XDR_DECODE);
  row->result_codec(&x, result);
  xdr_destroy(&x);
  xdr_free(row->result_routine, static_cast<char*>(result));
  std::free(result);
  return 0;
}
