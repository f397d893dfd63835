// Merge items in the printed text as the driver hands them over: each
// item's effect on the exported send record and receiver list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/global_memory.h"
#include "tests/legacy/drvjob/driver_host.h"

namespace ztdrvtest {
namespace {

constexpr std::size_t kPriorityOffset = 16;
constexpr std::size_t kCommentOffset = 26;
constexpr std::size_t kSendTimeOffset = 64;
constexpr std::size_t kNightOffset = 68;
constexpr std::size_t kRetriesOffset = 86;
constexpr std::size_t kResolutionOffset = 144;
constexpr uint32_t kGetGroupProcedure = 64;

class MergeTest : public DriverHost {
 protected:
  void SetUp() override {
    DriverHost::SetUp();
    Load(kZntdrv32);
  }
  // A telebook "FIRMA" with entries E1 to En (fax, or telex from telex_from
  // on) and a group "TEAM" of all of them and of the entries named extra.
  void SeedGroup(int entries, int telex_from = 0, const std::vector<std::string>& extra = {}) {
    With([&](zttest::HostState& h) {
      zttest::Telebook& book = h.store.telebooks["FIRMA"];
      std::strcpy(book.record.tebu, "FIRMA");
      std::strcpy(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x03;
      zttest::RecipientGroup& group = h.store.tgroups["TEAM"];
      std::strcpy(group.record.group, "TEAM");
      std::strcpy(group.record.owner_user, kUser);
      group.record.permissions[0] = 0x03;
      for (int i = 1; i <= entries; ++i) {
        const std::string id = "E" + std::to_string(i);
        ts_o_tebul& entry = book.entries[id];
        std::strcpy(entry.tebu, "FIRMA");
        std::strcpy(entry.entry, id.c_str());
        std::strcpy(entry.number, "0301234");
        entry.net_type = telex_from > 0 && i >= telex_from ? 2 : 1;
        group.members.insert({"FIRMA", id});
      }
      for (const std::string& id : extra) group.members.insert({"FIRMA", id});
    });
  }
  std::vector<std::string> Receivers() {
    std::vector<std::string> all;
    for (long i = 0; i < ReceiverCount(); ++i) all.push_back(Receiver(i));
    return all;
  }
};

struct ItemCase {
  const char* text;
  long rc;
  std::vector<std::string> receivers;
  short priority;
  short retries;
  int32_t resolution;
  int32_t night;
  const char* comment;
  const char* debug_line;  // a line the item writes (empty: none checked)
};

const ItemCase kItemCases[] = {
    {"#PHONE 123##PHONE 456#", 0, {"123", "456"}, 0, 0, 0, 0, "", "Key: #PHONE# Value: <456>"},
    {"#LAST_DOCPAGE#", 4, {}, 0, 0, 0, 0, "", "SetFaxMergeData: rc = 4"},
    {"#PRIORITY 100#", 0, {}, 32767, 0, 0, 0, "", "Priority - <100>"},
    {"#PRIORITY 50#", 0, {}, 16384, 0, 0, 0, "", "Priority - <50>"},
    {"#PRIORITY 101#", 0, {}, 0, 0, 0, 0, "", "Priority - <101>"},
    {"#PAPER 0#", 0, {}, 0, 0, 0, 0, "", "Paper source - <0>"},
    {"#PAPER 10#", 0, {}, 0, 0, 0, 0, "", "Paper source - <10>"},
    {"#RESOLUTION fine#", 0, {}, 0, 0, 0, 0, "", "Key: #RESOLUTION# Value: <fine>"},
    {"#RESOLUTION FINE#", 0, {}, 0, 0, 1, 0, "", "Resolution - fine"},
    {"#RESOLUTION NORMAL#", 0, {}, 0, 0, 2, 0, "", "Resolution - normal"},
    {"#SENDTIME DELAYED#", 0, {}, 0, 0, 0, 1, "", "send time - <DELAYED>"},
    {"#RETRIES 3#", 0, {}, 0, 3, 0, 0, "", "Retries - <3>"},
    {"#TITLE   Angebot 7#", 0, {}, 0, 0, 0, 0, "Angebot 7", "comment - <Angebot 7>"},
    {"Text ohne Raute", 0, {}, 0, 0, 0, 0, "", ""},
    {"#PHONE 123", 0, {}, 0, 0, 0, 0, "", ""},
    {"#FAXNUMMER 1#", 0, {}, 0, 0, 0, 0, "", "No valid key/value pair found"},
    // A prefix match: a PHONE item whose value is no receiver.
    {"#PHONENUMBER 1#", 0, {}, 0, 0, 0, 0, "", "Key: #PHONE# Value: <NUMBER 1>"},
    {"#PHONE 1234567890123456789012345678901#", 0, {}, 0, 0, 0, 0, "", "refused"},
    {"#PHONE 12;34#", 0, {}, 0, 0, 0, 0, "", "receiver <12;34> refused"},
    {"#PHONE FIRMA:E1##PHONE +49 (30) 123-4#", 0, {"FIRMA:E1", "+49 (30) 123-4"}, 0, 0, 0, 0, "", ""},
};

TEST_F(MergeTest, EachItemActsOnTheExportedRecordAndReceiverList) {
  for (const ItemCase& c : kItemCases) {
    SCOPED_TRACE(c.text);
    Debug().clear();
    EXPECT_EQ(SetFaxMergeData(c.text), c.rc);
    EXPECT_EQ(Receivers(), c.receivers);
    EXPECT_EQ(Field<short>(kPriorityOffset), c.priority);
    EXPECT_EQ(Field<short>(kRetriesOffset), c.retries);
    EXPECT_EQ(Field<int32_t>(kResolutionOffset), c.resolution);
    EXPECT_EQ(Field<int32_t>(kNightOffset), c.night);
    EXPECT_EQ(Field<int32_t>(kSendTimeOffset), 0);
    EXPECT_EQ(TextField(kCommentOffset, 31), c.comment);
    if (*c.debug_line) {
      EXPECT_NE(Debug().find(c.debug_line), std::string::npos) << Debug();
    }
    // The job's end clears the receivers and, with the next job, the record.
    ASSERT_EQ(DeleteFaxDoc(), 0);
    std::memset(const_cast<unsigned char*>(Record()), 0, 148);
  }
}

TEST_F(MergeTest, ADateSetsTheSendTimeAndDelayedKeepsIt) {
  using Str2Time = long (*)(const char*);
  const auto str2time = ClassFunction<Str2Time>("_Z10str2time_tPKc");
  ASSERT_NE(str2time, nullptr);
  EXPECT_EQ(SetFaxMergeData("#SENDTIME 24.12.2026 18:30#"), 0);
  const int32_t when = static_cast<int32_t>(str2time("24.12.2026 18:30"));
  ASSERT_GT(when, 0);
  EXPECT_EQ(Field<int32_t>(kSendTimeOffset), when);
  EXPECT_EQ(SetFaxMergeData("#SENDTIME DELAYED##SENDTIME morgen#"), 0);
  EXPECT_EQ(Field<int32_t>(kNightOffset), 1);
  EXPECT_EQ(Field<int32_t>(kSendTimeOffset), when) << "no date leaves the send time";
  EXPECT_EQ(SetFaxMergeData("#SENDTIME NOW#"), 0);
  EXPECT_EQ(Field<int32_t>(kNightOffset), 0);
}

TEST_F(MergeTest, UnterminatedDataIsReadOnlyWithinItsLengthAndLoggedFromTheCopy) {
  const std::string text = "#PHONE 777#";
  std::unique_ptr<char[]> bytes(new char[text.size()]);
  std::memcpy(bytes.get(), text.data(), text.size());
  const auto set = reinterpret_cast<SetFaxMergeDataFn>(Export("SetFaxMergeData", ""));
  EXPECT_EQ(set(bytes.get(), static_cast<long>(text.size())), 0);
  EXPECT_EQ(Receivers(), std::vector<std::string>{"777"});
  EXPECT_NE(Debug().find("zntdrv32: SetFaxMergeData - #PHONE 777#\n"), std::string::npos) << Debug();
  EXPECT_EQ(set(bytes.get(), 7), 0) << "an item cut by the length has no end";
  EXPECT_EQ(ReceiverCount(), 1);
}

TEST_F(MergeTest, AGroupOfFifteenHundredFaxMembersGivesAsManyReceiversInAListGrownOnce) {
  SeedGroup(1500);
  OpenJob();
  EXPECT_EQ(SetFaxMergeData("#RECEIVERGROUP TEAM#"), 0);
  ASSERT_EQ(ReceiverCount(), 1500);
  EXPECT_EQ(Receiver(0), "FIRMA:E1");
  EXPECT_EQ(Receiver(1499), "FIRMA:E999");  // members come in the server's key order
  char** list = *Data<char**>("ppReceiver");
  EXPECT_EQ(GlobalSize(GlobalHandle(list)), 2000 * sizeof(char*)) << "1000 entries, grown by 1000 once";
  EXPECT_EQ(GlobalSize(GlobalHandle(list[0])), 31u);
  EXPECT_EQ(DeleteFaxDoc(), 0);
  EXPECT_EQ(*Data<char**>("ppReceiver"), nullptr);
  EXPECT_EQ(ReceiverCount(), 0);
}

TEST_F(MergeTest, AFaxJobSkipsTelexAndMissingMembersATelexJobTakesTelex) {
  SeedGroup(4, 3, {"FEHLT"});
  OpenJob(1);
  EXPECT_EQ(SetFaxMergeData("#RECEIVERGROUP TEAM#"), 0);
  EXPECT_EQ(Receivers(), (std::vector<std::string>{"FIRMA:E1", "FIRMA:E2"}));
  EXPECT_NE(Debug().find("telebook book entry is not fax receiver"), std::string::npos);
  EXPECT_NE(Debug().find("telebook book entry does not exist"), std::string::npos);
  EXPECT_EQ(SetFaxMergeData("#RECEIVERGROUP KEINE#"), 0);
  EXPECT_NE(Debug().find("group <KEINE> doesn't exist on the server"), std::string::npos);
  ASSERT_EQ(DeleteFaxDoc(), 0);
  OpenJob(0);
  EXPECT_EQ(SetFaxMergeData("#RECEIVERGROUP TEAM#"), 0);
  EXPECT_EQ(ReceiverCount(), 4);
}

TEST_F(MergeTest, AFailureReadingAGroupGivesEightWithTheEarlierItemsApplied) {
  SeedGroup(2);
  OpenJob();
  server().SetFault("alpha", kGetGroupProcedure, zttest::Fault::SystemError());
  EXPECT_EQ(SetFaxMergeData("#PHONE 111##PRIORITY 100##RECEIVERGROUP TEAM##PHONE 222#"), 8);
  EXPECT_EQ(Receivers(), std::vector<std::string>{"111"});
  EXPECT_EQ(Field<short>(kPriorityOffset), 32767);
  EXPECT_NE(Debug().find("(getTGroup) Problems with RPC connection"), std::string::npos);
}

// A receiver that finds no memory fails the merge data with 8 and takes
// back every receiver of that call, so the job does not go to the others
// alone; the same data again reaches each receiver once.
TEST_F(MergeTest, AReceiverWithoutMemoryTakesBackTheCallsReceiversAndARetryNamesEachOnce) {
  struct Case {
    const char* name;
    const char* before;  // merge data of an earlier call ("" none)
    int successes;       // allocations that succeed before the failing one
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      // The list itself, the entry of 111 and of E1 are made; E2's fails.
      {"a_list_made_in_the_call", "", 3, {}},
      {"a_list_held_before", "#PHONE 100#", 2, {"100"}},
      {"the_phone_entry", "#PHONE 100#", 0, {"100"}},
  };
  SeedGroup(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenJob();
    if (*c.before != '\0') {
      ASSERT_EQ(SetFaxMergeData(c.before), 0);
    }
    Debug().clear();
    zt::testing::FailGlobalAllocAfter(c.successes);
    EXPECT_EQ(SetFaxMergeData("#PHONE 111##RECEIVERGROUP TEAM#"), 8);
    zt::testing::FailGlobalAllocAfter(-1);
    EXPECT_NE(Debug().find("no memory for receiver"), std::string::npos);
    EXPECT_EQ(Receivers(), c.kept);
    if (c.kept.empty()) {
      EXPECT_EQ(*Data<char**>("ppReceiver"), nullptr) << "no empty list is left to send to";
    }
    EXPECT_EQ(SetFaxMergeData("#PHONE 111##RECEIVERGROUP TEAM#"), 0);
    std::vector<std::string> all = c.kept;
    all.insert(all.end(), {"111", "FIRMA:E1", "FIRMA:E2", "FIRMA:E3"});
    EXPECT_EQ(Receivers(), all);
    ASSERT_EQ(DeleteFaxDoc(), 0);
  }
}

// A client that skips the login is refused by the host: the group is read
// under the logged-on user.
TEST_F(MergeTest, WithoutTheJobsLogonTheGroupCannotBeRead) {
  SeedGroup(2);
  EXPECT_EQ(SetFaxMergeData("#RECEIVERGROUP TEAM#"), 8);
  EXPECT_EQ(ReceiverCount(), 0);
}

}  // namespace
}  // namespace ztdrvtest
