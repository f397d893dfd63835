// DeviceTypes, DeviceType and DeviceTypesView over real RPC to the test
// server's master, used through their interfaces only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/model/interfaces/device_type_interfaces.h"
#include "tests/admin/model/devices/device_seeds.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {
namespace {

// Reads device types from the master's table in the test server and checks the objects that carry
// them. SetUp logs on and takes the DeviceTypes collection from the root; a test then seeds
// records on the server and fetches them singly with get_Item or as a list with get_CreateView.
// The other tests cover failing calls, objects created without their parent, and the release of
// everything held.
class DeviceTypesTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
    ASSERT_EQ(root_->get_DeviceTypes(types_.Put()), S_OK) << TakeError().description;
  }

  // The comment comes second here but last in SeedDeviceType. The limits and the capability sets
  // are neighbours of the same type, so the compiler would not notice two of them swapped.
  static void Seed(const std::string& name, const std::string& comment, short min_lines, short max_lines,
                   int device_caps, int line_caps) {
    SeedDeviceType(server(), name, min_lines, max_lines, device_caps, line_caps, comment);
  }

  // A failed call is reported but does not end the test, and the pointer returned may then be
  // empty.
  ComPtr<IDeviceType> Item(const std::string& name) {
    ComPtr<IDeviceType> type;
    EXPECT_EQ(types_->get_Item(Bstr(name), type.Put()), S_OK) << TakeError().description;
    return type;
  }
  static std::string NameOf(IDeviceType* type) {
    Bstr name;
    EXPECT_EQ(type->get_TypeName(name.Out()), S_OK);
    return name.Text();
  }

  ComPtr<IAdministrator> root_;
  // Obtained from root_ and declared after it, so it is released first.
  ComPtr<IDeviceTypes> types_;
};

TEST_F(DeviceTypesTest, ATypeReadsEveryFieldOfTheMastersRecord) {
  // Each number is different, so a getter that returned the wrong field would be noticed.
  Seed("isdn4", "Four ISDN lines", 1, 4, 0x403, 0x2009);
  ComPtr<IDeviceType> type = Item("isdn4");
  // The starting values differ from the expected ones; -1 is neither TRUE nor FALSE, so a getter
  // that wrote nothing would show.
  LONG is_new = -1, device_caps = 0, line_caps = 0;
  SHORT min_lines = 0, max_lines = 0;
  Bstr comment;
  EXPECT_EQ(type->get_IsNew(&is_new), S_OK);
  EXPECT_EQ(is_new, FALSE);
  EXPECT_EQ(NameOf(type.Get()), "isdn4");
  EXPECT_EQ(type->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "Four ISDN lines");
  EXPECT_EQ(type->get_MinLines(&min_lines), S_OK);
  EXPECT_EQ(type->get_MaxLines(&max_lines), S_OK);
  EXPECT_EQ(type->get_DeviceCapsSet(&device_caps), S_OK);
  EXPECT_EQ(type->get_LineCapsSet(&line_caps), S_OK);
  EXPECT_EQ(min_lines, 1);
  EXPECT_EQ(max_lines, 4);
  EXPECT_EQ(device_caps, 0x403);
  EXPECT_EQ(line_caps, 0x2009);
}

TEST_F(DeviceTypesTest, SettersChangeOnlyTheObject) {
  Seed("fax1", "One fax line", 1, 1, 0x3, 0x1);
  ComPtr<IDeviceType> type = Item("fax1");
  ASSERT_EQ(type->put_MaxLines(8), S_OK);
  // The setter accepts 40 characters with S_OK but keeps only the first 30, as the read below
  // shows.
  ASSERT_EQ(type->put_Comment(Bstr(std::string(40, 'x'))), S_OK);
  SHORT max_lines = 0;
  Bstr comment;
  EXPECT_EQ(type->get_MaxLines(&max_lines), S_OK);
  EXPECT_EQ(max_lines, 8);
  EXPECT_EQ(type->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), std::string(30, 'x'));
  ComPtr<IDeviceType> again = Item("fax1");
  EXPECT_EQ(again->get_MaxLines(&max_lines), S_OK);
  EXPECT_EQ(max_lines, 1) << "another Item reads the master again";
  // The server's log for this host is still empty, so the setters sent nothing that it records.
  EXPECT_EQ(server().ReadHost<std::vector<std::string>>(zttest::kHost,
                                                         [](zttest::HostState& h) { return h.admin.log; }),
            std::vector<std::string>{});
}

TEST_F(DeviceTypesTest, AnUnknownNameIsANewTypeUnderThatName) {
  // An unknown name, an empty one and one of 13 characters. The last is cut to 10, so
  // "abcdefghijklm" reads back as "abcdefghij"; none of the three is an error.
  for (const char* key : {"nothing", "", "abcdefghijklm"}) {
    SCOPED_TRACE(key);
    ComPtr<IDeviceType> type = Item(key);
    ASSERT_TRUE(type);
    LONG is_new = -1;
    SHORT max_lines = -1;
    EXPECT_EQ(type->get_IsNew(&is_new), S_OK);
    EXPECT_EQ(is_new, TRUE);
    EXPECT_EQ(NameOf(type.Get()), std::string(key).substr(0, 10));
    EXPECT_EQ(type->get_MaxLines(&max_lines), S_OK);
    EXPECT_EQ(max_lines, 0);
  }
}

