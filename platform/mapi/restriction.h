// Restrictions and sort orders of tables, with the published layouts and
// constants.
#ifndef ZT_PLATFORM_MAPI_RESTRICTION_H
#define ZT_PLATFORM_MAPI_RESTRICTION_H
#pragma GCC visibility push(default)

#include "platform/mapi/property.h"

// Values of SRestriction::rt, each of which tells RowMatches which member of the union to read.
inline constexpr ULONG RES_AND = 0;
inline constexpr ULONG RES_OR = 1;
inline constexpr ULONG RES_NOT = 2;
inline constexpr ULONG RES_CONTENT = 3;
inline constexpr ULONG RES_PROPERTY = 4;
inline constexpr ULONG RES_COMPAREPROPS = 5;
inline constexpr ULONG RES_BITMASK = 6;
inline constexpr ULONG RES_SIZE = 7;
inline constexpr ULONG RES_EXIST = 8;
inline constexpr ULONG RES_SUBRESTRICTION = 9;
inline constexpr ULONG RES_COMMENT = 10;

// Applied to the sign of a three-way comparison with the row's value on the left: RELOP_LT asks
// whether the row's value is the smaller.
inline constexpr ULONG RELOP_LT = 0;
inline constexpr ULONG RELOP_LE = 1;
inline constexpr ULONG RELOP_GT = 2;
inline constexpr ULONG RELOP_GE = 3;
inline constexpr ULONG RELOP_EQ = 4;
inline constexpr ULONG RELOP_NE = 5;
inline constexpr ULONG RELOP_RE = 6;

// One mode from the low 16 bits may be combined with flags from above: 0x00010002 is a prefix
// match that ignores case.
inline constexpr ULONG FL_FULLSTRING = 0x00000000;
inline constexpr ULONG FL_SUBSTRING = 0x00000001;
inline constexpr ULONG FL_PREFIX = 0x00000002;
inline constexpr ULONG FL_IGNORECASE = 0x00010000;
inline constexpr ULONG FL_IGNORENONSPACE = 0x00020000;
inline constexpr ULONG FL_LOOSE = 0x00040000;

// With mask 6 and value 4 the masked bits are 4, so BMR_NEZ passes and BMR_EQZ fails; one set bit
// of the mask is enough.
inline constexpr ULONG BMR_EQZ = 0;
inline constexpr ULONG BMR_NEZ = 1;

struct SRestriction;
using LPSRestriction = SRestriction*;

// lpRes points to cRes restrictions lying one after another, not to an array of pointers.
struct SAndRestriction {
  ULONG cRes;
  LPSRestriction lpRes;
};
struct SOrRestriction {
  ULONG cRes;
  LPSRestriction lpRes;
};
struct SNotRestriction {
  ULONG ulReserved;
  LPSRestriction lpRes;
};
// ulPropTag picks the row's column, while the tag inside lpProp tells how the wanted value itself
// is read; one may be 8-bit and the other UTF-16.
struct SContentRestriction {
  ULONG ulFuzzyLevel;
  ULONG ulPropTag;
  LPSPropValue lpProp;
};
struct SPropertyRestriction {
  ULONG relop;
  ULONG ulPropTag;
  LPSPropValue lpProp;
};
// Both columns come from the same row, with ulPropTag1 on the left of relop.
struct SComparePropsRestriction {
  ULONG relop;
  ULONG ulPropTag1;
  ULONG ulPropTag2;
};
struct SBitMaskRestriction {
  ULONG relBMR;
  ULONG ulPropTag;
  ULONG ulMask;
};
// cb is set against UlPropSize, which counts a string's NUL: the 8-bit text "abc" has size 4.
struct SSizeRestriction {
  ULONG relop;
  ULONG ulPropTag;
  ULONG cb;
};
struct SExistRestriction {
  ULONG ulReserved1;
  ULONG ulPropTag;
  ULONG ulReserved2;
};
struct SSubRestriction {
  ULONG ulSubObject;
  LPSRestriction lpRes;
};
// RowMatches follows lpRes alone; the values in lpProp do not affect the result.
struct SCommentRestriction {
  ULONG cValues;
  LPSRestriction lpRes;
  LPSPropValue lpProp;
};

// rt and the filled member of res must agree, since nothing else records which one is valid.
struct SRestriction {
  ULONG rt;
  union {
    SComparePropsRestriction resCompareProps;
    SAndRestriction resAnd;
    SOrRestriction resOr;
    SNotRestriction resNot;
    SContentRestriction resContent;
    SPropertyRestriction resProperty;
    SBitMaskRestriction resBitMask;
    SSizeRestriction resSize;
    SExistRestriction resExist;
    SSubRestriction resSub;
    SCommentRestriction resComment;
  } res;
};

inline constexpr ULONG TABLE_SORT_ASCEND = 0;
inline constexpr ULONG TABLE_SORT_DESCEND = 1;
inline constexpr ULONG TABLE_SORT_COMBINE = 2;

struct SSortOrder {
  ULONG ulPropTag;
  ULONG ulOrder;
};
// A variable-length structure: cSorts entries follow from aSort on, though only one is declared.
struct SSortOrderSet {
  ULONG cSorts;
  ULONG cCategories;
  ULONG cExpanded;
  SSortOrder aSort[1];
};
using LPSSortOrderSet = SSortOrderSet*;
// Counting from the offset of aSort leaves out the declared element: with a 4-byte ULONG, n = 3
// takes 12 + 3 * 8 = 36 bytes.
inline constexpr size_t CbNewSSortOrderSet(ULONG n) {
  return offsetof(SSortOrderSet, aSort) + sizeof(SSortOrder) * n;
}

namespace zt::mapi {

// Whether the row's values satisfy the restriction (null: every row).
// Content restrictions compare strings and binaries; multi-valued properties
// match when any value does. Sub-object restrictions match nothing here:
// rows of these tables have no sub-objects.
bool RowMatches(const SRestriction* restriction, const SPropValue* values, ULONG count);

// Orders two rows by the sort order: negative, 0 or positive. A missing
// column sorts before every value.
int CompareRows(const SSortOrderSet* order, const SPropValue* a, ULONG na, const SPropValue* b,
                ULONG nb);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
