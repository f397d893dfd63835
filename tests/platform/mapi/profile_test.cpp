// Profiles in the registry store: services made from mapisvc.inf through
// the sample service's entry point, sections that outlive the process, and
// secure properties that never reach the store in the clear.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mapi/profile_admin.h"
#include "platform/mapi/profile_section.h"
#include "platform/mapi/profile_secret.h"
#include "platform/mapi/profile_store.h"
#include "tests/platform/mapi/host_fixture.h"

namespace {

using zt::mapi::PropList;
using zt::testing::TextOf;
using zt::testing::TextValue;

// Tests profiles from creation to deletion through the MAPI admin interfaces. The Profiles fixture
// makes a profile named "Work" and opens its service administration; tests then create the SAMPLE
// service, read its sections back, and look at the raw store or at the sample's log to see what
// was written and what the entry point was told. The log is reset before a step whose calls are to
// be compared exactly. One test starts this program again, to read a profile with nothing shared
// but the store and its key.
constexpr ULONG PR_SAMPLE_SERVER = 0x6660001E;
// The id 0x67F0 lies in MAPI's range for secure profile properties, 0x67F0 to 0x67FF. That is what
// gets this value sealed; an id outside the range would break the tests on secrets.
constexpr ULONG PR_SAMPLE_PASSWORD = 0x67F0001E;
constexpr ULONG PR_SAMPLE_FROM_INF = 0x6603001E;
// The low 16 bits are the type: 000B is a boolean, so the value goes into Value.b, while 001E in
// the tags above is an 8-bit string.
constexpr ULONG PR_SAMPLE_FAIL = 0x66FF000B;
constexpr char kSecret[] = "s3cret-Pa55";



// Reads one column of 16-byte ids from all rows, in table order. A failed query gives an empty
// list, which the callers notice when they assert the size.
std::vector<MAPIUID> UidsOf(LPMAPITABLE table, ULONG tag) {
  SizedSPropTagArray(1, columns) = {1, {tag}};
  LPSRowSet rows = nullptr;
  std::vector<MAPIUID> uids;
  if (FAILED(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0,
                            &rows)))
    return uids;
  for (ULONG i = 0; i < rows->cRows; ++i) {
    MAPIUID uid;
    // Copied out, since the bytes belong to the row set that is freed below.
    std::memcpy(uid.ab, rows->aRow[i].lpProps[0].Value.bin.lpb, sizeof uid.ab);
    uids.push_back(uid);
  }
  FreeProws(rows);
  return uids;
}

// Gives each test a "Work" profile without services, plus the interfaces to change it.
class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MAPIAdminProfiles(0, &admin_), S_OK);
    ASSERT_EQ(admin_->CreateProfile(const_cast<LPSTR>("Work"), nullptr, 0, 0), S_OK);
    ASSERT_EQ(admin_->AdminServices(const_cast<LPSTR>("Work"), nullptr, 0, 0, &services_), S_OK);
    // Done last, so that a test starts with a log free of the setup.
    sample_.Reset();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when an assertion stopped SetUp early, so either pointer may
    // still be null.
    if (services_) services_->Release();
    if (admin_) admin_->Release();
  }

  // Creates the service with the given properties and returns its uid. It uses EXPECT because
  // ASSERT cannot leave a function that returns a value, so a failure is recorded and the test
  // goes on.
  MAPIUID CreateSample(std::vector<SPropValue> props) {
    MAPIUID uid{};
    EXPECT_EQ(zt::mapi::CreateMsgServiceWithProps(services_, "SAMPLE", nullptr, 0, 0,
                                                  static_cast<ULONG>(props.size()), props.data(), &uid),
              S_OK);
    return uid;
  }

  // As members, both helpers exist before SetUp and are destroyed after TearDown, so they outlast
  // the interfaces released there.
  zt::testing::HostFolders folders_;
  zt::testing::SampleLibrary sample_;
  LPPROFADMIN admin_ = nullptr;
  LPSERVICEADMIN services_ = nullptr;
};