TEST_F(DeviceTypesTest, TheViewHoldsEveryTypeInTheMastersOrder) {
  // The names are seeded in alphabetical order, so order of seeding and order by name are the same
  // here.
  const char* names[] = {"a-fax", "b-isdn", "c-telex", "d-voice", "e-sms"};
  for (const char* name : names) Seed(name, "", 1, 2, 0, 0);
  ComPtr<IDeviceTypesView> view;
  ASSERT_EQ(types_->get_CreateView(view.Put()), S_OK) << TakeError().description;
  std::vector<std::string> seen;
  ComPtr<IDeviceType> type;
  ASSERT_EQ(view->get_GetFirst(type.Put()), S_OK);
  // Going past the last type is no error: GetNext returns S_OK with a null pointer, and that ends
  // the loop.
  while (type) {
    seen.push_back(NameOf(type.Get()));
    ASSERT_EQ(view->get_GetNext(type.Put()), S_OK);
  }
  EXPECT_EQ(seen, std::vector<std::string>(std::begin(names), std::end(names)));
  // GetLast must work even after the walk has run off the end.
  ASSERT_EQ(view->get_GetLast(type.Put()), S_OK);
  EXPECT_EQ(NameOf(type.Get()), "e-sms");

  // Asks for one more than the five there are. The enumerator hands over what it has and reports
  // the shortfall with S_FALSE.
  const EnumNext step = FirstNext(types_.Get(), 6);
  EXPECT_EQ(step.hr, S_FALSE);
  EXPECT_EQ(step.fetched, 5u);
}

TEST_F(DeviceTypesTest, FailedCallsReportTheProcedure) {
  Seed("fax1", "", 1, 1, 0, 0);
  const struct {
    uint32_t procedure;
    const char* stub;
    const char* source;
  } cases[] = {{8, "o_get_faxg_1", "DeviceType"}, {9, "o_get_faxg_ll_1", "DeviceTypesView"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stub);
    // The fault is used up by one call, so it strikes the fetch below and nothing after it.
    server().SetFault("vovor", c.procedure, zttest::Fault::SystemError().Times(1));
    ComPtr<IDeviceType> type;
    ComPtr<IDeviceTypesView> view;
    const HRESULT hr = c.procedure == 8 ? types_->get_Item(Bstr("fax1"), type.Put())
                                        : types_->get_CreateView(view.Put());
    // Only these bits are compared, which leaves the rest of the code open; the highest one marks
    // an HRESULT as a failure.
    const HRESULT rpc_bits = static_cast<HRESULT>(0x81000000u);
    EXPECT_EQ(hr & rpc_bits, rpc_bits) << std::hex << hr;
    ErrorReport error = TakeError();
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix,
    // and whatever follows the stub's name is not checked.
    EXPECT_EQ(error.description.rfind(std::string("The RPC call failed.\r\n") + c.stub, 0), 0u);
    EXPECT_EQ(error.source, c.source);
    EXPECT_FALSE(type);
    EXPECT_FALSE(view);
    server().ClearFaults();
  }
}

TEST_F(DeviceTypesTest, ObjectsNotHandedOverRefuseWithTheirMessage) {
  const struct {
    const char* prog_id;
    const char* text;
  } cases[] = {
      {"ZentraAX.DeviceTypes",
       "The only way to get a valid DeviceTypes object is the\r\nAdministrator.DeviceTypes property"},
      {"ZentraAX.DeviceType", "The only way to get a DeviceType object is the\r\nAdministrator.DeviceTypes property"},
      {"ZentraAX.DeviceTypesView",
       "The only way to get a DeviceTypesView object is the\r\nDeviceTypes.CreateView property"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prog_id);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(zt::com::AnsiToWide(c.prog_id).c_str(), &clsid), S_OK);
    // IDispatch is asked for because all three classes offer it; the As calls below then find out
    // which kind of object this is.
    ComPtr<IDispatch> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
    ComPtr<IDeviceTypes> types;
    ComPtr<IDeviceType> type;
    ComPtr<IDeviceTypesView> view;
    // If the object offered none of the three interfaces, this value would remain and fail the
    // comparison with E_ACCESSDENIED.
    HRESULT hr = E_FAIL;
    if (SUCCEEDED(object.As(&types))) {
      hr = types->get_Item(Bstr("x"), type.Put());
    } else if (SUCCEEDED(object.As(&type))) {
      Bstr name;
      hr = type->get_TypeName(name.Out());
    } else if (SUCCEEDED(object.As(&view))) {
      hr = view->get_GetFirst(type.Put());
    }
    EXPECT_EQ(hr, E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, c.text);
  }
}

TEST_F(DeviceTypesTest, EveryObjectIsFreedWithItsLastReference) {
  Seed("fax1", "", 1, 1, 0, 0);
  {
    ComPtr<IDeviceTypesView> view;
    ASSERT_EQ(types_->get_CreateView(view.Put()), S_OK);
    ComPtr<IDeviceType> type = Item("fax1");
    // The collection and the root go first, so the view and the type alone must keep the library
    // loaded. Both are released at the end of the inner block, and only then may it be unloaded.
    types_.Reset();
    root_.Reset();
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zt::admin::testing
