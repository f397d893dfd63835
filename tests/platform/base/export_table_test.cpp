// Exports found through a library's table: by ordinal, by a decorated name,
// by a plain name, and nothing for what the table does not hold.
#include <gtest/gtest.h>

#include "platform/base/dynamic_library.h"

namespace {

TEST(ExportTable, FindsExportsByOrdinalDecoratedAndPlainName) {
  void* library = DynamicLibraryOpen(ZT_UNSTAMPED_LIB);
  ASSERT_NE(library, nullptr) << DynamicLibraryError();
  // The loader's own lookup by name gives the address that the decorated name, the plain name and
  // ordinal 7 must all lead back to.
  void* answer = DynamicLibrarySymbol(library, "zt_test_unstamped_answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(DynamicLibraryExport(library, "_zt_test_unstamped_answer@0"), answer);
  EXPECT_EQ(DynamicLibraryExport(library, "zt_test_unstamped_answer"), answer);
  EXPECT_EQ(DynamicLibraryExportByOrdinal(library, 7), answer);
  // Ordinal 9 may lead outside the library itself, so it is checked for an address and not
  // compared with answer; ordinal 8 must give null.
  EXPECT_NE(DynamicLibraryExportByOrdinal(library, 9), nullptr) << "a symbol of the library it depends on";
  EXPECT_EQ(DynamicLibraryExportByOrdinal(library, 8), nullptr);
  EXPECT_EQ(DynamicLibraryExport(library, "_zt_test_stamped_answer@0"), nullptr);
  EXPECT_EQ(DynamicLibraryExport(library, nullptr), nullptr);
  EXPECT_TRUE(DynamicLibraryClose(library));
}

TEST(ExportTable, ALibraryWithoutATableHasNoOrdinals) {
  void* library = DynamicLibraryOpen(ZT_STAMPED_LIB);
  ASSERT_NE(library, nullptr) << DynamicLibraryError();
  EXPECT_EQ(DynamicLibraryExportByOrdinal(library, 1), nullptr);
  // The error text is read straight after the failed lookup, before another call can replace it.
  EXPECT_NE(DynamicLibraryError().find("no table"), std::string::npos);
  // A missing table stops lookups by ordinal, while the plain name must still be found.
  EXPECT_NE(DynamicLibraryExport(library, "zt_test_stamped_answer"), nullptr);
  EXPECT_TRUE(DynamicLibraryClose(library));
  EXPECT_EQ(DynamicLibraryExportByOrdinal(nullptr, 1), nullptr);
}

}  // namespace
