// The property store: forwarding, the refusals, the mapping signature and
// the trace of property calls with its switch.
#include "mapi/providers/prop_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/provider_base_fixture.h"

namespace {

// Each test gets one fresh store on top of the base's catalog and trace capture. The fixture owns
// a single reference to it, and the final release must bring the count to 0, so a test that leaks
// a reference fails in TearDown.
class PropStoreTest : public zttest::ProviderBaseTest {
 protected:
  void SetUp() override {
    ProviderBaseTest::SetUp();
    ASSERT_EQ(CreateMyPropData(&store_), S_OK);
    // The store starts with count 0, so this AddRef is what makes it ours, and TearDown's Release
    // is its counterpart.
    EXPECT_EQ(store_->AddRef(), 1u) << "handed out with count 0";
    // Drops whatever creating the store traced, so that a test reads only its own calls.
    Traced();
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when there may be no store to release.
    if (store_) {
      EXPECT_EQ(store_->Release(), 0u);
    }
    // The switch is not part of the store and outlives it, so a test that left it on would change
    // the traces of the next one.
    SetPropTrace(FALSE);
    ProviderBaseTest::TearDown();
  }
  // A failed assertion here leaves only this helper; the calling test goes on.
  void SetString(ULONG tag, const char* text) {
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.lpszA = const_cast<char*>(text);
    ASSERT_EQ(HrSetOneProp(store_, &value), S_OK);
  }
  CMyPropData* store_ = nullptr;
};

// Writing the attachment data succeeds, but reading it through GetProps gives an error entry in
// its place. In MAPI this tells the caller to fetch a large value through OpenProperty instead.
TEST_F(PropStoreTest, AttachmentDataComesBackAsAnErrorAndTheOtherValuesIntact) {
  SetString(PR_DISPLAY_NAME, "Anhang");
  BYTE data[] = {1, 2, 3};
  SPropValue bin{};
  bin.ulPropTag = PR_ATTACH_DATA_BIN;
  bin.Value.bin = {sizeof data, data};
  ASSERT_EQ(HrSetOneProp(store_, &bin), S_OK);

  // The mapping signature is asked for although the test never set it: the store supplies it
  // itself.
  SizedSPropTagArray(3, tags) = {3, {PR_DISPLAY_NAME, PR_ATTACH_DATA_BIN, PR_MAPPING_SIGNATURE}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  // This is a warning, not a failure: the array is allocated, its good entries count, and the
  // caller must free it.
  EXPECT_EQ(store_->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), MAPI_W_ERRORS_RETURNED);
  ASSERT_EQ(count, 3u);
  EXPECT_STREQ(values[0].Value.lpszA, "Anhang");
  // The error entry keeps the property's id and changes only the type: 0x37010102 comes back as
  // 0x3701000A.
  EXPECT_EQ(values[1].ulPropTag, CHANGE_PROP_TYPE(PR_ATTACH_DATA_BIN, PT_ERROR));
  EXPECT_EQ(values[1].Value.err, MAPI_E_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(values[2].ulPropTag, PR_MAPPING_SIGNATURE);
  MAPIFreeBuffer(values);
}

TEST_F(PropStoreTest, AFreshStoreAnswersTheMappingSignatureOfPublicStrings) {
  LPSPropValue value = nullptr;
  ASSERT_EQ(HrGetOneProp(store_, PR_MAPPING_SIGNATURE, &value), S_OK);
  ASSERT_EQ(value->Value.bin.cb, 16u);
  EXPECT_EQ(std::memcmp(value->Value.bin.lpb, &PS_PUBLIC_STRINGS, 16), 0);
  MAPIFreeBuffer(value);
}

TEST_F(PropStoreTest, NamesFromIdsAreRefusedWhileIdsFromNamesWork) {
  GUID set = PS_PUBLIC_STRINGS;
  std::u16string word = u"Kostenstelle";
  MAPINAMEID name{&set, MNID_STRING, {}};
  name.Kind.lpwstrName = word.data();
  LPMAPINAMEID names[] = {&name};
  LPSPropTagArray ids = nullptr;
  ASSERT_EQ(store_->GetIDsFromNames(1, names, MAPI_CREATE, &ids), S_OK);
  ASSERT_EQ(ids->cValues, 1u);
  EXPECT_GE(PROP_ID(ids->aulPropTag[0]), MIN_NAMED_PROP_ID);

  // The call takes the address of the array pointer, so it gets a copy and ids stays valid for the
  // free below.
  LPSPropTagArray asked = ids;
  ULONG found = 0;
  LPMAPINAMEID* back = nullptr;
  EXPECT_EQ(store_->GetNamesFromIDs(&asked, nullptr, 0, &found, &back), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(back, nullptr);
  MAPIFreeBuffer(ids);
}

TEST_F(PropStoreTest, WideStringsAreRefused) {
  SizedSPropTagArray(1, tags) = {1, {PR_DISPLAY_NAME}};
  ULONG count = 0;
  // Starts as a non-null pointer to show that the refused call clears it.
  LPSPropValue values = reinterpret_cast<LPSPropValue>(&count);
  EXPECT_EQ(store_->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), MAPI_UNICODE, &count, &values),
            MAPI_E_BAD_CHARWIDTH);
  EXPECT_EQ(values, nullptr);
  LPSPropTagArray list = nullptr;
  EXPECT_EQ(store_->GetPropList(MAPI_UNICODE, &list), MAPI_E_BAD_CHARWIDTH);
  LPMAPIERROR error = nullptr;
  // IsMyError itself does give wide texts for this flag, so the refusal is the store's own.
  EXPECT_EQ(store_->GetLastError(MAPI_E_NETWORK_ERROR, MAPI_UNICODE, &error), MAPI_E_BAD_CHARWIDTH);
}

TEST_F(PropStoreTest, LastErrorOfAProviderCodeIsItsCatalogText) {
  LPMAPIERROR error = nullptr;
  ASSERT_EQ(store_->GetLastError(MAPI_E_NETWORK_ERROR, 0, &error), S_OK);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->lpszError, "Netzwerkfehler");
  MAPIFreeBuffer(error);
  // Any non-null value will do: the next call must overwrite it with null, although it also
  // returns S_OK.
  error = reinterpret_cast<LPMAPIERROR>(&error);
  EXPECT_EQ(store_->GetLastError(MAPI_E_NOT_FOUND, 0, &error), S_OK);
  EXPECT_EQ(error, nullptr) << "no structure for a code that is not ours";
}

