// CreateIProp's property data: values in and out, access of the object and
// of each property, named properties, property streams and copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/property_tags.h"

namespace {

// Exercises the property object that CreateIProp returns, through its public methods. Each test
// gets a new, empty object in data_ and gives it back afterwards; the small helpers set and read
// single values on that shared pointer. The tests store values first, then call one group of
// methods and check the result code as well as what can be read back. Blocks handed out by the
// object are freed with MAPIFreeBuffer, which matches the allocators passed at creation.
class PropDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateIProp(&IID_IMAPIPropData, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer,
                          nullptr, &data_),
              S_OK);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, and data_ is still null then.
    if (data_) data_->Release();
  }
  // Stores an 8-bit string. The text goes into lpszA whatever the tag says, so the tag must be of
  // type PT_STRING8. The cast is needed because SPropValue holds a non-const pointer.
  HRESULT SetString(ULONG tag, const char* text) {
    SPropValue v{};
    v.ulPropTag = tag;
    v.Value.lpszA = const_cast<char*>(text);
    return HrSetOneProp(data_, &v);
  }
  HRESULT SetLong(ULONG tag, LONG value) {
    SPropValue v{};
    v.ulPropTag = tag;
    v.Value.l = value;
    return HrSetOneProp(data_, &v);
  }
  std::string GetString(ULONG tag) {
    LPSPropValue v = nullptr;
    if (HrGetOneProp(data_, tag, &v) != S_OK) return "<none>";
    std::string s = v->Value.lpszA;
    MAPIFreeBuffer(v);
    return s;
  }
  LPPROPDATA data_ = nullptr;
};

TEST_F(PropDataTest, AnswersOnlyItsInterfaces) {
  struct Case {
    const IID* iid;
    HRESULT hr;
  } cases[] = {{&IID_IUnknown, S_OK}, {&IID_IMAPIProp, S_OK}, {&IID_IMAPIPropData, S_OK},
               {&IID_IMessage, E_NOINTERFACE}, {&IID_IMAPITable, E_NOINTERFACE}};
  for (const Case& c : cases) {
    IUnknown* unk = nullptr;
    EXPECT_EQ(data_->QueryInterface(*c.iid, reinterpret_cast<void**>(&unk)), c.hr);
    // A granted interface carries its own reference; without this release the object would outlive
    // TearDown.
    if (unk) unk->Release();
  }
  LPPROPDATA other = nullptr;
  EXPECT_EQ(CreateIProp(&IID_IMessage, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &other),
            MAPI_E_INTERFACE_NOT_SUPPORTED);
  EXPECT_EQ(other, nullptr);
}

TEST_F(PropDataTest, GetPropsMarksMissingValuesAndConvertsStrings) {
  ASSERT_EQ(SetString(PR_DISPLAY_NAME, "M\xfcller"), S_OK);
  ASSERT_EQ(SetLong(PR_RECIPIENT_TYPE, MAPI_TO), S_OK);
  // The name is stored as an 8-bit string and asked for as Unicode, which converts. The last tag
  // asks for the stored number's id as PT_BOOLEAN, which does not: it must come back as an error.
  SizedSPropTagArray(4, tags) = {4, {PR_DISPLAY_NAME_W, PR_RECIPIENT_TYPE, PR_SUBJECT,
                                     PROP_TAG(PT_BOOLEAN, PROP_ID(PR_RECIPIENT_TYPE))}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  // A missing value does not fail the call. The four answers keep the order of the four tags, and
  // the warning tells the caller to look for PT_ERROR entries.
  ASSERT_EQ(data_->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values),
            MAPI_W_ERRORS_RETURNED);
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(values[0].ulPropTag, PR_DISPLAY_NAME_W);
  EXPECT_EQ(std::u16string(values[0].Value.lpszW), u"M\u00fcller");
  EXPECT_EQ(values[1].Value.l, static_cast<LONG>(MAPI_TO));
  EXPECT_EQ(values[2].ulPropTag, CHANGE_PROP_TYPE(PR_SUBJECT, PT_ERROR));
  EXPECT_EQ(values[2].Value.err, MAPI_E_NOT_FOUND);
  EXPECT_EQ(PROP_TYPE(values[3].ulPropTag), PT_ERROR);
  MAPIFreeBuffer(values);

  // Without a list: everything, strings in the asked form.
  ASSERT_EQ(data_->GetProps(nullptr, MAPI_UNICODE, &count, &values), S_OK);
  ASSERT_EQ(count, 2u);
  // The name was stored under its 8-bit tag, so finding it under the _W tag shows that
  // MAPI_UNICODE chose the form.
  LPSPropValue name = PpropFindProp(values, count, PR_DISPLAY_NAME_W);
  ASSERT_NE(name, nullptr);
  MAPIFreeBuffer(values);
  EXPECT_EQ(GetString(PR_SUBJECT), "<none>");
}

