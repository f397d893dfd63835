/*
 * Drives PagingCursor over a fake sorted list in pages of 16. First and Last fetch from a sentinel
 * key; Next and Previous move within the page and, at its edge, call the fetcher again with the
 * key of the entry they stand on. A null entry with S_OK means there is nothing further, while a
 * failed fetch returns its error and also leaves the entry null. The list counts fetches and can
 * be told to fail, which lets the tests see when the page is refilled, kept or emptied.
 */
#include "admin/model/pattern/paging_cursor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zt::admin {
namespace {

using Cursor = PagingCursor<std::string, 16>;

// A server list in ascending order, handing out blocks as a master does:
// forward from a key (the key's own entry first, when there is one),
// backward as the entries before the key in ascending order.
class FakeList {
 public:
  explicit FakeList(int count) {
    for (int i = 1; i <= count; ++i) {
      char name[16];
      // The leading zero keeps string order equal to number order, so u09 sorts before u10; this
      // holds up to 99 entries.
      std::snprintf(name, sizeof name, "u%02d", i);
      names_.push_back(name);
    }
  }
  Cursor::Fetch Fetcher() {
    return [this](const std::string& from, bool forward, Cursor::Page* page) {
      ++fetches;
      if (fail) return E_FAIL;
      std::vector<std::string> block;
      if (forward) {
        // Up to 17 are taken because the key's own entry may be among them: from u16 the block is
        // u16 to u32, and dropping u16 leaves a full 16. From the empty key nothing is dropped,
        // and Append refuses the 17th.
        for (const std::string& n : names_)
          if (n >= from && block.size() < 17) block.push_back(n);
        if (!block.empty() && block.front() == from) block.erase(block.begin());  // the key itself
      } else {
        for (const std::string& n : names_)
          if (n < from) block.push_back(n);
        // Keeps the 16 nearest the key: of 20 entries before the last key, u05 to u20 remain.
        if (block.size() > 16) block.erase(block.begin(), block.end() - 16);
      }
      for (const std::string& n : block) page->Append(n);
      return S_OK;
    };
  }
  int fetches = 0;
  bool fail = false;

 private:
  std::vector<std::string> names_;
};

const std::string kFirstKey = "";
// Sorts after every name in the list, since std::string compares chars as unsigned bytes.
const std::string kLastKey = "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff";

std::string At(const std::string* entry) { return entry ? *entry : "<null>"; }

TEST(PagingCursor, WalksTwentyEntriesForwardAcrossTheBlockBoundary) {
  FakeList list(20);
  Cursor cursor;
  const std::string* entry = nullptr;
  ASSERT_EQ(cursor.First(kFirstKey, list.Fetcher(), &entry), S_OK);
  std::vector<std::string> seen{At(entry)};
  for (;;) {
    ASSERT_EQ(cursor.Next(list.Fetcher(), &entry), S_OK);
    if (!entry) break;
    seen.push_back(*entry);
    if (*entry == "u17") {
      EXPECT_EQ(cursor.cursor(), 0u);  // a fresh block
    }
  }
  ASSERT_EQ(seen.size(), 20u);
  EXPECT_EQ(seen.front(), "u01");
  EXPECT_EQ(seen.back(), "u20");
  EXPECT_EQ(list.fetches, 3);  // two blocks, and the empty one past the end
  // The end emptied the page: Previous has nothing until First or Last.
  ASSERT_EQ(cursor.Previous(list.Fetcher(), &entry), S_OK);
  EXPECT_EQ(entry, nullptr);
}

TEST(PagingCursor, WalksBackwardFromTheLastEntry) {
  FakeList list(20);
  Cursor cursor;
  const std::string* entry = nullptr;
  ASSERT_EQ(cursor.Last(kLastKey, list.Fetcher(), &entry), S_OK);
  std::vector<std::string> seen{At(entry)};
  for (;;) {
    // The first page is u05 to u20, so the step back from u05 fetches u01 to u04, and the one from
    // u01 finds nothing.
    ASSERT_EQ(cursor.Previous(list.Fetcher(), &entry), S_OK);
    if (!entry) break;
    seen.push_back(*entry);
  }
  ASSERT_EQ(seen.size(), 20u);
  EXPECT_EQ(seen.front(), "u20");
  EXPECT_EQ(seen.back(), "u01");
}

struct EmptyCase {
  const char* name;
  int entries;
  bool fresh_next;  // Next or Previous on a view that never fetched
};

TEST(PagingCursor, AnswersNothingWithoutEntriesOrBeforeTheFirstFetch) {
  const EmptyCase cases[] = {{"no entries", 0, false}, {"fresh view", 5, true}};
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeList list(c.entries);
    Cursor cursor;
    const std::string* entry = nullptr;
    if (!c.fresh_next) {
      EXPECT_EQ(cursor.First(kFirstKey, list.Fetcher(), &entry), S_OK);
      EXPECT_EQ(entry, nullptr);
      EXPECT_EQ(cursor.Last(kLastKey, list.Fetcher(), &entry), S_OK);
      EXPECT_EQ(entry, nullptr);
    }
    EXPECT_EQ(cursor.Next(list.Fetcher(), &entry), S_OK);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(cursor.Previous(list.Fetcher(), &entry), S_OK);
    EXPECT_EQ(entry, nullptr);
  }
}

