// Trace aids: the names of property tags, the dumps and the allocator
// wrappers.
#include "mapi/providers/trace_aids.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "mapi/providers/library_state.h"
#include "platform/mapi/mapi_guids.h"
#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/provider_base_fixture.h"

namespace {

using TraceAidsTest = zttest::ProviderBaseTest;

// Checks the tag name table and its lookup first, without a fixture, then the dump functions and
// allocator wrappers, whose output is read back from the trace. Reading the trace empties it, so
// each comparison sees only what was written since the last one. The allocator test changes global
// function pointers and has to put them back at its end.
TEST(PropNames, NameTagsByTheirFullTag) {
  // The type in the low half of a tag counts: 0x3001001E has a name while 0x3001001F has none.
  // Type 0x000A gives ERROR whatever the id, so 0x6601000A is ERROR although 0x66010102 is
  // unknown.
  const struct {
    ULONG tag;
    const char* name;
  } cases[] = {
      {0x3001001E, "PR_DISPLAY_NAME"},      {0x3001001F, "<unknown>"},
      {0x3001000A, "ERROR"},                {0x00000001, "PR_NULL"},
      {0x3F010102, "PR_CONTROL_STRUCTURE"}, {0x3F080003, "PR_INITIAL_DETAILS_PANE"},
      {0x37010102, "PR_ATTACH_DATA_BIN"},   {0x3701000D, "PR_ATTACH_DATA_OBJ"},
      {0x00000000, "<unknown>"},            {0xFFFFFFFF, "<unknown>"},
      {0x6601000A, "ERROR"},                {0x66010102, "<unknown>"},
  };
  for (const auto& c : cases) EXPECT_STREQ(GetPropName(c.tag), c.name) << std::hex << c.tag;
}

TEST(PropNames, TheTableHoldsEachStandardTagOnceInAscendingOrder) {
  const auto table = StandardPropNames();
  ASSERT_EQ(table.size(), 421u);
  std::set<std::string> names;
  for (size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      // Strictly ascending order also rules out a tag listed twice; the set of names below does
      // the same for the names.
      EXPECT_LT(table[i - 1].ulPropTag, table[i].ulPropTag) << table[i].szName;
    }
    EXPECT_TRUE(names.insert(table[i].szName).second) << table[i].szName;
    EXPECT_NE(PROP_TYPE(table[i].ulPropTag), PT_UNICODE) << table[i].szName;
    // Looking up each entry covers the first and last ones too, where a search is most easily off
    // by one.
    EXPECT_STREQ(GetPropName(table[i].ulPropTag), table[i].szName);
  }
}

// Every tag the platform's tag header names (its 8-bit names; the _A and _W
// forms aside) has the same value in the table.
TEST(PropNames, AgreeWithEveryTagThePlatformHeaderNames) {
  std::ifstream header(ZT_SOURCE_DIR "/platform/mapi/property_tags.h");
  ASSERT_TRUE(header) << "the platform's tag header";
  std::stringstream text;
  text << header.rdbuf();
  const std::string source = text.str();
  std::map<std::string, ULONG> table;
  for (const PropName& entry : StandardPropNames()) table[entry.szName] = entry.ulPropTag;

  // Only declarations written in exactly this form, with eight hex digits, are found; others are
  // passed over silently.
  const std::regex line(R"(inline constexpr ULONG (PR_\w+) = (0x[0-9A-Fa-f]{8});)");
  int compared = 0;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), line); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (name.ends_with("_A") || name.ends_with("_W")) continue;
    const ULONG tag = static_cast<ULONG>(std::stoul((*it)[2], nullptr, 16));
    // This has to stop the test before the next line, since indexing the map with an absent name
    // would insert it with tag 0.
    ASSERT_TRUE(table.count(name)) << name << " is no standard tag of the table";
    EXPECT_EQ(table[name], tag) << name;
    ++compared;
  }
  // Without a minimum the test would pass even if the pattern matched nothing, for instance after
  // the header's layout changed.
  EXPECT_GT(compared, 100);
}

