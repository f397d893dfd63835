/*
 * Drives the dummy object through IDispatch as a late-bound caller would: names become dispids,
 * and Invoke turns variants into typed arguments and the trailing out-parameter into the result.
 * The fixture makes a fresh object for each test, so call counts and the error object's path can
 * be checked exactly. The last tests read the static member and enumeration tables directly,
 * without an object.
 */
#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "tests/platform/com/dummy_interface.h"

namespace {

using zt::com::ComPtr;

VARIANT I4(LONG x) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = x;
  return v;
}
// The variant owns the new string, so it must reach VariantClear once; Call does that for its
// arguments.
VARIANT Text(const char* s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = zt::com::AnsiToBstr(s);
  return v;
}

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateDummy(nullptr, IID_IDispatch, dispatch_.PutVoid(), false), S_OK);
  }
  // Invokes with args given first to last (DISPPARAMS wants them reversed).
  HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result,
               EXCEPINFO* excep = nullptr, UINT* argErr = nullptr) {
    // Copying a VARIANT copies only its pointers, so these share strings and objects with args.
    // Clearing them below uses up the caller's arguments, which must not be cleared or passed
    // again.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // A property put passes its new value as the one named argument, under this reserved dispid;
    // other calls here have no named arguments.
    DISPID named = DISPID_PROPERTYPUT;
    bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()),
                      put ? 1u : 0u};
    HRESULT hr = dispatch_->Invoke(id, IID_NULL, 0, flags, &params, result, excep, argErr);
    for (VARIANT& v : reversed) VariantClear(&v);
    return hr;
  }
  // Created anew in SetUp, so no name, peer or call count carries over between tests.
  ComPtr<IDispatch> dispatch_;
};

