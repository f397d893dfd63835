// Where each field of the versioned route record lies in the layout of its
// kind, and how wide it is: kind 0 holds an extension of 10 characters, kind
// 1 one of 20. A route reads and writes every field through the layout of
// its record's kind.
#ifndef ZT_ADMIN_MODEL_ROUTES_ROUTE_LAYOUT_H
#define ZT_ADMIN_MODEL_ROUTES_ROUTE_LAYOUT_H

#include <cstddef>
#include <cstdint>

#include "common/xdr/route_records.h"

namespace zt::admin {

// The database levels that choose the procedures and the kind.
inline constexpr int kFirstNewRouteLevel = 5;
inline constexpr int kFirstKind1RouteLevel = 7;

enum class RouteText { Name, Comment, Extension, Tsi, UserHost, UserName, GroupName, PollServer };
inline constexpr int kRouteTextCount = 8;

struct RouteFieldPlace {
  std::size_t offset;  // from the start of the record's arm
  std::size_t size;    // bytes of the array, its NUL included
};

struct RouteLayout {
  RouteFieldPlace text[kRouteTextCount];
  std::size_t poll_document;
};

// The layout of kind 0 or 1 (any other kind gets kind 1's, the larger).
const RouteLayout& RouteLayoutOf(int32_t kind);

// The old route record (below level 5) has the first seven text fields of
// kind 0 and nothing else; its places, in the order of RouteText.
inline constexpr int kOldRouteTextCount = 7;
const RouteFieldPlace* OldRoutePlaces();

// The kind a master of the level expects.
inline int32_t RouteKindOf(long level) { return level >= kFirstKind1RouteLevel ? 1 : 0; }

}  // namespace zt::admin

#endif
