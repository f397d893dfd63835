/*
 * Exercises the variant calls end to end: conversion between types, copying, copying through a
 * reference, and clearing. Small builders make tagged values, and each test then checks the
 * returned code, the tag and the payload. Texts go in and come back through the ANSI helpers, so
 * results compare as ordinary strings. What a test creates it also gives back, through
 * VariantClear for values that own something and SysFreeString for a string only referred to.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/ansi.h"
#include "platform/com/com_object.h"

namespace {

// Sets the tag but no payload, so a caller choosing a type with a value must fill the matching
// member before the variant is used.
VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT I4(LONG x) {
  VARIANT v = Make(VT_I4);
  v.lVal = x;
  return v;
}
VARIANT R8(double x) {
  VARIANT v = Make(VT_R8);
  v.dblVal = x;
  return v;
}
// The variant holds a freshly allocated string, so whoever receives it must pass it to
// VariantClear.
VARIANT Text(const char* s) {
  VARIANT v = Make(VT_BSTR);
  v.bstrVal = zt::com::AnsiToBstr(s);
  return v;
}
// VARIANT_TRUE is -1, not 1, which is why the conversions below expect a true to become -1.
VARIANT Bool(bool b) {
  VARIANT v = Make(VT_BOOL);
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// Counts its references, to see who holds it.
class Counted final : public zt::com::ComObject<Counted, IUnknown> {
 public:
  static Counted* Make() { return New(); }
  // Release returns the count left after the extra reference is dropped, so the figure is the true
  // one and nothing changes. The caller must hold a reference, or the Release would be the last.
  ULONG Refs() {
    AddRef();
    return Release();
  }
};

TEST(VariantCoercion, ConvertsNumbersTextsAndBooleans) {
  struct Case {
    const char* what;
    VARIANT from;
    VARTYPE to;
    HRESULT hr;
    double number;  // the numeric result, when the target is a number
    const char* text;  // the text result, when the target is VT_BSTR
  } cases[] = {
      {"i4 to i2", I4(300), VT_I2, S_OK, 300, nullptr},
      {"i4 too big for i2", I4(40000), VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {"largest i2", I4(32767), VT_I2, S_OK, 32767, nullptr},
      {"one past the largest i2", I4(32768), VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {"smallest i2", I4(-32768), VT_I2, S_OK, -32768, nullptr},
      {"one below the smallest i2", I4(-32769), VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {"largest ui1", I4(255), VT_UI1, S_OK, 255, nullptr},
      {"one past the largest ui1", I4(256), VT_UI1, DISP_E_OVERFLOW, 0, nullptr},
      {"negative to ui4", I4(-1), VT_UI4, DISP_E_OVERFLOW, 0, nullptr},
      {"half rounds to even (down)", R8(2.5), VT_I4, S_OK, 2, nullptr},
      {"half rounds to even (up)", R8(3.5), VT_I4, S_OK, 4, nullptr},
      {"negative half", R8(-2.5), VT_I4, S_OK, -2, nullptr},
      {"text to i4", Text(" 42 "), VT_I4, S_OK, 42, nullptr},
      {"text with fraction to i2", Text("7.5"), VT_I2, S_OK, 8, nullptr},
      {"text not a number", Text("4x2"), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"empty text", Text(""), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"hex text is not decimal", Text("0x10"), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"huge text", Text("1e400"), VT_R8, DISP_E_OVERFLOW, 0, nullptr},
      {"True text to bool", Text("True"), VT_BOOL, S_OK, -1, nullptr},
      {"bool to i4", Bool(true), VT_I4, S_OK, -1, nullptr},
      {"i4 to bool", I4(5), VT_BOOL, S_OK, -1, nullptr},
      {"empty to i4", Make(VT_EMPTY), VT_I4, S_OK, 0, nullptr},
      {"null to i4", Make(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"i4 to text", I4(-17), VT_BSTR, S_OK, 0, "-17"},
      {"r8 to text", R8(0.1), VT_BSTR, S_OK, 0, "0.1"},
      {"bool to text", Bool(true), VT_BSTR, S_OK, 0, "-1"},
      {"empty to text", Make(VT_EMPTY), VT_BSTR, S_OK, 0, ""},
      {"i4 to date", I4(25569), VT_DATE, S_OK, 25569, nullptr},
      {"text to dispatch", Text("x"), VT_DISPATCH, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"to an unknown type", I4(1), VT_CY, DISP_E_BADVARTYPE, 0, nullptr},
  };
  for (Case& c : cases) {
    // The 99 is a marker: a failed conversion must leave both this tag and this value in place.
    VARIANT out = I4(99);
    HRESULT hr = VariantChangeType(&out, &c.from, 0, c.to);
    EXPECT_EQ(hr, c.hr) << c.what;
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(out.vt, c.to) << c.what;
      if (c.text) {
        EXPECT_EQ(zt::com::BstrToAnsi(out.bstrVal), c.text) << c.what;
      } else {
        // Widening to VT_R8 lets one comparison serve all the numeric targets: text "7.5" becomes
        // the VT_I2 8 and is compared as 8.0, and a true is compared as -1.0.
        VARIANT r8 = Make(VT_EMPTY);
        ASSERT_EQ(VariantChangeType(&r8, &out, 0, VT_R8), S_OK) << c.what;
        EXPECT_DOUBLE_EQ(r8.dblVal, c.number) << c.what;
      }
    } else {
      EXPECT_EQ(out.vt, VT_I4) << "a failed conversion leaves dest alone: " << c.what;
      EXPECT_EQ(out.lVal, 99) << c.what;
    }
    VariantClear(&out);
    // The loop takes each case by reference, so this releases the string in the table itself and
    // not in a copy.
    VariantClear(&c.from);
  }
}

TEST(VariantCoercion, AlphaBoolFlagSpellsTheValue) {
  VARIANT b = Bool(false), out = Make(VT_EMPTY);
  // Without the flag a boolean becomes a number as text, as the "-1" in the table above shows.
  ASSERT_EQ(VariantChangeType(&out, &b, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_EQ(zt::com::BstrToAnsi(out.bstrVal), "False");
  VariantClear(&out);
}

TEST(VariantCoercion, DereferencesReferencesAndConvertsInPlace) {
  LONG target = 1234;
  VARIANT ref = Make(VT_BYREF | VT_I4);
  ref.plVal = &target;
  VARIANT out = Make(VT_EMPTY);
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(zt::com::BstrToAnsi(out.bstrVal), "1234");
  // The only source is the string "1234" held by out itself, so it has to be read before it is
  // replaced by the number.
  ASSERT_EQ(VariantChangeType(&out, &out, 0, VT_I2), S_OK) << "dest may be src";
  EXPECT_EQ(out.vt, VT_I2);
  EXPECT_EQ(out.iVal, 1234);
  VariantClear(&out);
}

TEST(VariantOwnership, CopyAndClearBalanceReferencesAndStrings) {
  Counted* obj = Counted::Make();
  VARIANT a = Make(VT_UNKNOWN);
  a.punkVal = obj;  // takes the creation reference
  VARIANT b = Make(VT_EMPTY);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_EQ(obj->Refs(), 2u);
  // Copying onto itself must neither add a reference nor lose one, so the count stays at 2.
  EXPECT_EQ(VariantCopy(&b, &b), S_OK);
  EXPECT_EQ(obj->Refs(), 2u);
  VARIANT asDispatch = Make(VT_EMPTY);
  EXPECT_EQ(VariantChangeType(&asDispatch, &a, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH)
      << "an object without IDispatch";
  EXPECT_EQ(VariantClear(&b), S_OK);
  // Back to 1, held by a alone: the refused conversion to VT_DISPATCH kept no reference either.
  EXPECT_EQ(obj->Refs(), 1u);
  EXPECT_EQ(b.vt, VT_EMPTY);

  VARIANT s = Text("copied"), t = Make(VT_EMPTY);
  ASSERT_EQ(VariantCopy(&t, &s), S_OK);
  // Each variant needs a string of its own, since both are cleared below and a shared one would be
  // freed twice.
  EXPECT_NE(t.bstrVal, s.bstrVal);
  EXPECT_EQ(zt::com::BstrToAnsi(t.bstrVal), "copied");
  VariantClear(&s);
  VariantClear(&t);
  VariantClear(&a);
}

TEST(VariantOwnership, CopyIndCopiesTheReferencedValue) {
  BSTR text = zt::com::AnsiToBstr("behind a reference");
  VARIANT ref = Make(VT_BYREF | VT_BSTR);
  ref.pbstrVal = &text;
  VARIANT out = Make(VT_EMPTY);
  ASSERT_EQ(VariantCopyInd(&out, &ref), S_OK);
  EXPECT_EQ(out.vt, VT_BSTR);
  EXPECT_NE(out.bstrVal, text);
  EXPECT_EQ(zt::com::BstrToAnsi(out.bstrVal), "behind a reference");
  VariantClear(&out);
  EXPECT_EQ(VariantClear(&ref), S_OK) << "a reference owns nothing";
  // Clearing ref left the string alone, so text still has to be freed here, once.
  SysFreeString(text);
}

TEST(VariantOwnership, UnknownTypesAreRefused) {
  VARIANT v = Make(0x77);
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  // A refused clear leaves the tag as it was, so the same variant can serve as the bad source for
  // the copy below.
  EXPECT_EQ(v.vt, 0x77);
  VARIANT out = Make(VT_EMPTY);
  EXPECT_EQ(VariantCopy(&out, &v), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
