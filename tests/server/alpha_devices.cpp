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

void GetOldDevice(CallContext& c, ts_userid_value& in, ts_o_faxl& out) {
  if (c.Refusing()) return;
  const auto& devices = c.host.admin.master.devices;
  const auto it = devices.find(Text(in.value));
  if (it != devices.end()) out = OldDeviceRecord(it->second);
}

void GetDevice(CallContext& c, ts_a_get_faxl_new_i& in, ts_a_get_faxl_new_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto& devices = c.host.admin.master.devices;
  const std::string key = in.vers == 0 ? Text(in.ts_a_get_faxl_new_i_u.v0) : Text(in.ts_a_get_faxl_new_i_u.v1.line_id);
  const auto it = devices.find(key);
  NewDeviceRecord(it != devices.end() ? it->second : ts_a_faxl_v1{}, in.vers, out.device);
}

void GetRoutes(CallContext& c, ts_a_get_route_new_ll_i& in, ts_a_get_route_new_ll_o& out) {
  if (c.Refusing()) {
    out.status = static_cast<short>(*c.refusal);
    return;
  }
  const auto& request = in.ts_a_get_route_new_ll_i_u;
  const std::string start = in.vers == 0 ? Text(request.v0.start) : Text(request.v1.start);
  const int count = in.vers == 0 ? request.v0.count : request.v1.count;
  ListBuilder<ts_a_route_new_node> list(&out.list);
  for (const ts_a_route_v1* r : Block(c.host.admin.master.routes, start, count)) {
    NewRouteRecord(*r, in.vers, list.Append()->route);
    ++out.count;
  }
}

}  // namespace

std::span<const Procedure> AlphaDeviceProcedures() {
  static const Procedure kRows[] = {
      Row<ts_int_value, ts_a_get_faxl_ll_o, GetScanners>(44, "a_get_faxl_ll_1", xdr_ts_int_value, xdr_ts_a_get_faxl_ll_o),
      Row<ts_int_value, ts_a_get_faxl_ll_o, GetFreeScanners>(47, "a_get_frei_ll_1", xdr_ts_int_value,
                                                             xdr_ts_a_get_faxl_ll_o),
      Row<ts_userid_value, ts_o_faxl, GetOldDevice>(45, "a_get_faxl_1", xdr_ts_userid_value, xdr_ts_o_faxl),
      Row<ts_a_get_faxl_new_i, ts_a_get_faxl_new_o, GetDevice>(130, "a_get_faxl_new_1", xdr_ts_a_get_faxl_new_i,
                                                              xdr_ts_a_get_faxl_new_o),
      Row<ts_a_get_route_new_ll_i, ts_a_get_route_new_ll_o, GetRoutes>(131, "a_get_route_new_ll_1",
                                                                      xdr_ts_a_get_route_new_ll_i,
                                                                      xdr_ts_a_get_route_new_ll_o),
  };
  return kRows;
}

}  // namespace zttest
