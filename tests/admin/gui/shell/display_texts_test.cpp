// The display texts of real users, taken from the object model over RPC.
#include <gtest/gtest.h>

#include <memory>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/globals.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/testing/input.h"
#include "platform/ui/testing/scripted_responder.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;

// Checks how a user is written in the lists and read back from there. Users are seeded on two
// hosts, fetched as IUser objects, turned into display text and then parsed back into the name and
// host they came from. The root object is shared through the global gAdministrator, which is set
// after the base fixture is up and released before the base goes down.
class UserDisplayTextsTest : public zt::admin::testing::UsersTest {
 protected:
  void SetUp() override {
    UsersTest::SetUp();
    zt::ui::testing::StartWindows();
    zt::ui::Err().Clear();
    responder_ = std::make_unique<zt::ui::testing::ScriptedResponder>();
    gAdministrator = root_;
  }
  void TearDown() override {
    responder_.reset();
    gAdministrator.Reset();
    UsersTest::TearDown();
  }
  std::unique_ptr<zt::ui::testing::ScriptedResponder> responder_;
};

TEST_F(UserDisplayTextsTest, NameTheUserWithTheHostOfItsServer) {
  SeedUser(zttest::kHost, "rolf", "Rolf Berg");
  SeedUser(zttest::kSecondHost, "anna", " Anna Lind ");
  struct Case {
    const char* host;
    const char* name;
    const char* display;
    const char* at_host;
  } const cases[] = {
      {zttest::kHost, "rolf", "Rolf Berg (rolf@127.0.0.1)", "rolf@127.0.0.1"},
      // The comment is shown as stored, blanks and all.
      {zttest::kSecondHost, "anna", " Anna Lind  (anna@127.0.0.2)", "anna@127.0.0.2"},
  };
  for (const Case& c : cases) {
    ComPtr<IUser> user = UserOf(c.host, c.name);
    ASSERT_TRUE(user) << c.name;
    EXPECT_EQ(UserDisplayText(user.Get()), c.display);
    EXPECT_EQ(UserAtHost(user.Get()), c.at_host);
    // What the lists show parses back to the same user.
    EXPECT_EQ(UserNameFromDisplayText(UserDisplayText(user.Get())), c.name);
    EXPECT_EQ(HostNameFromDisplayText(UserDisplayText(user.Get())), c.host);
  }
  // A null user is a valid argument and gives a fixed text instead of an error.
  EXPECT_EQ(UserDisplayText(nullptr), "(None)");
  EXPECT_EQ(UserAtHost(nullptr), "(None)");
}

}  // namespace
}  // namespace zt::admin::gui
