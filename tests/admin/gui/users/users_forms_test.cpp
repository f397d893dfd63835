// The library's forms stand on the shell's details-form pattern.
#include <gtest/gtest.h>

#include "admin/gui/shell/details_form.h"

namespace zt::admin::gui {
namespace {

TEST(UsersForms, NumberTheEditStatesAsTheFormsStoreThem) {
  EXPECT_EQ(EditStateEmpty, 0);
  EXPECT_EQ(EditStateNew, 4);
}

}  // namespace
}  // namespace zt::admin::gui
