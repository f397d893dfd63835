/*
 * Checks the COM error object and the per-thread slot that hands it from a failing call to its
 * caller. MakeError builds an object through ICreateErrorInfo and reads it back as IErrorInfo. The
 * tests then cover its fields, the rule that fetching empties the slot, and the separation between
 * threads.
 */
#include "platform/com/error_info.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/com/com_ptr.h"

namespace {

using zt::com::ComPtr;

// Sets every field but the help file, which CarriesWhatWasSet relies on.
ComPtr<IErrorInfo> MakeError(const char16_t* description, const char16_t* source, REFGUID guid) {
  ComPtr<ICreateErrorInfo> create;
  EXPECT_EQ(CreateErrorInfo(create.Put()), S_OK);
  create->SetDescription(const_cast<LPOLESTR>(description));
  create->SetSource(const_cast<LPOLESTR>(source));
  create->SetGUID(guid);
  create->SetHelpContext(7);
  ComPtr<IErrorInfo> info;
  EXPECT_EQ(create.As(&info), S_OK);
  return info;
}

// Takes over the returned BSTR and frees it; a null one gives an empty string.
std::u16string Description(IErrorInfo* info) {
  BSTR b = nullptr;
  info->GetDescription(&b);
  std::u16string s(b ? b : u"", SysStringLen(b));
  SysFreeString(b);
  return s;
}

constexpr GUID kSomeIid = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

TEST(ErrorInfo, CarriesWhatWasSet) {
  ComPtr<IErrorInfo> info = MakeError(u"The password is wrong", u"Administrator", kSomeIid);
  EXPECT_EQ(Description(info.Get()), u"The password is wrong");
  // help starts as a non-null marker, to show that GetHelpFile writes null when no file was set.
  BSTR source = nullptr, help = reinterpret_cast<BSTR>(1);
  info->GetSource(&source);
  EXPECT_EQ(std::u16string(source), u"Administrator");
  SysFreeString(source);
  info->GetHelpFile(&help);
  EXPECT_EQ(help, nullptr);
  GUID g{};
  info->GetGUID(&g);
  EXPECT_TRUE(IsEqualGUID(g, kSomeIid));
  DWORD context = 0;
  info->GetHelpContext(&context);
  EXPECT_EQ(context, 7u);
}

TEST(ErrorInfo, GetTakesTheThreadsObjectOnce) {
  // The ComPtr returned by MakeError ends with this statement, so the slot must hold its own
  // reference.
  ASSERT_EQ(SetErrorInfo(0, MakeError(u"first", u"x", GUID_NULL).Get()), S_OK);
  ASSERT_EQ(SetErrorInfo(0, MakeError(u"second", u"x", GUID_NULL).Get()), S_OK);
  IErrorInfo* got = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
  EXPECT_EQ(Description(got), u"second") << "the later object replaces the earlier";
  got->Release();
  EXPECT_EQ(GetErrorInfo(0, &got), S_FALSE);
  // got still held the released pointer, so null here proves that the empty fetch overwrote it.
  EXPECT_EQ(got, nullptr);
  // The first argument is reserved and must be 0.
  EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
}

TEST(ErrorInfo, EachThreadHasItsOwn) {
  ASSERT_EQ(SetErrorInfo(0, MakeError(u"main thread", u"x", GUID_NULL).Get()), S_OK);
  std::u16string seenByOther = u"unset";
  // Starts as a failure, so S_FALSE below can only come from the thread's own call.
  HRESULT otherFirst = E_FAIL;
  std::thread other([&] {
    IErrorInfo* got = nullptr;
    otherFirst = GetErrorInfo(0, &got);
    SetErrorInfo(0, MakeError(u"other thread", u"x", GUID_NULL).Get());
    if (GetErrorInfo(0, &got) == S_OK) {
      seenByOther = Description(got);
      got->Release();
    }
    // Left set on purpose: the thread's end must release it.
    SetErrorInfo(0, MakeError(u"left behind", u"x", GUID_NULL).Get());
  });
  // The results are read only after the join, so the two threads never touch them at once.
  other.join();
  EXPECT_EQ(otherFirst, S_FALSE);
  EXPECT_EQ(seenByOther, u"other thread");
  IErrorInfo* got = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
  // Neither the other thread's fetches nor its own objects disturbed this slot.
  EXPECT_EQ(Description(got), u"main thread");
  got->Release();
}

}  // namespace
