// The property helpers: tag arithmetic, deep copies that outlive their
// source, finding, ordering and the string-form change.
#include "platform/mapi/property_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mapi/property_tags.h"

namespace {

// Checks the free functions that work on single property values and arrays of them. Small builders
// make values on the stack that borrow the caller's text or bytes; the tests feed these to the
// copy, find, compare, convert and size helpers, mostly from tables of cases. Where a helper
// allocates, the new memory is chained to a root block from MAPIAllocateBuffer, so one
// MAPIFreeBuffer on the root releases the result with everything it points to.
SPropValue Long(ULONG id, LONG v) {
  SPropValue p{};
  p.ulPropTag = PROP_TAG(PT_LONG, id);
  p.Value.l = v;
  return p;
}
SPropValue Str(ULONG tag, const char* s) {
  SPropValue p{};
  p.ulPropTag = tag;
  p.Value.lpszA = const_cast<char*>(s);
  return p;
}
// Borrows the bytes without copying them, so data must outlive the value. The count is separate
// because binary data may contain zeros.
SPropValue Bin(ULONG tag, const void* data, ULONG cb) {
  SPropValue p{};
  p.ulPropTag = tag;
  p.Value.bin = SBinary{cb, static_cast<LPBYTE>(const_cast<void*>(data))};
  return p;
}

TEST(PropertyTags, HelpersSplitAndJoinTheTag) {
  // The upper 16 bits of a tag are the id, the lower 16 the type: 0x8001101E splits into id 0x8001
  // and type 0x101E. Joining the two parts must give the same tag again.
  struct Case {
    ULONG tag, type, id;
  } cases[] = {
      {PR_DISPLAY_NAME, PT_STRING8, 0x3001},
      {PR_DISPLAY_NAME_W, PT_UNICODE, 0x3001},
      {PR_ATTACH_DATA_BIN, PT_BINARY, 0x3701},
      {PR_RECIPIENT_TYPE, PT_LONG, 0x0C15},
      {PR_NULL, PT_NULL, 0},
      {0x8001101E, PT_MV_STRING8, 0x8001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PROP_TYPE(c.tag), c.type) << std::hex << c.tag;
    EXPECT_EQ(PROP_ID(c.tag), c.id) << std::hex << c.tag;
    EXPECT_EQ(PROP_TAG(c.type, c.id), c.tag) << std::hex << c.tag;
  }
  // The id 0x0037 stays and the type becomes 0x000A.
  EXPECT_EQ(CHANGE_PROP_TYPE(PR_SUBJECT, PT_ERROR), 0x0037000Au);
}

TEST(PropCopyMore, CopiesEveryPointedValueIntoTheParent) {
  char text[] = "Angebot";
  BYTE bytes[] = {1, 2, 3, 0, 5};
  LPSTR strings[] = {const_cast<char*>("a"), const_cast<char*>("bc")};
  // The second entry is empty with a null pointer, which the copy has to accept inside an array.
  SBinary bins[] = {{2, bytes}, {0, nullptr}};
  GUID guid = {0x00020329, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  SPropValue sources[5]{};
  sources[0] = Str(PR_SUBJECT, text);
  sources[1] = Bin(PR_ENTRYID, bytes, sizeof bytes);
  sources[2].ulPropTag = PROP_TAG(PT_MV_STRING8, 0x8000);
  sources[2].Value.MVszA = SLPSTRArray{2, strings};
  sources[3].ulPropTag = PROP_TAG(PT_MV_BINARY, 0x8001);
  sources[3].Value.MVbin = SBinaryArray{2, bins};
  sources[4].ulPropTag = PROP_TAG(PT_CLSID, 0x8002);
  sources[4].Value.lpguid = &guid;

  void* root = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(sizeof sources, &root), S_OK);
  auto* copies = static_cast<LPSPropValue>(root);
  // Passing root as the parent ties the extra blocks to it, which is why the single free at the
  // end is enough.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(PropCopyMore(&copies[i], &sources[i], MAPIAllocateMore, root), S_OK);
  // The copies no longer depend on the sources.
  text[0] = 'X';
  // Changing the sources exposes a shallow copy: it would now read "Xngebot" and start with 9.
  bytes[0] = 9;
  EXPECT_STREQ(copies[0].Value.lpszA, "Angebot");
  EXPECT_NE(copies[1].Value.bin.lpb, bytes);
  EXPECT_EQ(copies[1].Value.bin.cb, 5u);
  EXPECT_EQ(copies[1].Value.bin.lpb[0], 1);
  EXPECT_STREQ(copies[2].Value.MVszA.lppszA[1], "bc");
  EXPECT_NE(copies[2].Value.MVszA.lppszA, strings);
  EXPECT_EQ(copies[3].Value.MVbin.lpbin[0].lpb[0], 1);
  EXPECT_EQ(copies[3].Value.MVbin.lpbin[1].cb, 0u);
  EXPECT_TRUE(IsEqualGUID(*copies[4].Value.lpguid, guid));
  EXPECT_NE(copies[4].Value.lpguid, &guid);
  MAPIFreeBuffer(root);
}

TEST(PropCopyMore, RefusesUnknownTypesAndNullArguments) {
  SPropValue src{};
  src.ulPropTag = PROP_TAG(0x0099, 0x8000);
  SPropValue dest{};
  void* root = nullptr;
  // The block's size is irrelevant; it just serves as a valid parent, so that the refusals come
  // from the other arguments.
  ASSERT_EQ(MAPIAllocateBuffer(4, &root), S_OK);
  EXPECT_EQ(PropCopyMore(&dest, &src, MAPIAllocateMore, root), MAPI_E_INVALID_TYPE);
  EXPECT_EQ(PropCopyMore(nullptr, &src, MAPIAllocateMore, root), MAPI_E_INVALID_PARAMETER);
  EXPECT_EQ(PropCopyMore(&dest, &src, nullptr, root), MAPI_E_INVALID_PARAMETER);
  MAPIFreeBuffer(root);
}

// Unlike PropCopyMore, which needs a parent block, ScDupPropset allocates the array itself, and
// its strings go with it on the free.
TEST(ScDupPropset, OneFreeReleasesTheWholeSet) {
  SPropValue values[] = {Str(PR_DISPLAY_NAME, "Meier"), Long(0x3000, 7)};
  LPSPropValue copy = nullptr;
  ASSERT_EQ(ScDupPropset(2, values, MAPIAllocateBuffer, &copy), S_OK);
  EXPECT_STREQ(copy[0].Value.lpszA, "Meier");
  EXPECT_EQ(copy[1].Value.l, 7);
  MAPIFreeBuffer(copy);
}

// The type is part of the match: the stored 8-bit name is not found under its Unicode tag, but
// PT_UNSPECIFIED with id 0x3001 finds it. A null array gives null even with a count of 3.
TEST(PpropFindProp, MatchesTheWholeTagOrAnyTypeForUnspecified) {
  SPropValue values[] = {Long(0x0C15, 1), Str(PR_DISPLAY_NAME, "x"), Long(0x3000, 3)};
  struct Case {
    ULONG tag;
    int index;  // -1: not found
  } cases[] = {
      {PR_DISPLAY_NAME, 1},
      {PR_DISPLAY_NAME_W, -1},
      {PROP_TAG(PT_UNSPECIFIED, 0x3001), 1},
      {PR_ROWID, 2},
      {PR_SUBJECT, -1},
  };
  for (const Case& c : cases) {
    LPSPropValue found = PpropFindProp(values, 3, c.tag);
    EXPECT_EQ(found, c.index < 0 ? nullptr : &values[c.index]) << std::hex << c.tag;
  }
  EXPECT_EQ(PpropFindProp(nullptr, 3, PR_ROWID), nullptr);
}

TEST(LPropCompareProp, OrdersEachTypeAsACallerExpects) {
  BYTE ab[] = {1, 2}, abc[] = {1, 2, 3}, b[] = {2};
  SPropValue t1{}, t2{}, f1{}, f2{};
  t1.ulPropTag = t2.ulPropTag = PR_CREATION_TIME;
  // The high word has to decide: t1 is 0x1FFFFFFFF and t2 is 0x200000000, so t1 is earlier despite
  // its larger low word.
  t1.Value.ft = FILETIME{0xFFFFFFFF, 1};
  t2.Value.ft = FILETIME{0, 2};
  f1.ulPropTag = f2.ulPropTag = PR_RESPONSIBILITY;
  f1.Value.b = 0;
  f2.Value.b = 7;
  struct Case {
    SPropValue a, b;
    int sign;
  } cases[] = {
      {Long(1, -5), Long(1, 3), -1},
      {Long(1, 3), Long(1, 3), 0},
      {Str(PR_SUBJECT, "meier"), Str(PR_SUBJECT, "MEIER"), 0},
      {Str(PR_SUBJECT, "M\xfcller"), Str(PR_SUBJECT, "M\xdcLLER"), 0},
      {Str(PR_SUBJECT, "Adler"), Str(PR_SUBJECT, "baum"), -1},
      {Bin(PR_ENTRYID, ab, 2), Bin(PR_ENTRYID, abc, 3), -1},
      {Bin(PR_ENTRYID, b, 1), Bin(PR_ENTRYID, abc, 3), 1},
      {t1, t2, -1},
      {f2, f1, 1},
      {Long(1, 99), Str(PR_SUBJECT, "a"), -1},  // by type
  };
  for (const Case& c : cases) {
    LONG r = LPropCompareProp(const_cast<SPropValue*>(&c.a), const_cast<SPropValue*>(&c.b));
    // Reduces the result to -1, 0 or 1, since its sign is what counts. In the table, case is
    // ignored for strings, umlauts included; for binary values {1,2} sorts before {1,2,3}, but {2}
    // after it, because bytes decide before length.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << std::hex << c.a.ulPropTag;
  }
}

TEST(ConvertStringProp, ChangesBetweenTheCodePageAndUtf16BothWays) {
  void* root = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(4, &root), S_OK);
  // The byte 0x80 is the telling one: it must become the euro sign U+20AC, as in Windows-1252,
  // where Latin-1 would give a control character.
  SPropValue narrow = Str(PR_SUBJECT, "Gr\xfc\xdf\x80");
  SPropValue wide{};
  ASSERT_EQ(zt::mapi::ConvertStringProp(narrow, PT_UNICODE, &wide, MAPIAllocateMore, root), S_OK);
  EXPECT_EQ(wide.ulPropTag, PR_SUBJECT_W);
  EXPECT_EQ(std::u16string(wide.Value.lpszW), u"Gr\u00fc\u00df\u20ac");
  SPropValue back{};
  ASSERT_EQ(zt::mapi::ConvertStringProp(wide, PT_STRING8, &back, MAPIAllocateMore, root), S_OK);
  EXPECT_EQ(back.ulPropTag, PR_SUBJECT);
  EXPECT_STREQ(back.Value.lpszA, "Gr\xfc\xdf\x80");