TEST_F(PropDataTest, AccessRightsDecideWhatMayChange) {
  ASSERT_EQ(SetString(PR_DISPLAY_NAME, "alt"), S_OK);
  ASSERT_EQ(SetString(PR_COMMENT, "frei"), S_OK);
  SizedSPropTagArray(1, locked) = {1, {PR_DISPLAY_NAME}};
  // Runs parallel to the tag array: entry 0 is the access of tag 0.
  ULONG readOnly[] = {IPROP_READONLY | IPROP_CLEAN};
  ASSERT_EQ(data_->HrSetPropAccess(reinterpret_cast<LPSPropTagArray>(&locked), readOnly), S_OK);

  struct Case {
    const char* what;
    ULONG tag;
    HRESULT setResult;
    const char* after;
  } cases[] = {
      {"read-only property", PR_DISPLAY_NAME, MAPI_E_NO_ACCESS, "alt"},
      {"other property", PR_COMMENT, S_OK, "neu"},
  };
  // The same write goes to both properties. A refused one must leave the old text, so "alt" stays
  // while "frei" becomes "neu".
  for (const Case& c : cases) {
    EXPECT_EQ(SetString(c.tag, "neu"), c.setResult) << c.what;
    EXPECT_EQ(GetString(c.tag), c.after) << c.what;
  }
  LPSPropProblemArray problems = nullptr;
  // A refused deletion still returns S_OK; the refusal is found in the problem array, which the
  // caller then has to free.
  EXPECT_EQ(data_->DeleteProps(reinterpret_cast<LPSPropTagArray>(&locked), &problems), S_OK);
  ASSERT_NE(problems, nullptr);
  EXPECT_EQ(problems->aProblem[0].scode, MAPI_E_NO_ACCESS);
  MAPIFreeBuffer(problems);

  // The whole object read-only: nothing changes.
  ASSERT_EQ(data_->HrSetObjAccess(IPROP_READONLY), S_OK);
  SPropValue v{};
  v.ulPropTag = PR_COMMENT;
  v.Value.lpszA = const_cast<char*>("x");
  // Here the call itself fails, where deleting one locked property gave S_OK and a problem entry.
  EXPECT_EQ(data_->SetProps(1, &v, nullptr), MAPI_E_NO_ACCESS);
  EXPECT_EQ(GetString(PR_COMMENT), "neu");
  EXPECT_EQ(data_->HrSetObjAccess(7), MAPI_E_INVALID_PARAMETER);

  // Access read back: the read-only property, and a written one marked dirty.
  ASSERT_EQ(data_->HrSetObjAccess(IPROP_READWRITE), S_OK);
  LPSPropTagArray tags = nullptr;
  ULONG* access = nullptr;
  ASSERT_EQ(data_->HrGetPropAccess(&tags, &access), S_OK);
  ASSERT_EQ(tags->cValues, 2u);
  // Entries are matched by tag, so their order does not matter. The name is still clean because
  // the refused write and deletion changed nothing; the comment is dirty from the write of "neu".
  for (ULONG i = 0; i < tags->cValues; ++i) {
    if (tags->aulPropTag[i] == PR_DISPLAY_NAME) {
      EXPECT_EQ(access[i], IPROP_READONLY | IPROP_CLEAN);
    }
    if (tags->aulPropTag[i] == PR_COMMENT) {
      EXPECT_EQ(access[i], IPROP_READWRITE | IPROP_DIRTY);
    }
  }
  // Tags and access values are two separate blocks, so each needs its own free.
  MAPIFreeBuffer(tags);
  MAPIFreeBuffer(access);
  // Read-only and read-write at once contradict each other, so the combination is refused.
  ULONG bad[] = {IPROP_READONLY | IPROP_READWRITE | IPROP_CLEAN};
  EXPECT_EQ(data_->HrSetPropAccess(reinterpret_cast<LPSPropTagArray>(&locked), bad), MAPI_E_INVALID_PARAMETER);
}