TEST_F(PropStoreTest, AnswersOnlyItsOwnInterfaces) {
  const struct {
    const IID* iid;
    HRESULT result;
  } cases[] = {{&IID_IUnknown, S_OK},          {&IID_IMAPIProp, S_OK},
               {&IID_IMAPIPropData, S_OK},     {&IID_IMAPITable, E_NOINTERFACE},
               {&IID_IMAPIControl, E_NOINTERFACE}};
  for (const auto& c : cases) {
    void* out = &out;
    EXPECT_EQ(store_->QueryInterface(*c.iid, &out), c.result);
    if (c.result == S_OK) {
      EXPECT_EQ(out, static_cast<IPropData*>(store_));
      // Gives back the reference QueryInterface took; without this the count in TearDown would not
      // reach 0.
      static_cast<IUnknown*>(out)->Release();
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
}

// Suspensions nest. With the depth going 1, 2, 1, 0, a switch set at depth 2 is remembered but
// shows only at 0, which gives false, false, false, true.
TEST_F(PropStoreTest, TheSwitchWaitsForTheLastResume) {
  std::vector<bool> states;
  SuspendPropTrace();
  states.push_back(PropTraceOn());
  SuspendPropTrace();
  SetPropTrace(TRUE);
  states.push_back(PropTraceOn());
  ResumePropTrace();
  states.push_back(PropTraceOn());
  ResumePropTrace();
  states.push_back(PropTraceOn());
  EXPECT_EQ(states, (std::vector<bool>{false, false, false, true}));

  // On before the suspension: off inside it, on again after it.
  SuspendPropTrace();
  EXPECT_FALSE(PropTraceOn());
  ResumePropTrace();
  EXPECT_TRUE(PropTraceOn());
}

TEST_F(PropStoreTest, TracedCallsNameThemselvesTheObjectAndTheirTags) {
  // The comment names the object in the trace. It is set before the switch goes on, so this call
  // is not traced itself.
  SetString(PR_COMMENT_A, "Profil Zentrale");
  SetPropTrace(TRUE);
  SetString(PR_SUBJECT, "Betreff");
  std::string traced = Traced();
  // The tag 0037001e is id 0x0037 with type 0x001e, an 8-bit string.
  EXPECT_NE(traced.find("] SetProps:\nProfil Zentrale\n000: 0037001e PR_SUBJECT\n"), std::string::npos) << traced;

  SizedSPropTagArray(1, tags) = {1, {PR_SUBJECT}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  ASSERT_EQ(store_->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), S_OK);
  MAPIFreeBuffer(values);
  traced = Traced();
  EXPECT_NE(traced.find("] GetProps:\nProfil Zentrale\n000: 0037001e PR_SUBJECT\n000: 0037001e PR_SUBJECT\n"),
            std::string::npos)
      << traced;

  SuspendPropTrace();
  SetString(PR_SUBJECT, "still");
  ResumePropTrace();
  // Reading the capture also empties it, so an empty text proves that nothing was traced since the
  // last read.
  EXPECT_EQ(Traced(), "") << "a module's own work is not traced";
  SetPropTrace(FALSE);
  SetString(PR_SUBJECT, "off");
  EXPECT_EQ(Traced(), "");
}

}  // namespace
