/*
 * Evaluates restrictions and sort orders against rows given as plain arrays of property values.
 * RowMatches walks the restriction tree recursively; its leaves look up their columns with Find,
 * and content and property tests go through AnyValue so that a multi-valued column is tried
 * element by element. Compare yields a three-way result that Relate turns into the answer for a
 * relational operator, and CompareRows sorts with the same lookup and comparison. No state is kept
 * between calls.
 */
#include "platform/mapi/restriction.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/com/ansi.h"
#include "platform/mapi/property_util.h"

namespace zt::mapi {
namespace {

bool IsString(ULONG type) { return type == PT_STRING8 || type == PT_UNICODE; }

// A null pointer reads as empty text. Callers check IsString first, since a value of another type
// would be read here as an lpszA pointer.
std::u16string TextOf(const SPropValue& v) {
  if (PROP_TYPE(v.ulPropTag) == PT_UNICODE)
    return v.Value.lpszW ? std::u16string(v.Value.lpszW) : std::u16string();
  return v.Value.lpszA ? zt::com::AnsiToWide(v.Value.lpszA) : std::u16string();
}

// Matches by identifier, then by type without the multi-value flag; the two string types stand for
// each other. A column holding PT_ERROR or PT_NULL counts as missing, so it fails RES_EXIST too.
const SPropValue* Find(const SPropValue* values, ULONG count, ULONG tag) {
  for (ULONG i = 0; i < count; ++i) {
    ULONG t = values[i].ulPropTag;
    if (PROP_ID(t) != PROP_ID(tag) || PROP_TYPE(t) == PT_ERROR || PROP_TYPE(t) == PT_NULL) continue;
    ULONG want = PROP_TYPE(tag) & ~MV_FLAG, have = PROP_TYPE(t) & ~MV_FLAG;
    if (want == PT_UNSPECIFIED || want == have || (IsString(want) && IsString(have)))
      return &values[i];
  }
  return nullptr;
}

// Element i of a multi-valued value as a single value.
SPropValue Element(const SPropValue& mv, ULONG i) {
  // The result borrows the pointers of mv, so it must not outlive mv and nothing in it is to be
  // freed.
  SPropValue v{};
  ULONG type = PROP_TYPE(mv.ulPropTag) & ~MV_FLAG;
  v.ulPropTag = CHANGE_PROP_TYPE(mv.ulPropTag, type);
  const _PV& x = mv.Value;
  switch (type) {
    case PT_I2: v.Value.i = x.MVi.lpi[i]; break;
    case PT_LONG: v.Value.l = x.MVl.lpl[i]; break;
    case PT_R4: v.Value.flt = x.MVflt.lpflt[i]; break;
    case PT_DOUBLE: v.Value.dbl = x.MVdbl.lpdbl[i]; break;
    case PT_APPTIME: v.Value.at = x.MVat.lpat[i]; break;
    case PT_CURRENCY: v.Value.cur = x.MVcur.lpcur[i]; break;
    case PT_I8: v.Value.li = x.MVli.lpli[i]; break;
    case PT_SYSTIME: v.Value.ft = x.MVft.lpft[i]; break;
    case PT_CLSID: v.Value.lpguid = &x.MVguid.lpguid[i]; break;
    case PT_BINARY: v.Value.bin = x.MVbin.lpbin[i]; break;
    case PT_STRING8: v.Value.lpszA = x.MVszA.lppszA[i]; break;
    case PT_UNICODE: v.Value.lpszW = x.MVszW.lppszW[i]; break;
    default: v.ulPropTag = PR_NULL; break;
  }
  return v;
}

// Calls test on the value, or on each element of a multi-valued one, until
// one passes.
template <class Test>
bool AnyValue(const SPropValue& v, Test test) {
  if (!(PROP_TYPE(v.ulPropTag) & MV_FLAG)) return test(v);
  // The multi-valued structures all begin with their count, so MVl.cValues reads it for any
  // element type. An empty array matches nothing.
  for (ULONG i = 0; i < v.Value.MVl.cValues; ++i)
    if (test(Element(v, i))) return true;
  return false;
}

// Compares two single values; strings of either form compare as text.
bool Compare(const SPropValue& a, const SPropValue& b, int* result) {
  ULONG ta = PROP_TYPE(a.ulPropTag), tb = PROP_TYPE(b.ulPropTag);
  if (IsString(ta) && IsString(tb) && ta != tb) {
    std::u16string x = TextOf(a), y = TextOf(b);
    *result = CompareIgnoreCase(x.c_str(), y.c_str());
    return true;
  }
  // False means "not comparable", which differs from "not equal": RowMatches then rejects the row
  // even for RELOP_NE, and CompareRows takes it as a tie.
  if (ta != tb) return false;
  *result = LPropCompareProp(const_cast<SPropValue*>(&a), const_cast<SPropValue*>(&b));
  return true;
}

bool Relate(ULONG relop, int c) {
  switch (relop) {
    case RELOP_LT: return c < 0;
    case RELOP_LE: return c <= 0;
    case RELOP_GT: return c > 0;
    case RELOP_GE: return c >= 0;
    case RELOP_EQ: return c == 0;
    case RELOP_NE: return c != 0;
    default: return false;  // RELOP_RE: no patterns here
  }
}

bool ContentMatches(ULONG fuzzy, const SPropValue& have, const SPropValue& want) {
  // The low 16 bits choose the kind of match; the case options lie above them and are tested
  // apart.
  ULONG how = fuzzy & 0xFFFF;
  ULONG th = PROP_TYPE(have.ulPropTag), tw = PROP_TYPE(want.ulPropTag);
  if (th == PT_BINARY && tw == PT_BINARY) {
    const SBinary& h = have.Value.bin;
    const SBinary& w = want.Value.bin;
    if (how == FL_FULLSTRING) return h.cb == w.cb && (h.cb == 0 || std::memcmp(h.lpb, w.lpb, h.cb) == 0);
    // With longer wanted values gone, the memcmp calls below stay within h.
    if (w.cb > h.cb) return false;
    if (how == FL_PREFIX) return w.cb == 0 || std::memcmp(h.lpb, w.lpb, w.cb) == 0;
    if (w.cb == 0) return true;
    // With h.cb 5 and w.cb 3 the offsets 0, 1 and 2 are tried.
    for (ULONG i = 0; i + w.cb <= h.cb; ++i)
      if (std::memcmp(h.lpb + i, w.lpb, w.cb) == 0) return true;
    return false;
  }
  if (!IsString(th) || !IsString(tw)) return false;
  std::u16string h = TextOf(have), w = TextOf(want);
  if (fuzzy & (FL_IGNORECASE | FL_LOOSE)) {
    for (auto& c : h) c = FoldCase(c);
    for (auto& c : w) c = FoldCase(c);
  }
  switch (how) {
    case FL_FULLSTRING: return h == w;
    // When h is shorter than w, compare takes what there is and gives a nonzero result, so no
    // length test is needed.
    case FL_PREFIX: return h.compare(0, w.size(), w) == 0;
    default: return h.find(w) != std::u16string::npos;
  }
}

}  // namespace

bool RowMatches(const SRestriction* r, const SPropValue* values, ULONG count) {
  if (r == nullptr) return true;
  switch (r->rt) {
    case RES_AND:
      // An empty AND passes and an empty OR fails, as neither loop finds a deciding child.
      for (ULONG i = 0; i < r->res.resAnd.cRes; ++i)
        if (!RowMatches(&r->res.resAnd.lpRes[i], values, count)) return false;
      return true;
    case RES_OR:
      for (ULONG i = 0; i < r->res.resOr.cRes; ++i)
        if (RowMatches(&r->res.resOr.lpRes[i], values, count)) return true;
      return false;
    case RES_NOT:
      // A leaf whose column is missing answers false, so a NOT around it accepts rows that lack
      // the column.
      return !RowMatches(r->res.resNot.lpRes, values, count);
    case RES_CONTENT: {
      const SContentRestriction& c = r->res.resContent;
      const SPropValue* have = Find(values, count, c.ulPropTag);
      if (have == nullptr || c.lpProp == nullptr) return false;
      return AnyValue(*have, [&](const SPropValue& v) { return ContentMatches(c.ulFuzzyLevel, v, *c.lpProp); });
    }
    case RES_PROPERTY: {
      const SPropertyRestriction& p = r->res.resProperty;
      const SPropValue* have = Find(values, count, p.ulPropTag);
      if (have == nullptr || p.lpProp == nullptr) return false;
      return AnyValue(*have, [&](const SPropValue& v) {
        int c = 0;
        return Compare(v, *p.lpProp, &c) && Relate(p.relop, c);
      });
    }
    case RES_COMPAREPROPS: {
      const SComparePropsRestriction& p = r->res.resCompareProps;
      const SPropValue* a = Find(values, count, p.ulPropTag1);
      const SPropValue* b = Find(values, count, p.ulPropTag2);
      int c = 0;
      return a && b && Compare(*a, *b, &c) && Relate(p.relop, c);
    }
    case RES_BITMASK: {
      const SBitMaskRestriction& b = r->res.resBitMask;
      const SPropValue* have = Find(values, count, b.ulPropTag);
      // A multi-valued long has another type and is refused here, so Value.ul is read only from a
      // single PT_LONG.
      if (have == nullptr || PROP_TYPE(have->ulPropTag) != PT_LONG) return false;
      bool zero = (have->Value.ul & b.ulMask) == 0;
      return b.relBMR == BMR_EQZ ? zero : !zero;
    }
    case RES_SIZE: {
      const SSizeRestriction& s = r->res.resSize;
      const SPropValue* have = Find(values, count, s.ulPropTag);
      if (have == nullptr) return false;
      ULONG size = UlPropSize(const_cast<SPropValue*>(have));
      // Compared rather than subtracted, because an unsigned difference would wrap: size 2 against
      // cb 5 must give -1.
      return Relate(s.relop, size < s.cb ? -1 : (size > s.cb ? 1 : 0));
    }
    case RES_EXIST:
      return Find(values, count, r->res.resExist.ulPropTag) != nullptr;
    case RES_COMMENT:
      return RowMatches(r->res.resComment.lpRes, values, count);
    default:
      return false;
  }
}

int CompareRows(const SSortOrderSet* order, const SPropValue* a, ULONG na, const SPropValue* b,
                ULONG nb) {
  if (order == nullptr) return 0;
  for (ULONG i = 0; i < order->cSorts; ++i) {
    ULONG tag = order->aSort[i].ulPropTag;
    const SPropValue* x = Find(a, na, tag);
    const SPropValue* y = Find(b, nb, tag);
    int c = 0;
    if (x == nullptr || y == nullptr) {
      // Two missing columns tie. The sign is turned below for a descending sort, which puts rows
      // without the column last.
      c = x ? 1 : (y ? -1 : 0);
    } else if (!Compare(*x, *y, &c)) {
      // Values that cannot be compared tie, leaving the decision to the next sort column.
      c = 0;
    }
    if (c != 0) return order->aSort[i].ulOrder == TABLE_SORT_DESCEND ? -c : c;
  }
  return 0;
}

}  // namespace zt::mapi
