// The object model's users tests seed users on the master and their user
// server; the windows' tests take that seeding as it is.
#ifndef ZT_TESTS_ADMIN_GUI_USER_SEEDS_H
#define ZT_TESTS_ADMIN_GUI_USER_SEEDS_H

#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui::testing {

struct UserSeeds : zt::admin::testing::UsersTest {
  using UsersTest::SeedUser;
};

}  // namespace zt::admin::gui::testing

#endif
