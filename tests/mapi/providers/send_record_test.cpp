// The send order's record field by field from the message's and the
// recipient's values, and its step down to the older form.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/files/file_time.h"
#include "mapi/convert/covers.h"
#include "mapi/providers/incoming_values.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/recipient_columns.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/send_record.h"

namespace {

// The two value sets of one recipient, every value absent at first.
struct Values {
  // Both arrays are indexed by the kMsg and kCol constants, so slot i has to carry the property of
  // column i.
  SPropValue message[kMessageColumnCount];
  SPropValue row[kRecipientColumnCount];
  // Defaults that a case overwrites only where it needs to; the user and document case reads
  // "anna" and 17 back from here.
  SendRecordSource source{"anna", 17, 1, "+49301234", "", 12};
  Values() {
    // MAPI reports a missing property as its own id with the type PT_ERROR. Only the tag is set
    // here and the Value stays uninitialized, so a reader has to check the tag before it touches
    // the value.
    for (ULONG i = 0; i < kMessageColumnCount; ++i) message[i].ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(MessageColumns()->aulPropTag[i]));
    for (ULONG i = 0; i < kRecipientColumnCount; ++i)
      row[i].ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(kRecipientColumns.aulPropTag[i]));
  }
};

// Uses EXPECT because an ASSERT can't stand in a function that returns a value; the zeroed start
// keeps the result defined if the conversion fails.
FILETIME FileTimeOf(int64_t t) {
  FILETIME ft{};
  EXPECT_TRUE(Time2FileTime(t, &ft));
  return ft;
}

// One row of the table: set changes the default values, field reads one result out of the filled
// record. Results are compared as text, so numbers, strings and joined fields fit the same table.
struct FieldCase {
  const char* what;
  std::function<void(Values&)> set;
  std::function<std::string(const a_send_new_i_v1&)> field;
  std::string expected;
};

std::string Number(long n) { return std::to_string(n); }