TEST_F(Profiles, CreateAndConfigureRunTheServiceEntryWithTheirContextAndArguments) {
  SPropValue server = TextValue(PR_SAMPLE_SERVER, "fax.example");
  MAPIUID uid = CreateSample({server});
  // The log shows the context, the flags in hex and the tags passed. Creation is context 2,
  // configuration 3 and deletion 4.
  EXPECT_EQ(sample_.Log(), "ServiceEntry context=2 flags=0 6660001E\n");

  sample_.Reset();
  SPropValue changed = TextValue(PR_SAMPLE_SERVER, "other.example");
  ASSERT_EQ(services_->ConfigureMsgService(&uid, 0, SERVICE_UI_ALLOWED, 1, &changed), S_OK);
  // SERVICE_UI_ALLOWED is 0x10, logged as 10.
  EXPECT_EQ(sample_.Log(), "ServiceEntry context=3 flags=10 6660001E\n");

  LPPROFSECT section = nullptr;
  ASSERT_EQ(services_->OpenProfileSection(&uid, nullptr, 0, &section), S_OK);
  // The section now holds the configured server in place of the first one. The test never passed
  // PR_SAMPLE_FROM_INF; that value was set while the service was made from mapisvc.inf.
  EXPECT_EQ(TextOf(section, PR_SAMPLE_SERVER), "other.example");
  EXPECT_EQ(TextOf(section, PR_SAMPLE_FROM_INF), "samplehost");
  EXPECT_EQ(TextOf(section, PR_SERVICE_NAME), "SAMPLE");
  EXPECT_EQ(TextOf(section, PR_PROFILE_NAME), "Work");
  section->Release();

  EXPECT_EQ(services_->ConfigureMsgService(&uid, 0, 0x100, 0, nullptr), MAPI_E_UNKNOWN_FLAGS);
}

TEST_F(Profiles, EveryProviderSectionNamesItsServiceAndTheTablesListThem) {
  MAPIUID uid = CreateSample({});
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(services_->GetMsgServiceTable(0, &table), S_OK);
  // The table's PR_SERVICE_UID must be the uid that creation returned, as callers use either to
  // open the section.
  std::vector<MAPIUID> listed = UidsOf(table, PR_SERVICE_UID);
  table->Release();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(zt::mapi::SameUid(listed[0], uid));

  LPPROVIDERADMIN providers = nullptr;
  // This administration is limited to the service with that uid, and lists its two providers.
  ASSERT_EQ(services_->AdminProviders(&uid, 0, &providers), S_OK);
  ASSERT_EQ(providers->GetProviderTable(0, &table), S_OK);
  std::vector<MAPIUID> provs = UidsOf(table, PR_PROVIDER_UID);
  table->Release();
  ASSERT_EQ(provs.size(), 2u);
  std::vector<std::string> displays;
  for (MAPIUID& p : provs) {
    LPPROFSECT section = nullptr;
    ASSERT_EQ(providers->OpenProfileSection(&p, nullptr, 0, &section), S_OK);
    LPSPropValue service = nullptr;
    ASSERT_EQ(HrGetOneProp(section, PR_SERVICE_UID, &service), S_OK);
    // Each provider section points back to its service by uid, compared over all 16 bytes.
    EXPECT_EQ(std::memcmp(service->Value.bin.lpb, uid.ab, 16), 0);
    MAPIFreeBuffer(service);
    displays.push_back(TextOf(section, PR_PROVIDER_DISPLAY));
    section->Release();
  }
  // The names are collected in table order, so this also fixes the order of the providers.
  EXPECT_EQ(displays, (std::vector<std::string>{"Sample Book", "Sample Transport"}));
  providers->Release();
}