TEST_F(DispatchTest, NamesMapToTheirDispidsWithoutRegardToCase) {
  struct Case {
    const char16_t* name;
    DISPID id;
  } cases[] = {{u"Name", 1}, {u"ADD", 2}, {u"fail", 3}, {u"Peer", 5}, {u"_NewEnum", DISPID_NEWENUM}};
  for (const Case& c : cases) {
    // GetIDsOfNames takes non-const strings, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    DISPID id = 0;
    EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, c.id);
  }
  // The first name is the member and the rest are its parameters. With the member unknown, both
  // ids must be overwritten, which the starting 7s make visible.
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Nope"), const_cast<LPOLESTR>(u"arg")};
  DISPID ids[2] = {7, 7};
  EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, unknown, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  // The interface argument is reserved and has to be IID_NULL.
  EXPECT_EQ(dispatch_->GetIDsOfNames(IID_IUnknown, unknown, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, PropertyPutThenGetByDispid) {
  VARIANT result;
  VariantInit(&result);
  // The literal is split because the e is a hex digit and would otherwise be read as part of the
  // \xDF escape.
  ASSERT_EQ(Call(1, DISPATCH_PROPERTYPUT, {Text("Gr\xFC\xDF" "e")}, nullptr), S_OK);
  ASSERT_EQ(Call(1, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(zt::com::BstrToAnsi(result.bstrVal), "Gr\xFC\xDF" "e");
  VariantClear(&result);
}

TEST_F(DispatchTest, MethodArgumentsAreConvertedAndTheRetvalReturned) {
  VARIANT result;
  VariantInit(&result);
  // The caller passes two arguments for a member declared with three: the text "2" is converted to
  // a LONG, and the trailing sum pointer is supplied by Invoke and comes back as the result, 40 +
  // 2 = 42.
  ASSERT_EQ(Call(2, DISPATCH_METHOD, {I4(40), Text("2")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 42);
  // Visual Basic asks for method-or-get.
  ASSERT_EQ(Call(2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {I4(1), I4(2)}, &result), S_OK);
  EXPECT_EQ(result.lVal, 3);
  // A caller not interested in the result.
  EXPECT_EQ(Call(2, DISPATCH_METHOD, {I4(1), I4(2)}, nullptr), S_OK);
}

TEST_F(DispatchTest, RefusesWrongCallsWithTheirCodes) {
  VARIANT result;
  VariantInit(&result);
  UINT argErr = 99;
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;
    HRESULT hr;
    UINT argErr;  // 99: not set
  };
  std::vector<Case> cases;
  cases.push_back({"unknown dispid", 77, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 99});
  cases.push_back({"put of a method", 2, DISPATCH_PROPERTYPUT, {I4(1)}, DISP_E_MEMBERNOTFOUND, 99});
  cases.push_back({"get of a method", 2, DISPATCH_PROPERTYGET, {I4(1), I4(2)}, DISP_E_MEMBERNOTFOUND, 99});
  cases.push_back({"too few", 2, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 99});
  cases.push_back({"too many", 1, DISPATCH_PROPERTYGET, {I4(1)}, DISP_E_BADPARAMCOUNT, 99});
  // The error index counts in the reversed array, so the first of two arguments is 1 and the
  // second is 0.
  cases.push_back({"first not a number", 2, DISPATCH_METHOD, {Text("x"), I4(2)}, DISP_E_TYPEMISMATCH, 1});
  cases.push_back({"second not a number", 2, DISPATCH_METHOD, {I4(1), Text("y")}, DISP_E_TYPEMISMATCH, 0});
  cases.push_back({"peer not an object", 5, DISPATCH_PROPERTYPUTREF, {Text("z")}, DISP_E_TYPEMISMATCH, 0});
  for (Case& c : cases) {
    argErr = 99;
    // The copied vector still points to the same strings, and Call frees them, so each case can
    // run only once.
    EXPECT_EQ(Call(c.id, c.flags, c.args, &result, nullptr, &argErr), c.hr) << c.what;
    EXPECT_EQ(argErr, c.argErr) << c.what;
  }
  VARIANT arg = I4(1);
  // Any named argument other than the property-put one is refused; 5 is just such an id.
  DISPID named = 5;
  DISPPARAMS withNames{&arg, &named, 1, 1};
  EXPECT_EQ(dispatch_->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &withNames, &result, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(dispatch_->Invoke(1, IID_IUnknown, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  // get_Calls does not count itself, so asking for the number leaves it unchanged.
  ComPtr<IDummy> dummy;
  ASSERT_EQ(dispatch_->QueryInterface(IID_IDummy, dummy.PutVoid()), S_OK);
  SHORT calls = 0;
  dummy->get_Calls(&calls);
  EXPECT_EQ(calls, 0) << "no refused call reached the object";
}

TEST_F(DispatchTest, MemberFailureFillsExcepInfoFromTheErrorObject) {
  EXCEPINFO excep{};
  VARIANT result;
  VariantInit(&result);
  // Fail sets an error object and returns E_INVALIDARG. Given an EXCEPINFO, Invoke moves the
  // details there, keeps the member's code in scode and returns DISP_E_EXCEPTION itself.
  ASSERT_EQ(Call(3, DISPATCH_METHOD, {Text("The Key is too short")}, &result, &excep),
            DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, E_INVALIDARG);
  EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrDescription), "The Key is too short");
  EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrSource), "Dummy");
  // The strings in an EXCEPINFO belong to the caller; one that was not set is null, which
  // SysFreeString accepts.
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrHelpFile);
  IErrorInfo* left = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "Invoke took the error object";
  // Without an EXCEPINFO the member's own HRESULT comes back and the error
  // object stays for the caller.
  EXPECT_EQ(Call(3, DISPATCH_METHOD, {Text("kept")}, &result), E_INVALIDARG);
  ASSERT_EQ(GetErrorInfo(0, &left), S_OK);
  left->Release();
}

TEST_F(DispatchTest, ObjectsTravelAsDispatchVariants) {
  ComPtr<IDispatch> other;
  ASSERT_EQ(CreateDummy(nullptr, IID_IDispatch, other.PutVoid(), false), S_OK);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_DISPATCH;
  arg.pdispVal = other.Get();
  // Call clears the variant and so releases this reference, while other keeps its own.
  other->AddRef();
  ASSERT_EQ(Call(5, DISPATCH_PROPERTYPUTREF, {arg}, nullptr), S_OK);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(5, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_DISPATCH);
  // Only the IUnknown pointers tell whether two interfaces belong to one object; the interface
  // pointers themselves may differ.
  ComPtr<IUnknown> a, b;
  result.pdispVal->QueryInterface(IID_IUnknown, a.PutVoid());
  other->QueryInterface(IID_IUnknown, b.PutVoid());
  EXPECT_EQ(a.Get(), b.Get());
  VariantClear(&result);
  // Nothing (a null dispatch) clears the peer.
  VARIANT nothing;
  VariantInit(&nothing);
  nothing.vt = VT_DISPATCH;
  // The member table has a propputref but no propput for dispid 5, so a plain put has to find the
  // other kind.
  ASSERT_EQ(Call(5, DISPATCH_PROPERTYPUT, {nothing}, nullptr), S_OK) << "put falls back to putref";
  ASSERT_EQ(Call(5, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.pdispVal, nullptr);
}

TEST_F(DispatchTest, VariantAndReferenceArguments) {
  VARIANT result;
  VariantInit(&result);
  // Item declares its index as VARIANT, so the number arrives unconverted and get_Item makes the
  // text itself.
  ASSERT_EQ(Call(7, DISPATCH_PROPERTYGET, {I4(3)}, &result), S_OK);
  EXPECT_EQ(zt::com::BstrToAnsi(result.bstrVal), "item 3");
  VariantClear(&result);

  double value = 2.5;
  VARIANT ref;
  VariantInit(&ref);
  // The variant holds the address of value, so Scale writes straight into the caller's double: 2.5
  // * 4 = 10.
  ref.vt = VT_BYREF | VT_R8;
  ref.pdblVal = &value;
  ASSERT_EQ(Call(8, DISPATCH_METHOD, {I4(4), ref}, &result), S_OK);
  EXPECT_DOUBLE_EQ(value, 10.0) << "an inner out-parameter works through the reference";
  EXPECT_EQ(result.vt, VT_I4) << "the trailing one is the result";
  // get_Item above was the object's first counted call and Scale the second.
  EXPECT_EQ(result.lVal, 2);
  // A plain value has no storage to write back to, so it cannot stand for the double* parameter.
  VARIANT wrongRef = I4(1);
  EXPECT_EQ(Call(8, DISPATCH_METHOD, {I4(4), wrongRef}, nullptr), DISP_E_TYPEMISMATCH);
}

TEST_F(DispatchTest, NewEnumHandsOutAnEnumerator) {
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_UNKNOWN);
  ComPtr<IEnumVARIANT> items;
  ASSERT_EQ(result.punkVal->QueryInterface(IID_IEnumVARIANT, items.PutVoid()), S_OK);
  VariantClear(&result);
  VARIANT got[5];
  ULONG fetched = 0;
  // Asking for five of three items gives a short count and S_FALSE, and the last two slots are not
  // to be read. The items are plain VT_I4 and need no clearing.
  EXPECT_EQ(items->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(got[2].lVal, 3);
}

TEST(DispatchTable, DescribesTheInterfaceForItsTypeLibrary) {
  const zt::com::InterfaceInfo& info = zt::com::InterfaceTraits<IDummy>::Info();
  EXPECT_STREQ(info.name, "IDummy");
  EXPECT_TRUE(IsEqualIID(*info.iid, IID_IDummy));
  // One entry for each row of IDUMMY_MEMBERS; Name and Peer take two each, for reading and
  // writing.
  EXPECT_EQ(info.count, 10u);
  const zt::com::DispatchMember* calls = zt::com::FindMember(info, 4, zt::com::MemberKind::propget);
  ASSERT_NE(calls, nullptr);
  EXPECT_STREQ(calls->name, "Calls");
  EXPECT_EQ(calls->flags, zt::com::kMemberHidden);
  EXPECT_EQ(calls->help, nullptr);
  const zt::com::DispatchMember* add = zt::com::FindMember(info, 2, zt::com::MemberKind::method);
  ASSERT_NE(add, nullptr);
  EXPECT_STREQ(add->help, "Adds two numbers");
  // Dispid 2 exists, but only as a method: the lookup has to match the kind as well.
  EXPECT_EQ(zt::com::FindMember(info, 2, zt::com::MemberKind::propget), nullptr);
}

// Rows of name, value and help text. Values may be negative and out of order, and the help may be
// null.
#define TEST_ENUM_VALUES(X)            \
  X(zsIdle, 0, "Nothing happens")     \
  X(zsBusy, 1, "Working")             \
  X(zsBroken, -1, nullptr)
ZT_COM_ENUM(TestState, "States for the test", TEST_ENUM_VALUES)

TEST(DispatchTable, EnumerationsGiveValuesAndTheirDescription) {
  EXPECT_EQ(zsBroken, -1);
  EXPECT_EQ(kTestStateInfo.count, 3u);
  // The table keeps the order of the rows; sorted by value, index 1 would be zsIdle.
  EXPECT_STREQ(kTestStateInfo.values[1].name, "zsBusy");
  EXPECT_EQ(kTestStateInfo.values[1].value, 1);
  EXPECT_STREQ(kTestStateInfo.help, "States for the test");
}

}  // namespace