// Runs the table below, each case on fresh values and a fresh record, so a value set by one case
// can't reach the next.
TEST(SendRecordTest, EachFieldComesFromItsValue) {
  // Ten characters more than the 80 that the second extra's case expects, so that case shows the
  // cut.
  const std::string ninety(90, 'x');
  auto priority = [](const a_send_new_i_v1& r) { return Number(r.job.job.priority); };
  auto status = [](const a_send_new_i_v1& r) { return Number(r.job.job.status); };
  auto sendTime = [](const a_send_new_i_v1& r) { return Number(r.job.job.send_time); };
  auto night = [](const a_send_new_i_v1& r) { return Number(r.job.job.night_tariff); };
  // The column and the value are captured by copy, because the returned function runs long after
  // this call's parameters are gone.
  auto message = [](ULONG column, SPropValue v) { return [=](Values& x) { x.message[column] = v; }; };
  auto row = [](ULONG column, SPropValue v) { return [=](Values& x) { x.row[column] = v; }; };
  const FieldCase cases[] = {
      {"non-urgent", message(kMsgPriority, LongValue(PR_PRIORITY, -1)), priority, "327"},
      {"normal", message(kMsgPriority, LongValue(PR_PRIORITY, 0)), priority, "3276"},
      {"urgent", message(kMsgPriority, LongValue(PR_PRIORITY, 1)), priority, "29490"},
      {"an unknown priority", message(kMsgPriority, LongValue(PR_PRIORITY, 7)), priority, "0"},
      {"a fax", [](Values&) {}, status, "0"},
      {"telex", [](Values& x) { x.source.lNetType = 2; }, status, Number(0x80)},
      {"voice", [](Values& x) { x.source.lNetType = 4; }, status, Number(0x100)},
      {"video", [](Values& x) { x.source.lNetType = 5; }, status, Number(0x200)},
      {"SMS", [](Values& x) { x.source.lNetType = 6; }, status, Number(0x400)},
      {"the status flag beside the net type's bit",
       [](Values& x) {
         // The two sources are combined bit by bit: 0x400 for net type 6 and 0x10 for the flag
         // give 0x410.
         x.source.lNetType = 6;
         x.message[kMsgStatusFlag] = BooleanValue(PR_ZT_STATUS_FLAG, true);
       },
       status, Number(0x410)},
      {"a gateway below version 10 sends the flag alone",
       [](Values& x) {
         // The message's flag stays absent here, yet 0x10 is expected: for version 9 the gateway's
         // status replaces the 0x400 that net type 6 would give.
         x.source.lNetType = 6;
         x.source.szGwAddrType = "NOTES";
         x.source.lAlphaVersion = 9;
       },
       status, Number(0x10)},
      {"a gateway from version 10 sends the bits",
       [](Values& x) {
         // Version 10 is the first to get the net type's bit; with the case of version 9 above,
         // this pins the limit from both sides.
         x.source.lNetType = 6;
         x.source.szGwAddrType = "NOTES";
         x.source.lAlphaVersion = 10;
       },
       status, Number(0x400)},
      {"the recipient's send time", row(kColSendTime, LongValue(PR_ZT_SEND_TIME, 1800000000)), sendTime, "1800000000"},
      {"the deferred delivery time without one",
       [](Values& x) {
         // The tag has to change from its PT_ERROR form to the real one, or the time beside it
         // would count as absent.
         x.message[kMsgDeferredDeliveryTime].ulPropTag = PR_DEFERRED_DELIVERY_TIME;
         // A FILETIME counts in steps of 100 ns, so a time in whole seconds comes back from the
         // conversion unchanged.
         x.message[kMsgDeferredDeliveryTime].Value.ft = FileTimeOf(1750000500);
       },
       sendTime, "1750000500"},
      {"the recipient's time before the deferred one",
       [](Values& x) {
         // With both times present the recipient's own one wins, and 1750000500 is ignored.
         x.row[kColSendTime] = LongValue(PR_ZT_SEND_TIME, 1800000000);
         x.message[kMsgDeferredDeliveryTime].ulPropTag = PR_DEFERRED_DELIVERY_TIME;
         x.message[kMsgDeferredDeliveryTime].Value.ft = FileTimeOf(1750000500);
       },
       sendTime, "1800000000"},
      {"no send time", [](Values&) {}, sendTime, "0"},
      {"night mode", row(kColSendMode, LongValue(PR_ZT_SEND_MODE, 1)), night, "1"},
      {"non-urgent on a NOTES gateway",
       [](Values& x) {
         // No send mode is set, so the night tariff comes from the priority and the gateway type
         // alone. The type is spelled "Notes" here and has to match all the same.
         x.message[kMsgPriority] = LongValue(PR_PRIORITY, -1);
         x.source.szGwAddrType = "Notes";
       },
       night, "1"},
      {"non-urgent on another gateway",
       [](Values& x) {
         // The same priority gives no night tariff for this type, so the priority alone is not
         // enough.
         x.message[kMsgPriority] = LongValue(PR_PRIORITY, -1);
         x.source.szGwAddrType = "SMTP";
       },
       night, "0"},
      {"retries, their low 16 bits", row(kColRetryCount, LongValue(PR_ZT_RETRY_COUNT, 0x10005)),
       [](const a_send_new_i_v1& r) { return Number(r.job.job.max_repeats); }, "5"},
      {"resolution", row(kColResolution, LongValue(PR_ZT_RESOLUTION, 2)),
       [](const a_send_new_i_v1& r) { return Number(r.job.job.resolution); }, "2"},
      {"net type and number",
       [](Values& x) {
         // The number has 35 characters and the field keeps the first 30, which leaves out the
         // last "67890".
         x.source.lNetType = 4;
         x.source.szAddressText = "+4930123456789012345678901234567890";
       },
       [](const a_send_new_i_v1& r) { return Number(r.job.job.net_type) + " " + FieldText(r.job.job.number); },
       "4 +49301234567890123456789012345"},
      {"user and document",
       [](Values&) {},
       [](const a_send_new_i_v1& r) {
         // User and document number are stored twice, in the record's head and in the inner job;
         // both places have to agree.
         return FieldText(r.user) + " " + Number(r.faxid) + " " + FieldText(r.job.job.user) + " " + Number(r.job.job.faxid);
       },
       "anna 17 anna 17"},
      {"the subject's first 30 characters", message(kMsgSubject, TextValue(PR_SUBJECT, "Angebot 4711 vom Montag, zweite Fassung")),
       [](const a_send_new_i_v1& r) { return FieldText(r.job.job.comment); }, "Angebot 4711 vom Montag, zweit"},
      {"the second extra, 80 characters", message(kMsgSendExtra2, TextValue(PR_ZT_SEND_EXTRA_2, ninety.c_str())),
       [](const a_send_new_i_v1& r) { return Number(static_cast<long>(FieldText(r.text).size())); }, "80"},
      {"the office fax before the home fax",
       [](Values& x) {
         // Both numbers are present, so the result shows the precedence and not just which one was
         // there.
         x.message[kMsgOfficeFax] = TextValue(PR_ZT_OFFICE_FAX, "030111");
         x.message[kMsgHomeFax] = TextValue(PR_ZT_HOME_FAX, "030222");
       },
       [](const a_send_new_i_v1& r) { return FieldText(r.name); }, "030111"},
      {"the home fax without an office fax", message(kMsgHomeFax, TextValue(PR_ZT_HOME_FAX, "030222")),
       [](const a_send_new_i_v1& r) { return FieldText(r.name); }, "030222"},
      {"the third and first extras, 20 characters each",
       [](Values& x) {
         // These 24 characters are cut to 20, which ends in a blank; the bar in the joined result
         // makes that blank visible. The third extra goes to text2 and the first to text3.
         x.message[kMsgSendExtra3] = TextValue(PR_ZT_SEND_EXTRA_3, "drei drei drei drei drei");
         x.message[kMsgSendExtra1] = TextValue(PR_ZT_SEND_EXTRA_1, "eins");
       },
       [](const a_send_new_i_v1& r) { return FieldText(r.text2) + "|" + FieldText(r.text3); },
       "drei drei drei drei |eins"},
  };
  // The record is cleared before it is filled, and its version is checked because the field
  // functions read the version 1 form.
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    Values values;
    c.set(values);
    SendRecord record;
    ClearSendRecord(&record);
    FillSendRecord(&record, values.source, values.message, values.row);
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(c.field(record.u.v1), c.expected);
  }
}