TEST_F(PropDataTest, SetPropsReportsEachBadValueAsAProblem) {
  SPropValue values[4]{};
  values[0].ulPropTag = PR_SUBJECT;
  values[0].Value.lpszA = const_cast<char*>("ok");
  values[1].ulPropTag = PR_DETAILS_TABLE;  // objects come through HrAddObjProps
  values[2].ulPropTag = PROP_TAG(PT_LONG, PROP_ID_NULL);
  values[3].ulPropTag = CHANGE_PROP_TYPE(PR_COMMENT, PT_ERROR);  // ignored
  LPSPropProblemArray problems = nullptr;
  ASSERT_EQ(data_->SetProps(4, values, &problems), S_OK);
  ASSERT_NE(problems, nullptr);
  // Two problems for four values: the PT_ERROR entry is not reported. ulIndex is the position in
  // the input, so the table at values[1] gives 1, and the good value before it is stored all the
  // same.
  ASSERT_EQ(problems->cProblem, 2u);
  EXPECT_EQ(problems->aProblem[0].ulIndex, 1u);
  EXPECT_EQ(problems->aProblem[0].scode, MAPI_E_INVALID_TYPE);
  EXPECT_EQ(problems->aProblem[1].scode, MAPI_E_INVALID_PARAMETER);
  MAPIFreeBuffer(problems);
  EXPECT_EQ(GetString(PR_SUBJECT), "ok");

  SizedSPropTagArray(1, objects) = {1, {PR_DETAILS_TABLE}};
  EXPECT_EQ(data_->HrAddObjProps(reinterpret_cast<LPSPropTagArray>(&objects), nullptr), S_OK);
  LPSPropValue got = nullptr;
  // After HrAddObjProps the object tag is found like a stored value, although no value was ever
  // passed for it.
  ASSERT_EQ(HrGetOneProp(data_, PR_DETAILS_TABLE, &got), S_OK);
  MAPIFreeBuffer(got);
  SizedSPropTagArray(1, notObjects) = {1, {PR_SUBJECT}};
  EXPECT_EQ(data_->HrAddObjProps(reinterpret_cast<LPSPropTagArray>(&notObjects), nullptr), MAPI_E_INVALID_TYPE);
}

