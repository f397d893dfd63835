// The root's texts come from the text catalog when it holds their keys: the
// catalog beside this test program (written by the build) replaces some.
#include <gtest/gtest.h>

#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {
namespace {

class CatalogTest : public ModelTest {};

TEST_F(CatalogTest, ReportsTakeTheCatalogsTextForTheirLabel) {
  ComPtr<IAdministrator> root = NewRoot(zttest::kHost, "wrong");
  EXPECT_EQ(root->CheckValid(), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "Sie sind nicht angemeldet");
  EXPECT_EQ(root->LogOn(), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "Das Kennwort ist falsch");
}

TEST_F(CatalogTest, ACatalogFormatWithOtherArgumentsIsNotUsed) {
  ComPtr<IAdministrator> root = NewRoot(zttest::kOfflineHost);
  // The catalog's text of this label asks for a number the report does not give.
  EXPECT_NE(root->LogOn(), S_OK);
  EXPECT_EQ(TakeError().description, "The server (lambda) is not online");
}

TEST_F(CatalogTest, LabelGivesTheCatalogsText) {
  ComPtr<IAdministrator> root = NewRoot();
  Bstr text;
  EXPECT_EQ(root->get_Label(Bstr("AdmNoLogin"), text.Out()), S_OK);
  EXPECT_EQ(text.Text(), "Sie sind nicht angemeldet");
  EXPECT_EQ(root->get_Label(Bstr("Foo"), text.Out()), S_OK);
  EXPECT_EQ(text.Text(), "Foo??");
}

}  // namespace
}  // namespace zt::admin::testing
