// The splash: the application title and logo by the installation's logo
// identifier, the catalog's version, and no error whatever fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "admin/gui/images/pictures.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/startup/frm_splash.h"
#include "tests/admin/gui/startup/startup_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

class SplashTest : public testing::StartupTest {
 protected:
  struct Seen {
    std::string title;
    std::string product;
    std::string version;
    std::string logo;
    bool shown = false;
  };

  // Logs on through Main and keeps what the splash showed; `splash_shown`
  // runs once the splash is up, before the main window loads.
  Seen StartWithLogo(const char* logo_id, const std::function<void()>& splash_shown = {}) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      if (logo_id)
        h.config["LOGOID"] = logo_id;
      else
        h.config.erase("LOGOID");
    });
    Seen seen;
    SetWindowShownHook([&](Form& form) {
      auto* splash = dynamic_cast<frmSplash*>(&form);
      if (!splash) return;
      seen.shown = splash->Visible();
      seen.product = splash->lblProductName->Caption();
      seen.version = splash->lblVersion->Caption();
      seen.logo = splash->picLogo->Picture();
      seen.title = App().Title;
      if (splash_shown) splash_shown();
    });
    Boxes().ExpectModal("frmLogin", [](Form& form) { TypeLogon(form, zttest::kHost, kPassword); });
    EXPECT_TRUE(Main());
    return seen;
  }
};

struct LogoCase {
  const char* logo_id;
  const char* title;
  const char* logo_file;  // nullptr: the design-time logo stays
};

TEST_F(SplashTest, TheLogoIdentifierChoosesTitleAndLogo) {
  const LogoCase cases[] = {
      {"zentra", "MORVELIN Administrator", kMorvelinLogo},
      {"ZENTRA", "MORVELIN Administrator", kMorvelinLogo},
      {"Vendrin", "Vendrin Administrator", kVendrinLogo},
      {"acme", "acme Administrator", nullptr},
  };
  for (const LogoCase& c : cases) {
    SCOPED_TRACE(c.logo_id);
    App().Title = "MORVELIN";
    const Seen seen = StartWithLogo(c.logo_id);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.product, c.title);
    EXPECT_EQ(gMainForm->Caption(), c.title);
    EXPECT_EQ(seen.logo, c.logo_file ? App().Path + "/" + c.logo_file : PictureOf("Administrator"));
    EXPECT_EQ(seen.version, "Version 4.1");
    gMainForm->Unload();
    gMainForm.reset();
  }
}

TEST_F(SplashTest, TheLogosLieBesideTheProgram) {
  for (const char* file : {kMorvelinLogo, kVendrinLogo}) {
    const Picture picture(App().Path + "/" + file);
    EXPECT_GT(picture.Width(), 0) << file;
    EXPECT_GT(picture.Height(), 0) << file;
  }
}

TEST_F(SplashTest, AFailingLogoIdentifierKeepsTheTitleSoFarAndTheDesignLogo) {
  const uint32_t kGetConfig = 49;
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError());
  // The failure lasts while the splash shows; the main window loads after it.
  const Seen seen = StartWithLogo("ZENTRA", [] { server().ClearFaults(); });
  EXPECT_EQ(seen.title, "MORVELIN Administrator");
  EXPECT_EQ(seen.logo, PictureOf("Administrator"));
  EXPECT_EQ(Boxes().Pending(), 0u) << "the splash reports nothing";
  EXPECT_GT(dynamic_cast<frmMain&>(*gMainForm).tvTreeView->Count(), 0) << "the main window's load succeeds";
}

}  // namespace
}  // namespace zt::admin::gui
