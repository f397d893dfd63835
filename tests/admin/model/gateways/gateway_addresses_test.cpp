// GatewayAddresses, GatewayAddress and GatewayAddressesView: the fixed
// table of six addresses, found by exact address type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/model/gateways/gateways_fixture.h"

namespace zt::admin::testing {
namespace {

// An unknown type is not an error: get_Item answers S_OK with a null pointer, so callers must test
// the pointer and not only the result.
TEST_F(GatewaysTest, ItemFindsAnAddressByItsExactType) {
  ComPtr<IGatewayAddress> smtp = Address("SMTP");
  ASSERT_TRUE(smtp);
  Bstr comment;
  ASSERT_EQ(smtp->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "SMTP");
  ASSERT_EQ(Address("NOTES")->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "Notes/Domino Server");
  // Each key rules out a looser search: one that ignores case, one that takes an empty key, and
  // one that matches on a prefix. FAX is simply not in the table.
  for (const char* key : {"smtp", "", "SMTPX", "FAX"}) {
    SCOPED_TRACE(key);
    ComPtr<IGatewayAddress> none;
    EXPECT_EQ(addresses_->get_Item(Bstr(key), none.Put()), S_OK);
    EXPECT_FALSE(none);
  }
}

TEST_F(GatewaysTest, TheViewHoldsTheSixAddressesInTheirOrder) {
  ComPtr<IGatewayAddressesView> view;
  ASSERT_EQ(addresses_->get_CreateView(view.Put()), S_OK);
  std::vector<std::string> types;
  ComPtr<IGatewayAddress> address;
  // The walk ends on the null pointer that GetNext gives behind the last entry; the HRESULT is not
  // looked at.
  for (view->get_GetFirst(address.Put()); address; view->get_GetNext(address.Put()))
    types.push_back(TypeOf(address.Get()));
  EXPECT_EQ(types, (std::vector<std::string>{"OMGW", "SAP", "SMTP", "EXCHANGE", "NOTES", "SCANJET"}));
  ASSERT_EQ(view->get_GetLast(address.Put()), S_OK);
  EXPECT_EQ(TypeOf(address.Get()), "SCANJET");

  ComPtr<IUnknown> unknown;
  ASSERT_EQ(addresses_->get__NewEnum(unknown.Put()), S_OK);
  ComPtr<IEnumVARIANT> e;
  ASSERT_EQ(unknown.As(&e), S_OK);
  VARIANT items[10];
  ULONG fetched = 0;
  // Ten are asked for but the table has six, so Next returns S_FALSE and only the first six
  // variants are filled.
  EXPECT_EQ(e->Next(10, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 6u);
  for (ULONG i = 0; i < fetched; ++i) {
    EXPECT_EQ(items[i].vt, VT_DISPATCH);
    VariantClear(&items[i]);
  }
}

TEST_F(GatewaysTest, EachReadOfGatewayUsersMakesANewCollection) {
  ComPtr<IGatewayAddress> sap = Address("SAP");
  ComPtr<IGatewayUsers> a, b;
  ASSERT_EQ(sap->get_GatewayUsers(a.Put()), S_OK);
  ASSERT_EQ(sap->get_GatewayUsers(b.Put()), S_OK);
  // Both collections are still held here, so different addresses prove different objects; a
  // released one could have had its address used again.
  EXPECT_NE(a.Get(), b.Get());
}

TEST_F(GatewaysTest, CreateCutsTypeAndCommentToTheirFields) {
  ComPtr<IGatewayAddress> address;
  // An object made this way is empty until Create gives it the root, its collection, a type and a
  // comment.
  ASSERT_EQ(CoCreateInstance(CLSID_GatewayAddress, nullptr, CLSCTX_INPROC_SERVER, IID_IGatewayAddress,
                             address.PutVoid()),
            S_OK);
  // The collection is required. The refusal leaves the object usable, as the next Create on it
  // succeeds.
  EXPECT_EQ(address->Create(root_.Get(), nullptr, Bstr("X"), Bstr("Y")), E_INVALIDARG);
  // Twelve characters of type are cut to 10 and a hundred of comment to 80, without an error.
  ASSERT_EQ(address->Create(root_.Get(), addresses_.Get(), Bstr("ABCDEFGHIJKL"), Bstr(std::string(100, 'c'))),
            S_OK);
  EXPECT_EQ(TypeOf(address.Get()), "ABCDEFGHIJ");
  Bstr comment;
  ASSERT_EQ(address->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), std::string(80, 'c'));
}

TEST_F(GatewaysTest, ObjectsMadeDirectlyAreRefused) {
  // The number is the DISPID of the member called on the object.
  ExpectRefusalOfDirectObject(CLSID_GatewayAddress, 2,
                              "The only way to get a valid GatewayAddress object is the\r\n"
                              "Administrator.GatewayAddresses property");
  ExpectRefusalOfDirectObject(CLSID_GatewayAddresses, 3,
                              "The only way to get a GatewayAddresses object is the\r\n"
                              "Administrator.GatewayAddresses property");
  ExpectRefusalOfDirectObject(CLSID_GatewayUser, 4,
                              "The only way to get a GatewayUser object is the\r\nGatewayUsers.Item property");
  ExpectRefusalOfDirectObject(CLSID_GatewayUsersView, 3,
                              "The only way to get a GatewayUsersView object is the\r\n"
                              "GatewayUsers.CreateView property");
}

TEST_F(GatewaysTest, AfterLogOffTheAddressesAnswerNotLoggedOn) {
  // Fetched before the log-off, so the refusal comes from an object that worked until then.
  ComPtr<IGatewayAddress> smtp = Address("SMTP");
  ASSERT_EQ(root_->LogOff(), S_OK);
  Bstr type;
  EXPECT_EQ(smtp->get_Address(type.Out()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You are not logged on");
}

}  // namespace
}  // namespace zt::admin::testing
