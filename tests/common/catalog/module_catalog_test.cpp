/*
 * Checks how a module's path becomes the path of its catalog, and what lookups return once that
 * catalog is loaded or found missing. The path rules are tested directly from a table. The loading
 * tests write module and catalog files first, then load and look up inside a child process, whose
 * exit status 0 means the text was right.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "common/catalog/lang.h"
#include "platform/base/module_path.h"
#include "tests/common/catalog/catalog_files.h"

namespace {

struct PathCase {
  const char* module;
  const char* catalog;
};

TEST(LangCatalogPathFor, NamesTheCatalogBesideTheModule) {
  // The table pins the corner cases: a version after .so goes too, dots in folder names do not
  // count, and just the last extension is cut, so tool.v2.bin gives tool.v2. The lib prefix goes
  // from libfoo.sound.so but stays in library, and in lib.so, where nothing would be left.
  const PathCase cases[] = {
      {"/opt/zentra/lib/libztmapi32.so", "/opt/zentra/lib/ztmapi32.apd"},
      {"/opt/zentra/lib/libZentraAX.so.4.1", "/opt/zentra/lib/ZentraAX.apd"},
      {"/opt/zentra/bin/morvelin", "/opt/zentra/bin/morvelin.apd"},
      {"/opt/zentra/bin/setup.exe", "/opt/zentra/bin/setup.apd"},
      {"/opt/zentra.d/bin/morvelin", "/opt/zentra.d/bin/morvelin.apd"},
      {"/opt/zentra.d/lib/libfoo.sound.so", "/opt/zentra.d/lib/foo.sound.apd"},
      {"/opt/zentra.d/bin/tool.v2.bin", "/opt/zentra.d/bin/tool.v2.apd"},
      {"/opt/lib.so.d/library", "/opt/lib.so.d/library.apd"},
      {"relative", "relative.apd"},
      {"/opt/zentra/lib/lib.so", "/opt/zentra/lib/lib.apd"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(LangCatalogPathFor(c.module), c.catalog) << c.module;
}

// Loading happens once per process, so each case runs in a child process of
// its own and reports through its exit status.
class LangInitialize : public CatalogFiles {};

TEST_F(LangInitialize, LoadsTheCatalogBesideTheModuleOnce) {
  std::string module = Write("libztmapi32.so", "");
  Write("ztmapi32.apd", "title:Fax server\n");
  std::string other = Write("other", "");
  Write("other.apd", "title:Other\n");
  // The second call names a module with a catalog of its own, so a title of Other would show that
  // a later call replaced the first catalog.
  EXPECT_EXIT(
      {
        LangInitializeFromPath(module);
        LangInitializeFromPath(other);
        std::exit(std::strcmp(LS("title"), "Fax server") == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(LangInitialize, ModuleWithoutCatalogShowsKeys) {
  std::string module = Write("morvelin", "");
  // Without a catalog LS gives the key back, while LangLookup gives the caller's default.
  EXPECT_EXIT(
      {
        LangInitializeFromPath(module);
        bool keys = std::strcmp(LS("title"), "title") == 0 &&
                    std::strcmp(LangLookup("title", "Default"), "Default") == 0;
        std::exit(keys ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(LangInitialize, ModuleThatCannotBeNamedShowsKeys) {
  // An empty module name plus the extension would give .apd, so this file is the bait, and the
  // chdir below puts it where that relative name would find it.
  std::string stray = Write(".apd", "title:Stray\n");
  EXPECT_EXIT(
      {
        if (chdir(folder_.c_str()) != 0) std::exit(2);
        LangInitializeFromPath("");
        std::exit(std::strcmp(LS("title"), "title") == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The program's own catalog, found from its handle (null) or from an address
// inside it.
TEST(InitializeLanguage, FindsTheCatalogBesideTheProgram) {
  const std::string catalog = LangCatalogPathFor(ModulePathOfProgram());
  // Stops before anything is written unless the path has the expected file name, because that file
  // is overwritten here and removed at the end.
  ASSERT_EQ(catalog.substr(catalog.rfind('/') + 1), "test_common_catalog.apd");
  // The unnamed stream closes at the end of this statement, so the text is in the file before a
  // child reads it.
  std::ofstream(catalog) << "title:Program catalog\n";
  EXPECT_EXIT(
      {
        InitializeLanguage(nullptr);
        std::exit(std::strcmp(LS("title"), "Program catalog") == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        InitializeLanguageForAddress(reinterpret_cast<const void*>(&LangCatalogPathFor));
        std::exit(std::strcmp(LS("title"), "Program catalog") == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  std::remove(catalog.c_str());
}

}  // namespace