TEST_F(TraceAidsTest, TagArrayLinesAreNumberedFromZero) {
  SizedSPropTagArray(3, tags) = {3, {PR_DISPLAY_NAME, PR_ENTRYID, 0x6601000A}};
  DumpTagArray(reinterpret_cast<LPSPropTagArray>(&tags));
  EXPECT_EQ(Traced(),
            "000: 3001001e PR_DISPLAY_NAME\n"
            "001: 0fff0102 PR_ENTRYID\n"
            "002: 6601000a ERROR\n");
  // A null array is reported in the trace instead of being read.
  DumpTagArray(nullptr);
  EXPECT_TRUE(Traced().ends_with("lpt == NULL\n"));
}

TEST_F(TraceAidsTest, ValueLinesNameEachValuesTag) {
  SPropValue values[2]{};
  values[0].ulPropTag = PR_SUBJECT;
  // The tag has the Unicode type, for which the table holds no entries, so it is traced as
  // unknown.
  values[1].ulPropTag = 0x0E1D001F;
  DumpPropValues(2, values);
  EXPECT_EQ(Traced(), "000: 0037001e PR_SUBJECT\n001: 0e1d001f <unknown>\n");
}

TEST_F(TraceAidsTest, NamedPropertyLinesByKind) {
  GUID set = PS_PUBLIC_STRINGS;
  // The last character, U+00E4, is expected in the trace as the single byte E4, not as a two-byte
  // UTF-8 sequence.
  std::u16string word = u"Kunde\u00E4";
  MAPINAMEID byId{&set, MNID_ID, {}};
  byId.Kind.lID = 0x8001;
  MAPINAMEID byName{&set, MNID_STRING, {}};
  byName.Kind.lpwstrName = word.data();
  MAPINAMEID other{&set, 7, {}};
  LPMAPINAMEID names[] = {&byId, &byName, &other};
  DumpPropNames(3, names);
  EXPECT_EQ(Traced(), "000 00008001\n001 Kunde\xE4\n002 ??\n");
}

TEST_F(TraceAidsTest, EventMaskNamesItsBitsInTheTablesOrder) {
  // 0x62 is 0x02 + 0x20 + 0x40: new mail, moved and copied. Copied is expected before moved
  // although its bit is higher, because the table's order decides, not the bits'.
  DumpNotifMask(0x62);
  const std::string traced = Traced();
  const size_t newMail = traced.find("] fnevNewMail\n");
  const size_t copied = traced.find("] fnevObjectCopied\n");
  const size_t moved = traced.find("] fnevObjectMoved\n");
  ASSERT_NE(newMail, std::string::npos) << traced;
  ASSERT_NE(copied, std::string::npos) << traced;
  ASSERT_NE(moved, std::string::npos) << traced;
  EXPECT_LT(newMail, copied);
  EXPECT_LT(copied, moved);
  EXPECT_EQ(std::count(traced.begin(), traced.end(), '\n'), 3);
  DumpNotifMask(0x100);
  EXPECT_EQ(Traced(), "") << "only the low byte is named";
}

TEST_F(TraceAidsTest, AllocatorWrappersCallTheSavedOnesAndTraceThem) {
  InstallAllocTrace();
  InstallAllocTrace();  // the wrappers never wrap themselves
  ASSERT_EQ(gAllocBuff, TraceAllocBuffer);
  void* block = nullptr;
  ASSERT_EQ(gAllocBuff(16, &block), S_OK);
  void* more = nullptr;
  ASSERT_EQ(gAllocMore(8, block, &more), S_OK);
  EXPECT_EQ(gFreeBuff(block), 0u);
  const std::string traced = Traced();
  char address[32];
  // The newline is part of the text searched for, so an address that merely begins with the same
  // digits does not match. All three lines must show this block: AllocateMore traces the block it
  // extends, not the new piece.
  std::snprintf(address, sizeof address, "%lx\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(block)));
  EXPECT_NE(traced.find(std::string("AllocateBuffer = ") + address), std::string::npos) << traced;
  EXPECT_NE(traced.find(std::string("AllocateMore = ") + address), std::string::npos) << traced;
  EXPECT_NE(traced.find(std::string("FreeBuffer = ") + address), std::string::npos) << traced;
  // The pointers are global, so the plain allocators are restored for whatever runs next. The
  // extra piece needs no free of its own, having gone with its block.
  gAllocBuff = MAPIAllocateBuffer;
  gAllocMore = MAPIAllocateMore;
  gFreeBuff = MAPIFreeBuffer;
}

}  // namespace
