// The property object behind the sheets of the tests: values in an
// in-memory property object, a table of users and a button behind its
// table and control properties, and SaveChanges counted and failing on
// request.
#ifndef ZT_TESTS_PLATFORM_MAPI_SHEET_SHEET_PROPS_H
#define ZT_TESTS_PLATFORM_MAPI_SHEET_SHEET_PROPS_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/property_tags.h"
#include "tests/platform/mapi/display/test_pages.h"

namespace zttest {

// A button that records the windows it was pressed with.
class RecordingButton : public IMAPIControl {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // The count is tracked but frees nothing, even at zero, because the button is a plain member of
  // SheetProps and lives as long as that object. A test can compare refs with 0 to see whether the
  // references handed out came back.
  ULONG Release() override { return --refs; }
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override {
    *error = nullptr;
    return S_OK;
  }
  HRESULT Activate(ULONG, ULONG ulUIParam) override {
    // One entry per press, in call order, so the size gives the number of presses and the entries
    // give the window value each one carried.
    pressed.push_back(ulUIParam);
    return S_OK;
  }
  HRESULT GetState(ULONG, ULONG* state) override {
    *state = MAPI_ENABLED;
    return S_OK;
  }
  ULONG refs = 0;
  std::vector<ULONG> pressed;
};

// Reads and writes of properties are forwarded to inner_, a real in-memory property object, so
// tags and types behave as in MAPI itself. OpenProperty alone is answered here, from the user
// table and the button. The Set helpers and Get work on inner_ directly, which lets a test prepare
// and inspect values without moving setCalls.
class SheetProps : public IMAPIProp {
 public:
  // The users of the drop-down list: key and name.
  static std::vector<std::pair<std::string, std::string>> Users() {
    return {{"ANNA", "Anna Adler"}, {"BERT", "Bert Brandt"}, {"CARL", "Carl Clausen"}};
  }

  SheetProps() {
    EXPECT_EQ(CreateIProp(&IID_IMAPIPropData, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &inner_),
              S_OK);
    // SizedSPropTagArray has the layout of SPropTagArray with a fixed length, which is what makes
    // the cast in the CreateTable call below work.
    SizedSPropTagArray(2, columns) = {2, {kPrinterKeyTag, PR_DISPLAY_NAME}};
    // The key tag is passed as the index column, so a row is identified by its key and two rows
    // cannot share one.
    EXPECT_EQ(CreateTable(&IID_IMAPITableData, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr,
                          TBLTYPE_DYNAMIC, kPrinterKeyTag, reinterpret_cast<LPSPropTagArray>(&columns), &users_),
              S_OK);
    // The pair is taken by value, not by const reference, because the property structures want
    // non-const pointers into key and name.
    for (auto [key, name] : Users()) {
      SPropValue values[2]{};
      values[0].ulPropTag = kPrinterKeyTag;
      // The length leaves out the terminating NUL: "ANNA" is stored as 4 bytes. SetKey builds its
      // value the same way, so a key set there is equal byte for byte to one in the table.
      values[0].Value.bin = {static_cast<ULONG>(key.size()), reinterpret_cast<LPBYTE>(key.data())};
      values[1].ulPropTag = PR_DISPLAY_NAME;
      values[1].Value.lpszA = name.data();
      SRow row{0, 2, values};
      EXPECT_EQ(users_->HrModifyRow(&row), S_OK);
    }
  }
  virtual ~SheetProps() {
    users_->Release();
    inner_->Release();
  }

