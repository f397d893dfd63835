// Service definitions read from mapisvc.inf in the test's Windows folder.
#include "platform/mapi/mapisvc.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mapi/property_tags.h"
#include "tests/platform/base/windows_folder.h"

namespace {

// Checks how the text of mapisvc.inf becomes service and provider properties. Two tests write this
// same text into a Windows folder of their own and read it back by service name: one looks at the
// values of a good service, the other at the result and problem text of bad ones. The last test
// needs no file and gives single key and value pairs to the line parser.
const char kInf[] =
    "[Services]\r\n"
    "ZENTRA=Zentra Fax\r\n"
    "BROKEN=Broken\r\n"
    "NOPROVIDER=No provider section\r\n"
    "[ZENTRA]\r\n"
    "PR_DISPLAY_NAME=Zentra Fax\r\n"
    "Providers=ZENTRA_AB, ZENTRA_XP\r\n"
    "PR_SERVICE_DLL_NAME=ztmapi.dll\r\n"
    "PR_SERVICE_ENTRY_NAME=ServiceEntry\r\n"
    "PR_SERVICE_SUPPORT_FILES=ztmapi.dll, ztprlib.dll\r\n"
    "PR_RESOURCE_FLAGS=SERVICE_SINGLE_COPY|SERVICE_NO_PRIMARY_IDENTITY\r\n"
    "6603001E=faxhost\r\n"
    "0x66040003=0x10\r\n"
    "6605000B=TRUE\r\n"
    "66060102=00ff10\r\n"
    "[ZENTRA_AB]\r\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_AB_PROVIDER\r\n"
    "PR_DISPLAY_NAME=Zentra Address Book\r\n"
    "PR_PROVIDER_DISPLAY=Zentra Address Book\r\n"
    "[ZENTRA_XP]\r\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_TRANSPORT_PROVIDER\r\n"
    "PR_RESOURCE_FLAGS=STATUS_NO_DEFAULT_STORE\r\n"
    "PR_PROVIDER_DISPLAY=Zentra Transport\r\n"
    "[BROKEN]\r\n"
    "66030003=many\r\n"
    "[NOPROVIDER]\r\n"
    "Providers=MISSING\r\n";

TEST(MapiSvc, ReadsAServiceWithItsProviders) {
  zt::testing::WindowsFolder windows;
  windows.Write("mapisvc.inf", kInf);
  EXPECT_EQ(zt::mapi::InstalledServices(), (std::vector<std::string>{"ZENTRA", "BROKEN", "NOPROVIDER"}));
  zt::mapi::ServiceDefinition def;
  // The section is written [ZENTRA], so this also holds the lookup to ignoring case.
  ASSERT_EQ(zt::mapi::ReadServiceDefinition("zentra", &def), S_OK);
  EXPECT_STREQ(def.props.Find(PR_SERVICE_DLL_NAME)->Value.lpszA, "ztmapi.dll");
  EXPECT_STREQ(def.props.Find(PR_SERVICE_ENTRY_NAME)->Value.lpszA, "ServiceEntry");
  // Symbols joined by | in the file are combined into one number.
  EXPECT_EQ(def.props.Find(PR_RESOURCE_FLAGS)->Value.ul, SERVICE_SINGLE_COPY | SERVICE_NO_PRIMARY_IDENTITY);
  const SPropValue* files = def.props.Find(PR_SERVICE_SUPPORT_FILES);
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->Value.MVszA.cValues, 2u);
  // The list is split at the comma and the blank after it is dropped, or this would read "
  // ztprlib.dll".
  EXPECT_STREQ(files->Value.MVszA.lppszA[1], "ztprlib.dll");
  EXPECT_STREQ(def.props.Find(0x6603001E)->Value.lpszA, "faxhost");
  // The key has a 0x prefix here and none on its neighbours; both forms name a tag. The value 0x10
  // is read as hexadecimal, hence 16.
  EXPECT_EQ(def.props.Find(0x66040003)->Value.l, 16);
  EXPECT_EQ(def.props.Find(0x6605000B)->Value.b, 1);
  EXPECT_EQ(def.props.Find(0x66060102)->Value.bin.cb, 3u);
  // Two hex digits make one byte: 00ff10 gives 00, FF, 10, so the count is 3 and index 1 holds FF.
  EXPECT_EQ(def.props.Find(0x66060102)->Value.bin.lpb[1], 0xFF);
  ASSERT_EQ(def.providers.size(), 2u);
  // Providers keep the order of the Providers line, which the indexes below rely on.
  EXPECT_EQ(def.providers[0].section, "ZENTRA_AB");
  EXPECT_EQ(def.providers[0].props.Find(PR_RESOURCE_TYPE)->Value.ul, MAPI_AB_PROVIDER);
  EXPECT_EQ(def.providers[1].props.Find(PR_RESOURCE_TYPE)->Value.ul, MAPI_TRANSPORT_PROVIDER);
  EXPECT_EQ(def.providers[1].props.Find(PR_RESOURCE_FLAGS)->Value.ul, STATUS_NO_DEFAULT_STORE);
  EXPECT_STREQ(def.providers[1].props.Find(PR_PROVIDER_DISPLAY)->Value.lpszA, "Zentra Transport");
}