// The gateway fields are set on a cleared record without a call to FillSendRecord, so they don't
// depend on the recipient's values.
TEST(SendRecordTest, TheGatewayFieldsHoldTheTypeAndTheLine) {
  SendRecord record;
  ClearSendRecord(&record);
  SetGatewayFields(&record, "NOTES", "NOTES:anna@firma");
  EXPECT_EQ(FieldText(record.u.v1.job.id2), "NOTES");
  EXPECT_EQ(FieldText(record.u.v1.job.text1), "NOTES:anna@firma");
}

// Gives each text a different value, so that a text landing in the wrong field of the older form
// shows up.
TEST(SendRecordTest, AVersionOneRecordStepsDownToVersionZeroWithItsTexts) {
  Values values;
  values.message[kMsgSendExtra2] = TextValue(PR_ZT_SEND_EXTRA_2, "zwei");
  values.message[kMsgOfficeFax] = TextValue(PR_ZT_OFFICE_FAX, "030111");
  values.message[kMsgSendExtra3] = TextValue(PR_ZT_SEND_EXTRA_3, "drei");
  values.message[kMsgSendExtra1] = TextValue(PR_ZT_SEND_EXTRA_1, "eins");
  // Priority and resolution put values other than the defaults into the inner job, which is
  // compared as a block below.
  values.message[kMsgPriority] = LongValue(PR_PRIORITY, 1);
  values.row[kColResolution] = LongValue(PR_ZT_RESOLUTION, 1);
  SendRecord record;
  ClearSendRecord(&record);
  // Set before the fill, in the order clear, gateway, fill. These texts belong to the outer job,
  // not to the inner one that is compared after the step down.
  SetGatewayFields(&record, "NOTES", "NOTES:anna@firma");
  FillSendRecord(&record, values.source, values.message, values.row);
  // The conversion works on the record in place, so the version 1 form has to be copied before it.
  const a_send_new_i_v1 before = record.u.v1;
  ConvertSendRecord(0, &record);
  // An ASSERT, as the version 0 form below may be read only once the record really holds it.
  ASSERT_EQ(record.version, 0);
  const a_send_new_i_v0& v0 = record.u.v0;
  EXPECT_EQ(FieldText(v0.user), "anna");
  EXPECT_EQ(v0.faxid, 17);
  // The inner job has to pass byte for byte, without any field being converted.
  EXPECT_EQ(std::memcmp(&v0.job, &before.job.job, sizeof v0.job), 0);
  EXPECT_EQ(FieldText(v0.text) + "|" + FieldText(v0.name) + "|" + FieldText(v0.text2) + "|" + FieldText(v0.text3),
            "zwei|030111|drei|eins");

  // Nothing to do at the target, and no form it does not know.
  ConvertSendRecord(0, &record);
  // A second call with the same target leaves the version at 0.
  EXPECT_EQ(record.version, 0);
  // The version is forced to 2 to stand for an unknown form; the call has to leave it at 2 and not
  // relabel the record as 0.
  record.version = 2;
  ConvertSendRecord(0, &record);
  EXPECT_EQ(record.version, 2);
}

}  // namespace