  // ASSERT_EQ returns from the function it stands in, so these helpers must return void. A failure
  // ends the helper and marks the test failed, but the test body runs on.
  void SetString(ULONG tag, const char* text) {
    SPropValue v{};
    v.ulPropTag = tag;
    v.Value.lpszA = const_cast<char*>(text);
    ASSERT_EQ(HrSetOneProp(inner_, &v), S_OK);
  }
  void SetLong(ULONG tag, LONG value) {
    SPropValue v{};
    v.ulPropTag = tag;
    v.Value.l = value;
    ASSERT_EQ(HrSetOneProp(inner_, &v), S_OK);
  }
  void SetKey(const std::string& key) {
    SPropValue v{};
    v.ulPropTag = kPrinterKeyTag;
    v.Value.bin = {static_cast<ULONG>(key.size()), reinterpret_cast<LPBYTE>(const_cast<char*>(key.data()))};
    ASSERT_EQ(HrSetOneProp(inner_, &v), S_OK);
  }
  // The value as text ("<none>" when the object lacks it).
  std::string Get(ULONG tag) {
    LPSPropValue v = nullptr;
    // On failure there is no value to free, so returning early leaks nothing.
    if (FAILED(HrGetOneProp(inner_, tag, &v))) return "<none>";
    std::string text;
    // The branch follows the type in the tag the caller passes, so the tag has to carry the type
    // the value was set with. Types without a case are read through the long member: after SetLong
    // with 5 the result is "5".
    switch (PROP_TYPE(tag)) {
      case PT_STRING8:
        text = v->Value.lpszA;
        break;
      case PT_BINARY:
        // Copied by length, so zero bytes inside a binary value survive.
        text.assign(reinterpret_cast<char*>(v->Value.bin.lpb), v->Value.bin.cb);
        break;
      case PT_BOOLEAN:
        text = v->Value.b ? "TRUE" : "FALSE";
        break;
      default:
        text = std::to_string(v->Value.l);
    }
    // Freed only after text has its own copy, since the string and binary pointers lead into
    // memory released with v.
    MAPIFreeBuffer(v);
    return text;
  }

  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts: the test owns this object, and a Release by the code under test must not destroy
  // it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetLastError(HRESULT hr, ULONG, LPMAPIERROR* error) override {
    *error = nullptr;
    // Text is supplied just for the code SaveChanges fails with. For other codes the call succeeds
    // with a null error, so callers have to check the pointer as well as the result.
    if (hr != kSaveFailure) return S_OK;
    // The structure becomes the caller's and is released with MAPIFreeBuffer. The message is a
    // string literal, so that single call is enough.
    EXPECT_EQ(MAPIAllocateBuffer(sizeof(MAPIERROR), reinterpret_cast<LPVOID*>(error)), S_OK);
    // Clears the fields that are not set here, which would otherwise hold whatever the allocation
    // contained.
    std::memset(*error, 0, sizeof(MAPIERROR));
    (*error)->lpszError = const_cast<char*>("Der Server nimmt die Einstellungen nicht an.");
    return S_OK;
  }
  HRESULT SaveChanges(ULONG) override {
    // Counted before the outcome is chosen, so a failing save counts too.
    ++saves;
    return failSave ? kSaveFailure : S_OK;
  }
  HRESULT GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values) override {
    return inner_->GetProps(tags, flags, count, values);
  }
  HRESULT GetPropList(ULONG flags, LPSPropTagArray* tags) override { return inner_->GetPropList(flags, tags); }
  HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG, ULONG, LPUNKNOWN* unk) override {
    *unk = nullptr;
    if (tag == kPrinterTableTag && iid && IsEqualIID(*iid, IID_IMAPITable)) {
      LPMAPITABLE view = nullptr;
      // The view sorts by name, whatever order the rows were added in.
      SSortOrderSet byName{1, 0, 0, {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}};
      HRESULT hr = users_->HrGetView(&byName, nullptr, 0, &view);
      *unk = view;
      return hr;
    }
    if (tag == kOnlineButtonTag && iid && IsEqualIID(*iid, IID_IMAPIControl)) {
      // The caller receives a reference of its own and gives it back through Release, which
      // returns refs to its earlier value.
      button.AddRef();
      *unk = &button;
      return S_OK;
    }
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
    // Counts calls through the interface, not properties: one call with three values adds 1.
    ++setCalls;
    return inner_->SetProps(count, values, problems);
  }
  HRESULT DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
    return inner_->DeleteProps(tags, problems);
  }
  HRESULT CopyTo(ULONG, LPCIID, LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
                 LPSPropProblemArray*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT CopyProps(LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG, LPSPropProblemArray*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT GetNamesFromIDs(LPSPropTagArray*, LPGUID, ULONG, ULONG*, LPMAPINAMEID**) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT GetIDsFromNames(ULONG, LPMAPINAMEID*, ULONG, LPSPropTagArray*) override { return MAPI_E_NO_SUPPORT; }

  // The literal does not fit a signed 32-bit value, hence the cast. The result is negative, so
  // FAILED() holds for it, and GetLastError recognises it by comparison.
  static constexpr HRESULT kSaveFailure = static_cast<HRESULT>(0x80040115u);
  int saves = 0;
  int setCalls = 0;
  bool failSave = false;
  RecordingButton button;

 private:
  LPPROPDATA inner_ = nullptr;
  LPTABLEDATA users_ = nullptr;
};

}  // namespace zttest

#endif