TEST_F(Profiles, MissingEntriesComeBackAsErrorsAndTheProfileNameIsReadOnly) {
  MAPIUID uid = CreateSample({});
  LPPROFSECT section = nullptr;
  ASSERT_EQ(services_->OpenProfileSection(&uid, nullptr, MAPI_MODIFY, &section), S_OK);
  // Asks for one property that was never set and one that exists. The call then returns a warning
  // and still fills both slots.
  SizedSPropTagArray(2, tags) = {2, {PR_SAMPLE_SERVER, PR_PROFILE_NAME}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  ASSERT_EQ(section->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values),
            MAPI_W_ERRORS_RETURNED);
  ASSERT_EQ(count, 2u);
  // The missing property keeps its id but takes the error type, 0x6660001E becoming 0x6660000A,
  // and its value is the error code.
  EXPECT_EQ(values[0].ulPropTag, CHANGE_PROP_TYPE(PR_SAMPLE_SERVER, PT_ERROR));
  EXPECT_EQ(values[0].Value.err, MAPI_E_NOT_FOUND);
  EXPECT_STREQ(values[1].Value.lpszA, "Work");
  MAPIFreeBuffer(values);

  SPropValue rename = TextValue(PR_PROFILE_NAME, "Other");
  LPSPropProblemArray problems = nullptr;
  // The call itself succeeds; the refused property is reported in the problem array, which the
  // caller must free. Checking the return value alone would miss it.
  EXPECT_EQ(section->SetProps(1, &rename, &problems), S_OK);
  ASSERT_NE(problems, nullptr);
  EXPECT_EQ(problems->cProblem, 1u);
  MAPIFreeBuffer(problems);
  EXPECT_EQ(TextOf(section, PR_PROFILE_NAME), "Work");
  section->Release();

  // A section opened without MAPI_MODIFY is read-only.
  ASSERT_EQ(services_->OpenProfileSection(&uid, nullptr, 0, &section), S_OK);
  SPropValue server = TextValue(PR_SAMPLE_SERVER, "x");
  // Here the whole call is refused, unlike the single read-only property above.
  EXPECT_EQ(section->SetProps(1, &server, nullptr), MAPI_E_NO_ACCESS);
  section->Release();
}

