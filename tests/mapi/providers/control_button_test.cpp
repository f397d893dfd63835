// The display-table button base: its state, its activation and its end.
#include "mapi/providers/control_button.h"

#include <gtest/gtest.h>

#include "tests/mapi/providers/provider_base_fixture.h"

namespace {

using ControlButtonTest = zttest::ProviderBaseTest;

// Keeps the window value of each Pressed call and sets the caller's flag on destruction. The flag
// is held by pointer, so it must outlive the button.
class CCountingButton : public CButton {
 public:
  explicit CCountingButton(bool* gone) : gone_(gone) {}
  ~CCountingButton() override { *gone_ = true; }
  HRESULT Pressed(ULONG ulUIParam) override {
    windows.push_back(ulUIParam);
    // An error rather than S_OK, so the test can tell this result from the base's own success.
    return MAPI_E_USER_CANCEL;
  }
  std::vector<ULONG> windows;

 private:
  bool* gone_;
};

TEST_F(ControlButtonTest, IsAlwaysEnabledAndActivationReachesPressed) {
  bool gone = false;
  auto* button = new CCountingButton(&gone);
  // A new button counts 0 references: this makes it 1, and the single Release below deletes it.
  EXPECT_EQ(button->AddRef(), 1u);
  ULONG state = 0xFFFF;
  EXPECT_EQ(button->GetState(0, &state), S_OK);
  EXPECT_EQ(state, MAPI_ENABLED);
  EXPECT_EQ(button->GetState(0, nullptr), E_INVALIDARG);
  EXPECT_NE(Traced().find("IMAPIControl_GetState:bad parameter!"), std::string::npos);

  EXPECT_EQ(button->Activate(0x1234, 0x10020), MAPI_E_USER_CANCEL) << "Pressed's result";
  EXPECT_EQ(button->windows, (std::vector<ULONG>{0x10020}));
  EXPECT_EQ(button->Release(), 0u);
  EXPECT_TRUE(gone) << "the derived destructor ran";
}

TEST_F(ControlButtonTest, TheBaseDoesNothingWhenPressedAndTracesItsCalls) {
  CButton* button = new CButton;
  button->AddRef();
  EXPECT_EQ(button->Activate(0, 7), S_OK);
  // Starts non-null, so the check after the refused query proves that the pointer is cleared.
  void* out = &out;
  EXPECT_EQ(button->QueryInterface(IID_IMAPIProp, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(button->QueryInterface(IID_IMAPIControl, &out), S_OK);
  EXPECT_EQ(out, static_cast<IMAPIControl*>(button));
  // One Release for the AddRef, one for the reference the successful QueryInterface gave. The
  // second runs the destructor, so the trace is read only afterwards.
  button->Release();
  button->Release();
  const std::string traced = Traced();
  EXPECT_NE(traced.find("-->CButton::CButton()"), std::string::npos) << traced;
  EXPECT_NE(traced.find("<--CButton::Activate(), ret = 0"), std::string::npos) << traced;
  EXPECT_NE(traced.find("-->CButton::~CButton()"), std::string::npos) << traced;
}

}  // namespace
