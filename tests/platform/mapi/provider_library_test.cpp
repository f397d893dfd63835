// Provider libraries: which names are loaded from where, one load per
// process, and functions by name and by ordinal.
#include "platform/mapi/provider_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a provider's name becomes a path in one fixed library folder, and how several handles
// to the same library share a single load that ends with the last of them.
const std::string kFolder = ZT_SAMPLE_LIBDIR;

TEST(ProviderLibrary, NamesAreLoadedOnlyFromTheLibraryFolder) {
  struct Case {
    const char* name;
    HRESULT hr;
  } cases[] = {
      {"sample.dll", S_OK},
      {"sample", S_OK},
      {"../x", MAPI_E_INVALID_PARAMETER},
      {"..\\sample.dll", MAPI_E_INVALID_PARAMETER},
      {"lib/sample.dll", MAPI_E_INVALID_PARAMETER},
      {"/usr/lib/sample.dll", MAPI_E_INVALID_PARAMETER},
      {"sub\\sample.dll", MAPI_E_INVALID_PARAMETER},
      {"", MAPI_E_INVALID_PARAMETER},
      {".dll", MAPI_E_INVALID_PARAMETER},
      {"missing.dll", MAPI_E_NOT_FOUND},
      {"sample32.dll", MAPI_E_NOT_FOUND},  // "32" is added, never expected
  };
  // Names with a folder part or nothing before ".dll" are refused as invalid, while a plain name
  // without a file is merely not found.
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(zt::mapi::ProviderLibraryPath(c.name, &path, kFolder), c.hr) << c.name;
    if (c.hr == S_OK) {
      EXPECT_EQ(path.front(), '/') << c.name;
      EXPECT_NE(path.find("/libsample32.so"), std::string::npos) << path;
    } else {
      EXPECT_TRUE(path.empty()) << c.name;
    }
  }
}

TEST(ProviderLibrary, LoadedOnceAndFoundByNameAndOrdinal) {
  zt::mapi::ProviderLibrary first, second;
  ASSERT_EQ(zt::mapi::ProviderLibrary::Load("sample.dll", &first, kFolder), S_OK);
  // File names keep their case, so this fails and adds nothing to the count of 2 below.
  ASSERT_EQ(zt::mapi::ProviderLibrary::Load("SAMPLE.DLL", &second, kFolder), MAPI_E_NOT_FOUND);
  ASSERT_EQ(zt::mapi::ProviderLibrary::Load("sample", &second, kFolder), S_OK);
  EXPECT_EQ(zt::mapi::ProviderLibrary::LoadCount(first.Path()), 2);

  using Count = int (*)();
  auto loads = reinterpret_cast<Count>(first.Symbol("SampleLoads"));
  ASSERT_NE(loads, nullptr);
  // Two handles are open, but the library itself was set up once.
  EXPECT_EQ(loads(), 1);  // the library's load step ran once
  EXPECT_NE(first.Symbol("ServiceEntry"), nullptr);
  EXPECT_EQ(first.Symbol("XPProviderInit"), nullptr);

  using Callback = HRESULT (*)();
  auto callback = reinterpret_cast<Callback>(second.SymbolByOrdinal(7));
  ASSERT_NE(callback, nullptr);
  EXPECT_EQ(callback(), 0x1234);
  EXPECT_EQ(second.SymbolByOrdinal(1), first.Symbol("ServiceEntry"));
  // An ordinal the library does not list gives null, not an error.
  EXPECT_EQ(second.SymbolByOrdinal(3), nullptr);

  // Copied now because the path is still needed after the handle is emptied.
  std::string path = first.Path();
  // Assigning an empty handle gives up its share: the count falls from 2 to 1, then to 0.
  first = zt::mapi::ProviderLibrary();
  EXPECT_EQ(zt::mapi::ProviderLibrary::LoadCount(path), 1);
  second = zt::mapi::ProviderLibrary();
  EXPECT_EQ(zt::mapi::ProviderLibrary::LoadCount(path), 0);
}

}  // namespace
