// The application object of the library as each load starts it: the
// language of "Language32", the resource library looked up beside the
// library, the list font of zentra.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/dialog/fonts.h"
#include "tests/legacy/drvjob/driver_host.h"

namespace ztdrvtest {
namespace {

class AppTest : public DriverHost {
 protected:
  char Language() {
    const auto language = ClassFunction<char (*)()>("_ZN6ZENTRA14clsGetLanguageEv");
    return language ? language() : '?';
  }
  // The list font the start made, by the handle its debug line names.
  zt::ui::LOGFONT ListFont() {
    zt::ui::LOGFONT font{};
    const std::string debug = Debug();
    const std::size_t at = debug.find("CreateFont: hfont ");
    if (at == std::string::npos) return font;
    const auto handle = std::strtoull(debug.c_str() + at + 18, nullptr, 16);
    zt::ui::GetFontDescription(reinterpret_cast<zt::ui::HFONT>(handle), &font);
    return font;
  }
};

struct LanguageCase {
  const char* setting;
  char language;
  const char* app_name;  // empty: as it was
};
const LanguageCase kLanguages[] = {
    {"English,hilfe.hlp,fehlt.dll", 'U', ""},
    {"US", 'A', "Vendrin"},
    {"Francais,aide.hlp,manque.dll", 'F', ""},
    {"Klingonisch,,keine.dll", 'G', ""},
};

TEST_F(AppTest, TheLanguageChoosesTheSessionLanguageAndAMissingLibraryIsToldOnce) {
  for (const LanguageCase& c : kLanguages) {
    SCOPED_TRACE(c.setting);
    zt::ui::AfxSetAppName("Zentra");
    Setting("Language32", c.setting);
    Load(kZntdrv32);  // the box about the missing library, once
    EXPECT_EQ(Language(), c.language);
    EXPECT_EQ(zt::ui::AfxGetAppName(), *c.app_name ? c.app_name : "Zentra");
    EXPECT_EQ(DeleteFaxDoc(), 0) << "no second box";
    EXPECT_NE(Debug().find("zntdrv32: Load Resource-DLL\n"), std::string::npos);
    EXPECT_NE(Debug().find("zntdrv32: CFaxApp::InitInstance(): Zentra - Release 3.02e"), std::string::npos);
    Unload();
    EXPECT_NE(Debug().find("zntdrv32: CFaxApp::ExitInstance()"), std::string::npos);
    EXPECT_NE(Debug().find("zntdrv32: ~CFaxApp - afxResourceHandle: 0"), std::string::npos);
    Debug().clear();
  }
}

// The printing program lies elsewhere: the library's language library is
// the one beside the library.
TEST_F(AppTest, TheLanguageLibraryIsTheOneBesideTheLibrary) {
  const std::filesystem::path folder = windir_.Path() + "/driver";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(ZT_ZNTDRV32, folder / "libzntdrv32.so");
  std::filesystem::copy_file(ZT_ZENTWENG, folder / "zentweng.dll");
  const std::string copy = (folder / "libzntdrv32.so").string();
  Setting("Language32", "English,,zentweng.dll");
  Load(Build{"zntdrv32", copy.c_str(), false}, false);
  EXPECT_EQ(Language(), 'U');
  EXPECT_NE(Debug().find("zntdrv32: CFaxApp::InitInstance() afxResourceHandle: "), std::string::npos) << Debug();
  EXPECT_NE(Debug().find("zntdrv32: CFaxApp::InitInstance(): Zentra - Release 3.02e of 1999-04-01"), std::string::npos);
  // The login dialog is the language library's.
  Boxes().ExpectDialog("Zentra/Win - Settings", [](HWND setup) {
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(setup, 9002));
  });
  Boxes().ExpectDialog(kLoginDialog, [](HWND login) {
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(login, kLoginCancel));
  });
  Setting("Host", "");
  EXPECT_EQ(TransmissionDlg(), 4);
  Unload();
  EXPECT_EQ(Debug().find("afxResourceHandle: 0\n"), std::string::npos);
}

struct FontCase {
  const char* height;  // null: no key
  const char* face;
  const char* weight;
  long expected_height;
  const char* expected_face;
  long expected_weight;
};
const FontCase kFonts[] = {
    {nullptr, nullptr, nullptr, -13, "Courier", 400},
    {"0", "", "0", 20, "Times New Roman", 400},
    {"-17", "Arial", "700", -17, "Arial", 700},
};

TEST_F(AppTest, TheListFontFollowsItsKeysWithTheirDefaultsAndZeroRules) {
  for (const FontCase& c : kFonts) {
    SCOPED_TRACE(c.expected_face);
    if (c.height) Setting("Height", c.height);
    if (c.face) Setting("Facename", c.face);
    if (c.weight) Setting("Weight", c.weight);
    Load(kZntdrv32);
    const zt::ui::LOGFONT font = ListFont();
    EXPECT_EQ(font.lfHeight, c.expected_height);
    EXPECT_STREQ(font.lfFaceName, c.expected_face);
    EXPECT_EQ(font.lfWeight, c.expected_weight);
    Unload();
    Debug().clear();
  }
}

}  // namespace
}  // namespace ztdrvtest
