// A stand-in portmapper on the server's own port: it records each query
// with the transport it came over and answers from HostState::portmap.
// It is never registered with the machine's portmapper.
#include <netinet/in.h>

#include "portmapper.h"
#include "tests/server/programs.h"
#include "values.h"

namespace zttest {
namespace {

void GetPort(CallContext& c, ts_pmap_query& in, ts_int_value& out) {
  c.host.port_queries.push_back({in.prog, in.vers, in.prot, c.protocol});
  if (c.Refusing()) {
    out.value = *c.refusal;
    return;
  }
  const auto it = c.host.portmap.find({in.prog, in.vers, in.prot});
  out.value = it == c.host.portmap.end() ? 0 : static_cast<int>(it->second);
}

const Procedure kPortmapperProcedures[] = {
    Row<ts_pmap_query, ts_int_value, GetPort>(3, "pmapproc_getport", xdr_ts_pmap_query, xdr_ts_int_value),
};

}  // namespace

const Program kPortmapperProgram{"portmapper", 100000, 2, false, kPortmapperProcedures};

}  // namespace zttest