TEST_F(PropDataTest, NamedPropertiesGetStableIdentifiers) {
  GUID set = PS_PUBLIC_STRINGS;
  WCHAR pageCount[] = u"PageCount";
  MAPINAMEID byName{&set, MNID_STRING, {}};
  byName.Kind.lpwstrName = pageCount;
  MAPINAMEID byNumber{&set, MNID_ID, {}};
  byNumber.Kind.lID = 42;
  LPMAPINAMEID names[] = {&byName, &byNumber};

  LPSPropTagArray tags = nullptr;
  // Without MAPI_CREATE an unknown name gets no identifier: its slot holds type PT_ERROR with id
  // 0, and the call returns a warning.
  EXPECT_EQ(data_->GetIDsFromNames(2, names, 0, &tags), MAPI_W_ERRORS_RETURNED);
  EXPECT_EQ(tags->aulPropTag[0], PROP_TAG(PT_ERROR, 0));
  MAPIFreeBuffer(tags);
  ASSERT_EQ(data_->GetIDsFromNames(2, names, MAPI_CREATE, &tags), S_OK);
  ULONG first = tags->aulPropTag[0], second = tags->aulPropTag[1];
  EXPECT_GE(PROP_ID(first), MIN_NAMED_PROP_ID);
  EXPECT_NE(first, second);
  MAPIFreeBuffer(tags);
  // Asked again without MAPI_CREATE, the name must give the tag assigned before.
  ASSERT_EQ(data_->GetIDsFromNames(1, names, 0, &tags), S_OK);
  EXPECT_EQ(tags->aulPropTag[0], first);

  ULONG count = 0;
  LPMAPINAMEID* back = nullptr;
  // The way back: the single tag from the last lookup must yield the kind, text and set that it
  // was created from. The tags are input here, so they are freed last.
  ASSERT_EQ(data_->GetNamesFromIDs(&tags, nullptr, 0, &count, &back), S_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(back[0]->ulKind, MNID_STRING);
  EXPECT_EQ(std::u16string(back[0]->Kind.lpwstrName), u"PageCount");
  EXPECT_TRUE(IsEqualGUID(*back[0]->lpguid, PS_PUBLIC_STRINGS));
  MAPIFreeBuffer(back);
  MAPIFreeBuffer(tags);
}

TEST_F(PropDataTest, StreamsReadAndWriteTheirProperty) {
  // The zero at index 3 matters: code that took the value for a string would stop after three
  // bytes.
  BYTE bytes[] = {'I', 'I', 42, 0, 8, 0, 0, 0};
  SPropValue v{};
  v.ulPropTag = PR_ATTACH_DATA_BIN;
  v.Value.bin = SBinary{sizeof bytes, bytes};
  ASSERT_EQ(HrSetOneProp(data_, &v), S_OK);

  LPUNKNOWN unk = nullptr;
  ASSERT_EQ(data_->OpenProperty(PR_ATTACH_DATA_BIN, &IID_IStream, 0, 0, &unk), S_OK);
  auto* stream = static_cast<IStream*>(unk);
  BYTE read[16] = {};
  ULONG got = 0;
  // Asking for 16 bytes when 8 are stored is no error; got tells how many arrived.
  ASSERT_EQ(stream->Read(read, sizeof read, &got), S_OK);
  EXPECT_EQ(got, sizeof bytes);
  EXPECT_EQ(std::memcmp(read, bytes, sizeof bytes), 0);
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);  // opened for reading
  stream->Release();

  // Written without a commit: the release stores the bytes.
  ASSERT_EQ(data_->OpenProperty(PR_BODY, &IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &unk), S_OK);
  stream = static_cast<IStream*>(unk);
  // Twelve characters are written without a terminator, yet the property reads back as a proper
  // string after the release.
  ASSERT_EQ(stream->Write("Sehr geehrte", 12, nullptr), S_OK);
  stream->Release();
  EXPECT_EQ(GetString(PR_BODY), "Sehr geehrte");

  EXPECT_EQ(data_->OpenProperty(PR_SUBJECT, &IID_IStream, 0, 0, &unk), MAPI_E_NOT_FOUND);
  // A number has no stream form, so MAPI_CREATE does not help.
  EXPECT_EQ(data_->OpenProperty(PR_RECIPIENT_TYPE, &IID_IStream, 0, MAPI_CREATE, &unk),
            MAPI_E_INTERFACE_NOT_SUPPORTED);
  EXPECT_EQ(data_->OpenProperty(PR_BODY, &IID_IMAPITable, 0, 0, &unk), MAPI_E_INTERFACE_NOT_SUPPORTED);
}

TEST_F(PropDataTest, CopyToLeavesOutTheExcludedAndKeepsWhatNoReplaceProtects) {
  ASSERT_EQ(SetString(PR_SUBJECT, "Betreff"), S_OK);
  ASSERT_EQ(SetString(PR_COMMENT, "Kommentar"), S_OK);
  ASSERT_EQ(SetString(PR_DISPLAY_NAME, "Name"), S_OK);
  LPPROPDATA dest = nullptr;
  // A null interface id is accepted here and gives a property object as well.
  ASSERT_EQ(CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &dest), S_OK);
  SPropValue keep{};
  keep.ulPropTag = PR_DISPLAY_NAME;
  keep.Value.lpszA = const_cast<char*>("bleibt");
  ASSERT_EQ(HrSetOneProp(dest, &keep), S_OK);
  SizedSPropTagArray(1, exclude) = {1, {PR_COMMENT}};
  // Three outcomes are set up at once: the subject is copied, the comment is held back by the
  // exclude list, and the name exists on both sides, so MAPI_NOREPLACE must keep "bleibt".
  ASSERT_EQ(data_->CopyTo(0, nullptr, reinterpret_cast<LPSPropTagArray>(&exclude), 0, nullptr,
                          &IID_IMAPIProp, dest, MAPI_NOREPLACE, nullptr),
            S_OK);
  LPSPropValue v = nullptr;
  ASSERT_EQ(HrGetOneProp(dest, PR_SUBJECT, &v), S_OK);
  EXPECT_STREQ(v->Value.lpszA, "Betreff");
  MAPIFreeBuffer(v);
  EXPECT_EQ(HrGetOneProp(dest, PR_COMMENT, &v), MAPI_E_NOT_FOUND);
  ASSERT_EQ(HrGetOneProp(dest, PR_DISPLAY_NAME, &v), S_OK);
  EXPECT_STREQ(v->Value.lpszA, "bleibt");
  MAPIFreeBuffer(v);
  dest->Release();
}

}  // namespace
