/*
 * Builds the tables that tell where each route field lies, one for each kind of the versioned
 * record and one for the old record. Offsets and widths come from the record types themselves, so
 * they follow a change there at the next build.
 */
#include "admin/model/routes/route_layout.h"

namespace zt::admin {
namespace {

#define ZT_ROUTE_PLACE(Arm, field) RouteFieldPlace{offsetof(Arm, field), sizeof(Arm::field)}
// The places must stand in the order of RouteText, because its values index the array.
#define ZT_ROUTE_LAYOUT(Arm)                                                                        \
  RouteLayout {                                                                                     \
    {ZT_ROUTE_PLACE(Arm, route_name), ZT_ROUTE_PLACE(Arm, comment), ZT_ROUTE_PLACE(Arm, extension), \
     ZT_ROUTE_PLACE(Arm, tsi), ZT_ROUTE_PLACE(Arm, user_host), ZT_ROUTE_PLACE(Arm, user_name),      \
     ZT_ROUTE_PLACE(Arm, group_name), ZT_ROUTE_PLACE(Arm, poll_server)},                            \
        offsetof(Arm, poll_document)                                                                \
  }

const RouteLayout kKind0 = ZT_ROUTE_LAYOUT(a_route_v0);
const RouteLayout kKind1 = ZT_ROUTE_LAYOUT(a_route_v1);
// Stops before the poll server, the eighth text, so PollServer must not be used as an index here.
const RouteFieldPlace kOld[kOldRouteTextCount] = {
    ZT_ROUTE_PLACE(o_route, route_name), ZT_ROUTE_PLACE(o_route, comment),   ZT_ROUTE_PLACE(o_route, extension),
    ZT_ROUTE_PLACE(o_route, tsi),        ZT_ROUTE_PLACE(o_route, user_host), ZT_ROUTE_PLACE(o_route, user_name),
    ZT_ROUTE_PLACE(o_route, group_name)};

#undef ZT_ROUTE_LAYOUT
#undef ZT_ROUTE_PLACE

}  // namespace

// The tables live as long as the program, so a route may keep a pointer to one.
const RouteLayout& RouteLayoutOf(int32_t kind) { return kind == 0 ? kKind0 : kKind1; }

const RouteFieldPlace* OldRoutePlaces() { return kOld; }

}  // namespace zt::admin