TEST(MapiSvc, RefusesWhatItCannotRead) {
  zt::testing::WindowsFolder windows;
  windows.Write("mapisvc.inf", kInf);
  // UNKNOWN and NOPROVIDER share a result code; only the problem text tells them apart, by naming
  // the provider section that was not found. For BROKEN it quotes the section and the line.
  struct Case {
    const char* service;
    HRESULT hr;
    std::string problem;
  } cases[] = {
      {"UNKNOWN", MAPI_E_NOT_FOUND, ""},
      {"ZENTRA_AB", MAPI_E_NOT_FOUND, ""},  // a section, but no service
      {"BROKEN", MAPI_E_INVALID_PARAMETER, "[BROKEN] 66030003=many"},
      {"NOPROVIDER", MAPI_E_NOT_FOUND, "[MISSING]"},
  };
  for (const Case& c : cases) {
    // Both are new in each round, so an empty expected problem cannot be met or spoiled by text
    // from the case before.
    zt::mapi::ServiceDefinition def;
    std::string problem;
    EXPECT_EQ(zt::mapi::ReadServiceDefinition(c.service, &def, &problem), c.hr) << c.service;
    EXPECT_EQ(problem, c.problem) << c.service;
  }
}

TEST(MapiSvc, PropertyLinesByNameOrTag) {
  // The last four hex digits of a tag give its type, which decides what values fit. Type 0002 is
  // 16 bits wide: 65535 is taken and 65536 is one too many. Type 0102 is binary, so abc fails for
  // its odd digit count and zz for not being hex.
  struct Case {
    const char* key;
    const char* value;
    bool ok;
  } cases[] = {
      {"PR_RESOURCE_TYPE", "MAPI_TRANSPORT_PROVIDER", true},
      {"PR_RESOURCE_TYPE", "36", true},
      {"PR_RESOURCE_TYPE", "-1", false},
      {"PR_RESOURCE_TYPE", "NO_SUCH_SYMBOL", false},
      {"PR_NO_SUCH_NAME", "x", false},
      {"6601001", "x", false},
      {"0000001E", "x", false},  // identifier 0
      {"66010102", "abc", false},
      {"66010102", "zz", false},
      {"6601000B", "maybe", false},
      {"66010040", "2026", false},  // times are not written in the file
      {"66010002", "65536", false},
      {"66010002", "65535", true},
  };
  for (const Case& c : cases) {
    SPropValue v{};
    std::string storage;
    std::vector<BYTE> bytes;
    EXPECT_EQ(zt::mapi::ParsePropertyLine(c.key, c.value, &v, &storage, &bytes), c.ok) << c.key << "=" << c.value;
  }
}

}  // namespace