  // The empty string must survive as an entry of its own, so the count stays 2.
  LPSTR list[] = {const_cast<char*>("\xe4"), const_cast<char*>("")};
  SPropValue mv{};
  mv.ulPropTag = PROP_TAG(PT_MV_STRING8, 0x8000);
  mv.Value.MVszA = SLPSTRArray{2, list};
  SPropValue mvw{};
  ASSERT_EQ(zt::mapi::ConvertStringProp(mv, PT_MV_UNICODE, &mvw, MAPIAllocateMore, root), S_OK);
  ASSERT_EQ(mvw.Value.MVszW.cValues, 2u);
  EXPECT_EQ(std::u16string(mvw.Value.MVszW.lppszW[0]), u"\u00e4");
  EXPECT_EQ(std::u16string(mvw.Value.MVszW.lppszW[1]), u"");
  MAPIFreeBuffer(root);
}

TEST(UlPropSize, CountsTheDataBeyondTheValue) {
  BYTE bytes[7] = {};
  struct Case {
    SPropValue value;
    ULONG size;
  } cases[] = {
      {Long(1, 5), 4},
      {Str(PR_SUBJECT, "abc"), 4},
      {Bin(PR_ENTRYID, bytes, 7), 7},
  };
  for (const Case& c : cases) EXPECT_EQ(UlPropSize(const_cast<SPropValue*>(&c.value)), c.size);
}

}  // namespace
