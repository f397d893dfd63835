// The number service: hands out increasing numbers.
#include "tests/server/programs.h"
#include "values.h"

namespace zttest {
namespace {

// A refused call returns the refusal status and leaves the counter alone, so a fresh host state
// hands its accepted calls 1, 2, 3 with no gaps.
void GetNumber(CallContext& c, Void&, ts_int_value& out) {
  out.value = c.Refusing() ? *c.refusal : c.host.next_number++;
}

void Nothing(CallContext&, Void&, Void&) {}

const Procedure kNueProcedures[] = {
    Row<Void, Void, Nothing>(1, "n_proc1_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<Void, ts_int_value, GetNumber>(2, "n_get_nr_1", xdr_ts_void_value, xdr_ts_int_value),
};

}  // namespace

const Program kNueProgram{"nue", 302095104, 1, true, kNueProcedures};

}  // namespace zttest