TEST(PagingCursor, AFailedFirstOrLastLeavesThePageEmpty) {
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "Last" : "First");
    FakeList list(20);
    Cursor cursor;
    const std::string* entry = nullptr;
    ASSERT_EQ(cursor.First(kFirstKey, list.Fetcher(), &entry), S_OK);
    list.fail = true;
    EXPECT_EQ(last ? cursor.Last(kLastKey, list.Fetcher(), &entry) : cursor.First(kFirstKey, list.Fetcher(), &entry),
              E_FAIL);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(cursor.page().count, 0u);
    list.fail = false;
    // The list answers again, yet the empty page holds no entry to continue from, so Next still
    // gives null.
    EXPECT_EQ(cursor.Next(list.Fetcher(), &entry), S_OK);
    EXPECT_EQ(entry, nullptr);
  }
}

TEST(PagingCursor, AFailedNextOrPreviousKeepsItsPlaceForTheSameMoveAgain) {
  FakeList list(40);
  Cursor cursor;
  const std::string* entry = nullptr;
  ASSERT_EQ(cursor.First(kFirstKey, list.Fetcher(), &entry), S_OK);
  // Fifteen moves from u01 reach u16, the last slot of the page, so the next move has to fetch.
  for (int i = 0; i < 15; ++i) cursor.Next(list.Fetcher(), &entry);
  EXPECT_EQ(At(entry), "u16");
  list.fail = true;
  EXPECT_EQ(cursor.Next(list.Fetcher(), &entry), E_FAIL);
  EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(cursor.page().count, 16u) << "the page is kept";
  list.fail = false;
  EXPECT_EQ(cursor.Next(list.Fetcher(), &entry), S_OK);
  EXPECT_EQ(At(entry), "u17") << "no entry lost or repeated";
  // Backward from the page's first entry likewise.
  list.fail = true;
  EXPECT_EQ(cursor.Previous(list.Fetcher(), &entry), E_FAIL);
  EXPECT_EQ(entry, nullptr);
  list.fail = false;
  // u17 opened the new page, so going back fetches the 16 entries before it and lands on the last
  // of them.
  EXPECT_EQ(cursor.Previous(list.Fetcher(), &entry), S_OK);
  EXPECT_EQ(At(entry), "u16");
}

TEST(PagingCursor, APageNeverHoldsMoreThanItsSlots) {
  Cursor::Page page;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(page.Append("k"));
  EXPECT_FALSE(page.Append("surplus"));
  EXPECT_EQ(page.count, 16u);
}

}  // namespace
}  // namespace zt::admin