TEST_F(Profiles, SecurePropertiesAreSealedAtRestAndAnsweredOnlyWhenAskedFor) {
  SPropValue given[] = {TextValue(PR_SAMPLE_SERVER, "fax.example"), TextValue(PR_SAMPLE_PASSWORD, kSecret)};
  MAPIUID uid = CreateSample({given[0], given[1]});

  std::string stored = folders_.Registry().Read("HKEY_CURRENT_USER");
  // Finding the uid shows that the section really is in this text; without it, the search for the
  // secret could succeed on an empty file.
  EXPECT_NE(stored.find(zt::mapi::UidText(uid)), std::string::npos);
  EXPECT_EQ(stored.find(kSecret), std::string::npos);
  std::string hexSecret;  // as the store writes binary values
  for (const char* c = kSecret; *c; ++c) {
    char two[4];
    // Two hex digits and a comma for each character, so 's' gives "73,". With the terminator that
    // fills the four bytes.
    std::snprintf(two, sizeof two, "%02x,", static_cast<unsigned char>(*c));
    hexSecret += two;
  }
  // The last comma goes, so that the search also matches a secret standing at the very end of a
  // value.
  hexSecret.pop_back();
  EXPECT_EQ(stored.find(hexSecret), std::string::npos);

  LPPROFSECT section = nullptr;
  ASSERT_EQ(services_->OpenProfileSection(&uid, nullptr, 0, &section), S_OK);
  // Asked for by its own tag, the secret comes back in the clear, even from a read-only section.
  EXPECT_EQ(TextOf(section, PR_SAMPLE_PASSWORD), kSecret);
  LPSPropTagArray list = nullptr;
  ASSERT_EQ(section->GetPropList(0, &list), S_OK);
  // The property list leaves the secret out, so code that walks the list does not pick it up by
  // accident.
  for (ULONG i = 0; i < list->cValues; ++i) EXPECT_NE(list->aulPropTag[i], PR_SAMPLE_PASSWORD);
  MAPIFreeBuffer(list);
  ULONG count = 0;
  LPSPropValue all = nullptr;
  // A null tag list asks for all properties. The secret is left out without an error or a warning,
  // while the server is returned.
  ASSERT_EQ(section->GetProps(nullptr, 0, &count, &all), S_OK);
  EXPECT_EQ(PpropFindProp(all, count, PR_SAMPLE_PASSWORD), nullptr);
  EXPECT_NE(PpropFindProp(all, count, PR_SAMPLE_SERVER), nullptr);
  MAPIFreeBuffer(all);
  section->Release();

  // The key file may be read and written by its owner only, and its folder entered by the owner
  // only. For the registry file just the group and other bits are tested, and they must all be
  // clear.
  struct stat st {};
  ASSERT_EQ(stat(zt::mapi::ProfileKeyPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(folders_.KeyFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(folders_.Registry().File("HKEY_CURRENT_USER").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(Profiles, ASecretSealedUnderAnotherKeyReadsAsMissing) {
  SPropValue password = TextValue(PR_SAMPLE_PASSWORD, kSecret);
  MAPIUID uid = CreateSample({password});
  // Removes the key the password was sealed with, so the stored bytes can no longer be opened.
  ASSERT_EQ(unlink(zt::mapi::ProfileKeyPath().c_str()), 0);  // a new key is made on next use

  LPPROFSECT section = nullptr;
  ASSERT_EQ(services_->OpenProfileSection(&uid, nullptr, 0, &section), S_OK);
  // A value that cannot be unsealed is treated as absent and does not make the section fail; the
  // plain property beside it still reads.
  EXPECT_EQ(TextOf(section, PR_SAMPLE_PASSWORD), "<missing>");
  EXPECT_EQ(TextOf(section, PR_SAMPLE_FROM_INF), "samplehost");
  section->Release();
}

// Run in a child process by the test below, in the parent's folders: what
// the parent stored is there.
TEST(ProfilesChild, DISABLED_ReadsBack) {
  // Skips unless the parent set the variable, so a run that includes disabled tests does not fail
  // for want of the "Saved" profile.
  if (!std::getenv("ZT_PROFILE_CHILD")) GTEST_SKIP();
  LPPROFADMIN admin = nullptr;
  ASSERT_EQ(MAPIAdminProfiles(0, &admin), S_OK);
  LPSERVICEADMIN services = nullptr;
  ASSERT_EQ(admin->AdminServices(const_cast<LPSTR>("Saved"), nullptr, 0, 0, &services), S_OK);
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(services->GetMsgServiceTable(0, &table), S_OK);
  std::vector<MAPIUID> uids = UidsOf(table, PR_SERVICE_UID);
  table->Release();
  // The parent made one service in this profile, and its uid is found through the table because
  // nothing is handed over directly.
  ASSERT_EQ(uids.size(), 1u);
  LPPROFSECT section = nullptr;
  ASSERT_EQ(services->OpenProfileSection(&uids[0], nullptr, 0, &section), S_OK);
  EXPECT_EQ(TextOf(section, PR_SAMPLE_SERVER), "fax.example");
  // Unsealing works here only if the key, too, was kept on disk.
  EXPECT_EQ(TextOf(section, PR_SAMPLE_PASSWORD), kSecret);
  section->Release();
  services->Release();
  admin->Release();
}

// Stores a profile, then runs this same program as a child that reads it back with none of the
// parent's memory.
TEST_F(Profiles, SectionsReadBackInANewProcess) {
  ASSERT_EQ(admin_->CreateProfile(const_cast<LPSTR>("Saved"), nullptr, 0, 0), S_OK);
  LPSERVICEADMIN saved = nullptr;
  ASSERT_EQ(admin_->AdminServices(const_cast<LPSTR>("Saved"), nullptr, 0, 0, &saved), S_OK);
  SPropValue given[] = {TextValue(PR_SAMPLE_SERVER, "fax.example"), TextValue(PR_SAMPLE_PASSWORD, kSecret)};
  ASSERT_EQ(zt::mapi::CreateMsgServiceWithProps(saved, "SAMPLE", nullptr, 0, 0, 2, given, nullptr),
            S_OK);
  saved->Release();

  // Set before the fork so the child inherits it. Without it the child's test would be skipped,
  // and a skipped run also exits with 0.
  ScopedEnv child("ZT_PROFILE_CHILD", "1");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // /proc/self/exe is the running program. The filter selects one test, and the extra flag is
    // needed because its name starts with DISABLED_.
    const char* args[] = {"/proc/self/exe", "--gtest_filter=ProfilesChild.DISABLED_ReadsBack",
                          "--gtest_also_run_disabled_tests", nullptr};
    execv(args[0], const_cast<char* const*>(args));
    // Reached only if execv fails. _exit ends the copied process at once, so it does not carry on
    // with the parent's tests, and 127 makes the parent fail.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // False if a signal ended the child, in which case there is no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Profiles, DeletingAServiceOrProfileTellsTheServiceAndRemovesItsSections) {
  MAPIUID uid = CreateSample({});
  size_t sections = zt::mapi::SectionUids("Work").size();
  EXPECT_EQ(sections, 3u);  // the service and its two providers
  sample_.Reset();
  ASSERT_EQ(services_->DeleteMsgService(&uid), S_OK);
  EXPECT_EQ(sample_.Log(), "ServiceEntry context=4 flags=0\n");
  // Deleting the service takes its provider sections along, so the count goes from 3 to 0.
  EXPECT_TRUE(zt::mapi::SectionUids("Work").empty());

  CreateSample({});
  sample_.Reset();
  // The profile still holds a service here, and deleting the profile must tell it just as
  // DeleteMsgService does.
  ASSERT_EQ(admin_->DeleteProfile(const_cast<LPSTR>("Work"), 0), S_OK);
  EXPECT_EQ(sample_.Log(), "ServiceEntry context=4 flags=0\n");
  EXPECT_FALSE(zt::mapi::ProfileExists("Work"));
}

TEST_F(Profiles, AServiceWhoseEntryFailsLeavesNothingBehind) {
  // Setting this property makes the entry point fail during creation, after which no section may
  // be left in the profile.
  SPropValue bad{};
  bad.ulPropTag = PR_SAMPLE_FAIL;  // the sample's entry point fails when given it
  bad.Value.b = 1;
  MAPIUID uid{};
  EXPECT_NE(zt::mapi::CreateMsgServiceWithProps(services_, "SAMPLE", nullptr, 0, 0, 1, &bad, &uid),
            S_OK);
  EXPECT_TRUE(zt::mapi::SectionUids("Work").empty());
  // A service name that is not known is refused with its own error.
  EXPECT_EQ(services_->CreateMsgService(const_cast<LPSTR>("NOSUCH"), nullptr, 0, 0),
            MAPI_E_NOT_FOUND);
}

TEST_F(Profiles, NamesAndTheDefaultProfile) {
  // Refused are an empty name, a backslash, a control character and a name already taken. A
  // backslash separates keys in a registry path.
  struct Case {
    const char* name;
    HRESULT expected;
  } cases[] = {
      {"", MAPI_E_INVALID_PARAMETER},
      {"a\\b", MAPI_E_INVALID_PARAMETER},
      {"tab\there", MAPI_E_INVALID_PARAMETER},
      {"Work", MAPI_E_NO_ACCESS},  // exists
      {"Home", S_OK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(admin_->CreateProfile(const_cast<LPSTR>(c.name), nullptr, 0, 0), c.expected) << c.name;
  // One character over the limit, the shortest name that is too long.
  std::string tooLong(zt::mapi::kMaxProfileName + 1, 'x');
  EXPECT_EQ(admin_->CreateProfile(tooLong.data(), nullptr, 0, 0), MAPI_E_INVALID_PARAMETER);

  // Only an existing profile can become the default.
  EXPECT_EQ(admin_->SetDefaultProfile(const_cast<LPSTR>("Nowhere"), 0), MAPI_E_NOT_FOUND);
  ASSERT_EQ(admin_->SetDefaultProfile(const_cast<LPSTR>("Home"), 0), S_OK);
  EXPECT_EQ(zt::mapi::DefaultProfileName(), "Home");
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(admin_->GetProfileTable(0, &table), S_OK);
  SizedSPropTagArray(2, columns) = {2, {PR_DISPLAY_NAME, PR_DEFAULT_PROFILE}};
  LPSRowSet rows = nullptr;
  ASSERT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0,
                           &rows),
            S_OK);
  // The two rows are "Work" from the fixture and "Home" from the table of cases.
  ASSERT_EQ(rows->cRows, 2u);
  // Compares the flag with whether the row is "Home", so it holds in any row order and also fails
  // if "Work" is marked.
  for (ULONG i = 0; i < rows->cRows; ++i)
    EXPECT_EQ(rows->aRow[i].lpProps[1].Value.b != 0,
              std::string(rows->aRow[i].lpProps[0].Value.lpszA) == "Home");
  FreeProws(rows);
  table->Release();

  ASSERT_EQ(admin_->DeleteProfile(const_cast<LPSTR>("Home"), 0), S_OK);
  // With its profile gone the default is an empty name, and no other profile takes its place.
  EXPECT_EQ(zt::mapi::DefaultProfileName(), "");
  LPSERVICEADMIN none = nullptr;
  EXPECT_EQ(admin_->AdminServices(const_cast<LPSTR>("Home"), nullptr, 0, 0, &none), MAPI_E_NOT_FOUND);
}

// Deleting another profile keeps the default; deleting the default's own
// profile takes the marker with it, so a new profile of that name is not
// the default.
TEST_F(Profiles, TheDefaultMarkerGoesOnlyWithItsOwnProfile) {
  ASSERT_EQ(admin_->CreateProfile(const_cast<LPSTR>("Home"), nullptr, 0, 0), S_OK);
  ASSERT_EQ(admin_->SetDefaultProfile(const_cast<LPSTR>("Home"), 0), S_OK);
  // The fixture's services_ was opened on this profile; it is not used again and is only released
  // in TearDown.
  ASSERT_EQ(admin_->DeleteProfile(const_cast<LPSTR>("Work"), 0), S_OK);
  EXPECT_EQ(zt::mapi::DefaultProfileName(), "Home");
  ASSERT_EQ(admin_->DeleteProfile(const_cast<LPSTR>("Home"), 0), S_OK);
  EXPECT_EQ(zt::mapi::DefaultProfileName(), "");
  // The same name again: a marker left behind would make this new profile the default.
  ASSERT_EQ(admin_->CreateProfile(const_cast<LPSTR>("Home"), nullptr, 0, 0), S_OK);
  EXPECT_EQ(zt::mapi::DefaultProfileName(), "") << "the marker went with the profile";
}

// Stored values of every kind read back equal; bytes that do not make a
// value of the tag's type are refused.
TEST(ProfileValues, RoundTripAndRefuseMalformedBytes) {
  GUID guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // An empty string and, below, an empty binary with a null pointer must keep their place in a
  // multi-valued property.
  LPSTR strings[] = {const_cast<LPSTR>("one"), const_cast<LPSTR>("")};
  BYTE bytes[] = {0, 1, 0xFF};
  SBinary bins[] = {{3, bytes}, {0, nullptr}};
  LONG longs[] = {-1, 7};
  WCHAR wide[] = u"w\u00e4";
  // Eight values, one for each kind: single ones of fixed and of variable size, and multi-valued
  // ones.
  std::vector<SPropValue> values(8);
  values[0].ulPropTag = PROP_TAG(PT_LONG, 0x6601);
  values[0].Value.l = -5;
  values[1].ulPropTag = PROP_TAG(PT_BOOLEAN, 0x6602);
  values[1].Value.b = 1;
  values[2].ulPropTag = PROP_TAG(PT_BINARY, 0x6603);
  values[2].Value.bin = bins[0];
  values[3].ulPropTag = PROP_TAG(PT_CLSID, 0x6604);
  values[3].Value.lpguid = &guid;
  values[4].ulPropTag = PROP_TAG(PT_MV_STRING8, 0x6605);
  values[4].Value.MVszA = {2, strings};
  values[5].ulPropTag = PROP_TAG(PT_MV_BINARY, 0x6606);
  values[5].Value.MVbin = {2, bins};
  values[6].ulPropTag = PROP_TAG(PT_MV_LONG, 0x6607);
  values[6].Value.MVl = {2, longs};
  values[7].ulPropTag = PROP_TAG(PT_UNICODE, 0x6608);
  values[7].Value.lpszW = wide;
  for (SPropValue& v : values) {
    std::vector<BYTE> stored;
    ASSERT_TRUE(zt::mapi::EncodePropValue(v, &stored)) << std::hex << v.ulPropTag;
    PropList back;
    ASSERT_TRUE(zt::mapi::DecodePropValue(v.ulPropTag, stored, &back)) << std::hex << v.ulPropTag;
    // Compares type and contents with the original, where 0 means equal.
    EXPECT_EQ(LPropCompareProp(&v, back.Values()), 0) << std::hex << v.ulPropTag;
    // Cutting a byte is tried only where it must show: a long is then too short, and the last item
    // of a multi-valued property is incomplete. A shorter binary would still be a value.
    if (!stored.empty() && (PROP_TYPE(v.ulPropTag) & MV_FLAG || PROP_TYPE(v.ulPropTag) == PT_LONG)) {
      std::vector<BYTE> cut(stored.begin(), stored.end() - 1);
      EXPECT_FALSE(zt::mapi::DecodePropValue(v.ulPropTag, cut, &back)) << std::hex << v.ulPropTag;
    }
  }
  // A count far beyond the bytes that follow.
  std::vector<BYTE> huge = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 'x'};
  PropList back;
  // The count is 0x7FFFFFFF in little-endian order, with only five bytes after it, so it must be
  // checked against what is there.
  EXPECT_FALSE(zt::mapi::DecodePropValue(PROP_TAG(PT_MV_STRING8, 0x6605), huge, &back));
  // An object has no stored form, so its type is refused.
  EXPECT_FALSE(zt::mapi::DecodePropValue(PROP_TAG(PT_OBJECT, 0x6609), {}, &back));
}

}  // namespace
