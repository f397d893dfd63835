// The user program's device and route procedures: the scanner lists of
// 1996, the host's devices with the asked device options (all of the
// mask's bits), all of them (44) or those no user holds at the moment (47),
// in the old device record; one device in the old (45) or the versioned
// record (130); the routes in the versioned record (131).
#include <string>

#include "tests/server/alpha_families.h"
#include "tests/server/alpha_family_support.h"
#include "tests/server/device_forms.h"
#include "values.h"
#include "devices.h"

namespace zttest {
namespace {

void FillScanners(CallContext& c, int32_t mask, bool only_free, ts_a_get_faxl_ll_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_o_faxl_node> list(&out.list);
  for (const auto& [name, device] : c.host.admin.master.devices) {
    if ((device.device_conf & mask) != mask) continue;
    if (only_free && Store(c).busy_scanners.count(name) != 0) continue;
    list.Append()->device = OldDeviceRecord(device);
    ++out.count;
  }
}

void GetScanners(CallContext& c, ts_int_value& in, ts_a_get_faxl_ll_o& out) { FillScanners(c, in.value, false, out); }
void GetFreeScanners(CallContext& c, ts_int_value& in, ts_a_get_faxl_ll_o& out) { FillScanners(c, in.value, true, out); }

}  // namespace

std::span<const Procedure> AlphaDeviceProcedures() {
  static const Procedure kRows[] = {
      Row<ts_int_value, ts_a_get_faxl_ll_o, GetScanners>(44, "a_get_faxl_ll_1", xdr_ts_int_value, xdr_ts_a_get_faxl_ll_o),
      Row<ts_int_value, ts_a_get_faxl_ll_o, GetFreeScanners>(47, "a_get_frei_ll_1", xdr_ts_int_value,
                                                             xdr_ts_a_get_faxl_ll_o),
      Row<ts_userid_value, ts_o_faxl, GetOldDevice>(45, "a_get_faxl_1", xdr_ts_userid_value, xdr_ts_o_faxl),
      Row<ts_a_get_faxl_new_i, ts_a_get_faxl_new_o, GetDevice>(130, "a_get_faxl_new_1", xdr_ts_a_get_faxl_new_i,
                                                              xdr_ts_a_get_faxl_new_o),
      Row<ts_a_get_route_new_ll_i, ts_a_get_route_new_ll_o, GetRouteBlock>(131, "a_get_route_new_ll_1",
                                                                          xdr_ts_a_get_route_new_ll_i,
                                                                          xdr_ts_a_get_route_new_ll_o),
  };
  return kRows;
}

}  // namespace zttest
