// Records of each family filled field by field with the same values on our
// side and rpcgen's, compared byte for byte both ways, and the wire layouts
// the record tables spell out.
#include <gtest/gtest.h>

#include <string>

#include "common/xdr/document_records.h"
#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/telebook_records.h"
#include "documents.h"
#include "events.h"
#include "installation.h"
#include "telebooks.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::Append;
using xdrtest::CaseName;
using xdrtest::Decode;
using xdrtest::Encode;
using xdrtest::EncodeWith;
using xdrtest::ExpectSameWire;
using xdrtest::FreeWith;
using xdrtest::RecordCase;
using xdrtest::Set;
using xdrtest::U;
using xdrtest::Units;
using xdrtest::Version;

// The rpcgen records whose arms the cases reach.
XDRTEST_RPCGEN_ARMS(ts_a_send_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_e_rec_new)
XDRTEST_RPCGEN_ARMS(ts_a_event)
XDRTEST_RPCGEN_ARMS(ts_a_event_filter)
XDRTEST_RPCGEN_ARMS(ts_a_put_gwuser_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_gwuser_ll_i)
XDRTEST_RPCGEN_ARMS(ts_a_reply_addr)
XDRTEST_RPCGEN_ARMS(ts_a_proc1009_entry)
XDRTEST_RPCGEN_ARMS(ts_a_proc128_i)

void FillSendJob(auto& j) {
  // Works on any record with these members: the cases pass a whole a_s_rec as well as the job
  // nested in a_send_new_i and in a_proc1009_entry.
  j.faxid = 4711;
  Set(j.user, "ANNA");
  j.priority = 3276;
  j.status = 0x80;
  j.pages = 3;
  // Bytes above 0x7F are negative where char is signed, so both routines must widen them alike. A
  // hex escape swallows every hex digit after it, so the next letter must not be a to f.
  Set(j.comment, "Angebot f\xfcr M\xfcller");
  j.value1 = -1;
  j.send_time = 946684800;
  j.night_tariff = TRUE;
  j.delivery_time = 946688400;
  // Negative and extreme values show a wrong width or sign: as a 4-byte unit, -2 has to go out as
  // 0xFFFFFFFE.
  j.short1 = -2;
  j.short2 = 7;
  j.value2 = 0x7FFFFFFF;
  j.error_status = 5;
  j.max_repeats = 3;
  j.repeats_done = 1;
  Set(j.tsi, "+49 89 123456");
  Set(j.number, "0049891234567");
  j.net_type = 2;
  j.resolution = 1;
}

void FillReceived(auto& r, const char* sender) {
  // Only the sender varies between calls, so in a list it is the sender that tells the nodes apart
  // and shows their order.
  r.faxid = 12;
  Set(r.user, "BERT");
  r.status = 0x400;
  r.short1 = -1;
  r.pages = 2;
  Set(r.comment, "Rechnung");
  Set(r.ident, "+49 30 999");
  r.received = 1234567890;
  r.short2 = 9;
  Set(r.extension, "EXT12");
  Set(r.sender, sender);
}

void FillTelebook(auto& t) {
  Set(t.tebu, "KUNDEN");
  Set(t.name, "Kunden \xc4rzte");
  Set(t.host, "faxhost.example.org");
  Set(t.owner_user, "ANNA");
  Set(t.owner_group, "VERTRIEB");
  // The three permission bytes travel packed in one unit, unlike the characters of the strings,
  // which take a unit each; 0x81 has its top bit set to show any sign extension.
  t.permissions[0] = 0x3F;
  t.permissions[1] = 0x03;
  t.permissions[2] = static_cast<char>(0x81);
  t.short1 = -5;
  // Each text carries its own index, so a routine that skips, repeats or reorders an element of
  // the array changes the bytes.
  for (int i = 0; i < 10; ++i) Set(t.texts[i], ("text " + std::to_string(i)).c_str());
  Set(t.text1, "first of two");
  Set(t.text2, "second of two");
}

void FillEntry(auto& e, const char* entry) {
  // The entry id is the one field that differs between nodes filled here, so it marks each node's
  // place in the list.
  Set(e.tebu, "KUNDEN");
  Set(e.entry, entry);
  Set(e.name, "Dr. \xd6zt\xfcrk");
  Set(e.number, "+49 40 555 1234");
  Set(e.text, "Praxis");
  e.flag = TRUE;
  e.net_type = 1;
}

class NamedFieldsAgainstRpcgen : public ::testing::TestWithParam<RecordCase> {};

TEST_P(NamedFieldsAgainstRpcgen, SameBytesBothWays) { GetParam().check(); }

const RecordCase kCases[] = {
    {"a_s_rec", [] { ExpectSameWire(xdr_a_s_rec, xdr_ts_a_s_rec, [](auto& r) { FillSendJob(r); }); }},
    {"a_get_e_o_three_documents", [] {
       ExpectSameWire(xdr_a_get_e_o, xdr_ts_a_get_e_o, [](auto& r) {
         // Append links nodes but does not touch the count, so a case with a list sets both and
         // keeps them in step.
         r.count = 3;
         // Append walks to the end of the list each time, so the nodes stand in the order of the
         // senders. They come from calloc and are released by the record's own routine through
         // xdr_free.
         for (const char* sender : {"first", "second", "third"}) FillReceived(Append(&r.list)->rec, sender);
       });
     }},
    {"a_get_e_rec_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_e_rec_new_ll_o, xdr_ts_a_get_e_rec_new_ll_o, [](auto& r) {
         r.status = 0;
         r.count = 2;
         for (const char* sender : {"one", "two"}) {
           auto* node = Append(&r.list);
           // A new node is zeroed and so has version 0, which a_e_rec_new refuses to encode (see
           // kRefused); the version must be set on every node.
           Version(node->rec) = 1;
           FillReceived(U(node->rec).v1, sender);
           // Replaces the five characters FillReceived put there with twenty, which need 21 bytes
           // with the terminator; the unversioned record sends only 11 units for its extension.
           Set(U(node->rec).v1.extension, "EXTENSION-OF-20-CHAR");
         }
       });
     }},
    {"a_send_new_i_version_1", [] {
       ExpectSameWire(xdr_a_send_new_i, xdr_ts_a_send_new_i, [](auto& r) {
         Version(r) = 1;
         auto& v1 = U(r).v1;
         Set(v1.user, "ANNA");
         v1.faxid = 4711;
         // The job is two levels down: v1.job adds fields of its own around the plain send job
         // that FillSendJob fills.
         FillSendJob(v1.job.job);
         v1.job.value3 = 33;
         v1.job.flag1 = TRUE;
         Set(v1.job.id1, "GW");
         Set(v1.job.text2, "mail@example.org");
         Set(v1.job.host2, "gateway.example.org");
         Set(v1.job.id6, "LAST");
         Set(v1.text, "cover text");
         Set(v1.name, "Anna Muster");
         Set(v1.text2, "a");
         Set(v1.text3, "b");
       });
     }},
    {"a_get_pageb_o", [] {
       ExpectSameWire(xdr_a_get_pageb_o, xdr_ts_a_get_pageb_o, [](auto& r) {
         r.flag = TRUE;
         // A field of its own, deliberately unlike the 7 bytes of data, so a routine that confused
         // it with the array's length would show.
         r.size = 70000;
         // Freed with the record.
         char* bytes = static_cast<char*>(std::malloc(7));
         // The fifth byte is zero, so the copy goes by length and not by terminator. Seven bytes
         // also make XDR add one byte of padding. Each side gets its own buffer, since each record
         // is freed separately.
         std::memcpy(bytes, "\x01\x02\x03\xff\x00\x7f\x80", 7);
         r.data = {7, bytes};
       });
     }},
    {"a_get_logl_o", [] {
       ExpectSameWire(xdr_a_get_logl_o, xdr_ts_a_get_logl_o, [](auto& r) {
         r.flag = TRUE;
         r.count = 2;
         std::strcpy(Append(&r.list)->line, "12:00 dialling");
         std::strcpy(Append(&r.list)->line, "12:01 sent, 3 pages");
       });
     }},
    {"a_get_inf_o", [] {
       ExpectSameWire(xdr_a_get_inf_o, xdr_ts_a_get_inf_o, [](auto& r) {
         r.pages = 1000;
         // Puts i in both 16-bit halves: 1 gives 0x00010001 and 999 gives 0x03E703E7. A wrong
         // index or a cut to 16 bits changes the element.
         for (int i = 0; i < 1000; ++i) r.info[i] = i * 0x10001;
       });
     }},
    {"a_proc1009_o", [] {
       ExpectSameWire(xdr_a_proc1009_o, xdr_ts_a_proc1009_o, [](auto& r) {
         auto* first = Append(&r.list);
         // The two nodes use different arms, so the routine has to choose the arm anew for each
         // node instead of once for the list.
         Version(first->entry) = 0;
         FillSendJob(U(first->entry).v0.job);
         Set(U(first->entry).v0.host, "faxhost");
         auto* second = Append(&r.list);
         Version(second->entry) = 1;
         Set(U(second->entry).v1, "only a text");
         r.count = 2;
         r.status = -3;
       });
     }},
    {"o_tebu", [] { ExpectSameWire(xdr_o_tebu, xdr_ts_o_tebu, [](auto& r) { FillTelebook(r); }); }},
    {"o_get_tebul_ll_o", [] {
       ExpectSameWire(xdr_o_get_tebul_ll_o, xdr_ts_o_get_tebul_ll_o, [](auto& r) {
         r.count = 3;
         for (const char* id : {"E1", "E2", "E3"}) FillEntry(Append(&r.list)->entry, id);
       });
     }},
    {"a_get_tgroupl_llb_i", [] {
       ExpectSameWire(xdr_a_get_tgroupl_llb_i, xdr_ts_a_get_tgroupl_llb_i, [](auto& r) {
         Set(r.host, "faxhost");
         Set(r.user, "ANNA");
         Set(r.group, "ALLE");
         r.execute = TRUE;
         Set(r.start_tebu, " ");
         Set(r.start_entry, " ");
         r.count = 2147483647;
       });
     }},
    {"a_query_extern_tebu_i", [] {
       ExpectSameWire(xdr_a_query_extern_tebu_i, xdr_ts_a_query_extern_tebu_i, [](auto& r) {
         Set(r.host, "faxhost");
         Set(r.user, "ANNA");
         Set(r.id, "EXTERN");
         // Filled and empty texts alternate, so an element that is skipped or shifted by one place
         // shows.
         for (int i = 0; i < 10; ++i) Set(r.query[i], i % 2 ? "" : "M\xfcnchen");
       });
     }},
    {"a_subscribe_i", [] {
       ExpectSameWire(xdr_a_subscribe_i, xdr_ts_a_subscribe_i, [](auto& r) {
         r.login = 17;
         r.ip = static_cast<int32_t>(0x0100007F);
         // 0xC350 is 50000, too large for a signed 16-bit short, where it becomes -15536; both
         // sides must extend that sign in the same way.
         r.port = static_cast<short>(0xC350);
         r.short1 = 1;
         // The filter is a union inside the request with its own discriminant; this kind selects
         // the doc arm.
         Version(r.filter) = AEST_DOC_CHANGE;
         U(r.filter).doc.pot = 1;
         U(r.filter).doc.faxid = 0;
       });
     }},
    {"a_event_logout", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = AEST_LOGOUT_MSG;
         U(r).logout.short1 = 1;
         U(r).logout.short2 = -2;
         U(r).logout.short3 = 3;
       });
     }},
    {"a_event_filter_user", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         // The same kind that selects the logout arm in a_event selects a user name in the filter.
         Version(r) = AEST_LOGOUT_MSG;
         Set(U(r).user, "ANNA");
       });
     }},
    {"a_put_gwuser_i_version_1", [] {
       ExpectSameWire(xdr_a_put_gwuser_i, xdr_ts_a_put_gwuser_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.type, "SMTP");
         Set(U(r).v1.mail, "anna@example.org");
         Set(U(r).v1.extension, "12345678901234567890");
         U(r).v1.number = -1;
       });
     }},
    {"a_get_gwuser_ll_i_version_2", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 2;
         Set(U(r).v2.type, "SMTP");
         Set(U(r).v2.start_extension, "1");
         U(r).v2.count = -20;
         U(r).v2.number = 4;
       });
     }},
    {"a_boardl", [] {
       ExpectSameWire(xdr_a_boardl, xdr_ts_a_boardl, [](auto& r) {
         for (const char* text : {"Betriebsausflug", "Kantine geschlossen"}) {
           auto* node = Append(&r.list);
           Set(node->user, "ADMIN");
           Set(node->text, text);
           node->value = 2;
         }
         r.count = 2;
       });
     }},
    {"a_get_reply_addr_o", [] {
       ExpectSameWire(xdr_a_get_reply_addr_o, xdr_ts_a_get_reply_addr_o, [](auto& r) {
         Version(r.entry) = 0;
         auto& e = U(r.entry).v0;
         e.key.short1 = 6;
         Set(e.key.text, "+4917012345");
         Set(e.key.id, "ANNA");
         Set(e.key.host, "faxhost");
         Set(e.text, "reply");
         e.flag = FALSE;
         e.short2 = 1;
         e.value1 = 2;
         e.value2 = 3;
         r.status = 0;
       });
     }},
    {"a_get_printer_ll_o", [] {
       ExpectSameWire(xdr_a_get_printer_ll_o, xdr_ts_a_get_printer_ll_o, [](auto& r) {
         r.count = 1;
         // The reference stays valid because nodes are separate heap blocks that later calls of
         // Append do not move.
         auto& p = Append(&r.list)->printer;
         Set(p.name, "LP1");
         Set(p.comment, "Flur");
         p.type = 2;
         Set(p.host, "printhost");
         Set(p.filter, "lpr -Plp1");
         p.paper_size = 9;
         p.split_page = -1;
       });
     }},
    {"a_get_group_o", [] {
       ExpectSameWire(xdr_a_get_group_o, xdr_ts_a_get_group_o, [](auto& r) {
         r.count = 2;
         for (const char* user : {"ANNA", "BERT"}) {
           auto& u = Append(&r.list)->user;
           Set(u.host, "faxhost");
           Set(u.user, user);
           Set(u.comment, "Vertrieb");
         }
       });
     }},
    {"a_proc128_i_version_2", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 2;
         U(r).v2.short1 = 1;
         U(r).v2.flag = TRUE;
         Set(U(r).v2.text, "+49");
         U(r).v2.value = 10;
       });
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, NamedFieldsAgainstRpcgen, ::testing::ValuesIn(kCases), CaseName);

// ------------------------------------------------------------ wire layouts

TEST(JournalList, GoesOutInNaturalOrderEachRecordBeforeItsNextFlag) {
  // The list head lives on the stack and its nodes on the heap; FreeWith at the end releases the
  // nodes and leaves the head alone.
  a_get_e_o list{};
  list.count = 3;
  for (int32_t faxid : {1, 2, 3}) Append(&list.list)->rec.faxid = faxid;
  bool ok = false;
  const auto units = Units(EncodeWith(xdr_a_get_e_o, &list, &ok));
  ASSERT_TRUE(ok);
  // One received document in units, in the order FillReceived sets the fields, with one unit for
  // each character of a string: 111 in all.
  constexpr std::size_t kRecordUnits = 1 + 11 + 1 + 1 + 1 + 31 + 21 + 1 + 1 + 11 + 31;
  // Two units come before the first record and a next flag follows each one: 2 + 3 * 112 = 338.
  // The size is asserted because the loop below indexes up to the last unit.
  ASSERT_EQ(units.size(), 2 + 3 * (kRecordUnits + 1));
  EXPECT_EQ(units[0], 3u);  // the count
  EXPECT_EQ(units[1], 1u);  // head present
  for (std::size_t i = 0; i < 3; ++i) {
    // Records start at units 2, 114 and 226, and their flags stand at 113, 225 and 337; the last
    // flag is 0 and ends the list.
    const std::size_t record = 2 + i * (kRecordUnits + 1);
    EXPECT_EQ(units[record], i + 1) << "the fax id of record " << i;
    EXPECT_EQ(units[record + kRecordUnits], i < 2 ? 1u : 0u) << "the flag after record " << i;
  }
  FreeWith(xdr_a_get_e_o, &list);
}

TEST(Telebook, TakesItsCharactersAsUnitsAndThreePermissionBytesAsOne) {
  o_tebu tebu{};
  FillTelebook(tebu);
  bool ok = false;
  const auto wire = EncodeWith(xdr_o_tebu, &tebu, &ok);
  ASSERT_TRUE(ok);
  // The five leading strings take 100 units, or 400 bytes. Permissions and short1 take 4 bytes
  // each, the ten texts 31 units each, and text1 and text2 162 together, which makes 2296 bytes.
  EXPECT_EQ(wire.size(), (11 + 31 + 36 + 11 + 11) * 4 + 4 + 4 + 310 * 4 + 162 * 4);
  const std::size_t permissions = (11 + 31 + 36 + 11 + 11) * 4;
  // Three bytes are padded to a unit with one zero; 0x81 comes out as it is, with no sign
  // extension.
  EXPECT_EQ(std::vector<uint8_t>(wire.begin() + permissions, wire.begin() + permissions + 4),
            (std::vector<uint8_t>{0x3F, 0x03, 0x81, 0x00}));
}

TEST(TelebookEntryList, EmptyListIsTheCountAndAnAbsentHead) {
  o_get_tebul_ll_o list{};
  bool ok = false;
  // The first zero is the count and the second says that no head follows; a null head is a valid
  // empty list.
  EXPECT_EQ(Units(EncodeWith(xdr_o_get_tebul_ll_o, &list, &ok)), (std::vector<uint32_t>{0, 0}));
  EXPECT_TRUE(ok);
}

TEST(ServerEvent, DocumentChangeDecodesFromItsTwelveBytes) {
  a_event event{};
  // The three units are the kind, pot and faxid, 4 bytes each.
  ASSERT_TRUE(Decode(xdrtest::Bytes({2, 1, 42}), [&](XDR* x) { return xdr_a_event(x, &event); }));
  EXPECT_EQ(event.kind, AEST_DOC_CHANGE);
  EXPECT_EQ(event.u.doc.pot, 1);
  EXPECT_EQ(event.u.doc.faxid, 42);
}

TEST(ServerEvent, KindsFromFiveOnAreRejected) {
  // 0xFFFFFFFF is -1 when read as a signed 32-bit value, so a check with nothing but an upper
  // bound would let it through.
  for (uint32_t kind : {5u, 7u, 0xFFFFFFFFu}) {
    a_event event{};
    // Kind 2 with this same payload decodes in the test above, so for the event the kind alone
    // causes the refusal.
    EXPECT_FALSE(Decode(xdrtest::Bytes({kind, 1, 42}), [&](XDR* x) { return xdr_a_event(x, &event); })) << kind;
    a_event_filter filter{};
    EXPECT_FALSE(Decode(xdrtest::Bytes({kind, 1, 42}), [&](XDR* x) { return xdr_a_event_filter(x, &filter); }))
        << kind;
  }
}

struct ExtensionCase {
  int32_t version;
  const char* extension;
  std::size_t units;  // of the whole record, version included
};

class GatewayUserExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(GatewayUserExtension, RoundTripsAtItsVersionsWidth) {
  const ExtensionCase& c = GetParam();
  a_put_gwuser_i user{};
  user.version = c.version;
  // The arms differ in the width of the extension, so the pointer must come from the arm the
  // version selects, both here and when reading back.
  char* extension = c.version == 0 ? user.u.v0.extension : user.u.v1.extension;
  std::strcpy(extension, c.extension);
  bool ok = false;
  const auto wire = EncodeWith(xdr_a_put_gwuser_i, &user, &ok);
  ASSERT_TRUE(ok);
  // The two versions differ by the ten extra extension units: 105 for version 0 and 115 for
  // version 1.
  EXPECT_EQ(Units(wire).size(), c.units);
  a_put_gwuser_i back{};
  ASSERT_TRUE(Decode(wire, [&](XDR* x) { return xdr_a_put_gwuser_i(x, &back); }));
  EXPECT_STREQ(c.version == 0 ? back.u.v0.extension : back.u.v1.extension, c.extension);
}

// Ten and twenty digits plus the terminator fill the 11 and 21 characters exactly, so an array
// read or written one short would show.
INSTANTIATE_TEST_SUITE_P(Versions, GatewayUserExtension,
                         ::testing::Values(ExtensionCase{0, "1234567890", 1 + 11 + 81 + 11 + 1},
                                           ExtensionCase{1, "12345678901234567890", 1 + 11 + 81 + 21 + 1}));

struct RefusedVersion {
  const char* record;
  // A plain function pointer hides the record's type, so records of different types fit in one
  // table; each lambda binds its own routine.
  bool (*encodes)(int32_t version);
  int32_t version;
};

template <typename Record>
bool EncodesAt(bool_t (*routine)(XDR*, Record*), int32_t version) {
  // The record is zeroed and nothing is allocated into it, so there is nothing to free after the
  // encoding.
  Record r{};
  Version(r) = version;
  bool ok = false;
  xdrtest::EncodeWith(routine, &r, &ok);
  return ok;
}

class VersionOutsideTheSet : public ::testing::TestWithParam<RefusedVersion> {};

// Each row checks a single routine. The rows whose name starts with ts_ run rpcgen's, and the
// others run ours.
TEST_P(VersionOutsideTheSet, FailsToEncodeOnBothSides) { EXPECT_FALSE(GetParam().encodes(GetParam().version)); }

// The accepted versions differ by record: a_e_rec_new refuses 0, which a_put_gwuser_i accepts, and
// a_proc128_i takes 2 but not 3.
const RefusedVersion kRefused[] = {
    {"a_send_new_i", [](int32_t v) { return EncodesAt(xdr_a_send_new_i, v); }, 2},
    {"ts_a_send_new_i", [](int32_t v) { return EncodesAt(xdr_ts_a_send_new_i, v); }, 2},
    {"a_e_rec_new", [](int32_t v) { return EncodesAt(xdr_a_e_rec_new, v); }, 0},
    {"ts_a_e_rec_new", [](int32_t v) { return EncodesAt(xdr_ts_a_e_rec_new, v); }, 0},
    {"a_get_gwuser_i", [](int32_t v) { return EncodesAt(xdr_a_get_gwuser_i, v); }, 4},
    {"a_del_gwuser_i", [](int32_t v) { return EncodesAt(xdr_a_del_gwuser_i, v); }, 1},
    {"a_proc128_i", [](int32_t v) { return EncodesAt(xdr_a_proc128_i, v); }, 3},
    {"a_proc1010_i", [](int32_t v) { return EncodesAt(xdr_a_proc1010_i, v); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Records, VersionOutsideTheSet, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedVersion>& info) {
                           // Gives names such as a_send_new_i_2. The version must not be negative
                           // here, since a minus sign is not allowed in a test name.
                           return std::string(info.param.record) + "_" + std::to_string(info.param.version);
                         });

TEST(Note, LongerThanEightyBytesFailsBothWays) {
  char text[81];
  std::memset(text, 'x', sizeof text);
  // The note points at the array on the stack and must not be passed to FreeWith; the text has no
  // terminator, so its length comes from note_len alone.
  a_put_note_i note{81, text};
  // Starts as true, so the check below passes only if the failed encoding cleared it.
  bool ok = true;
  EncodeWith(xdr_a_put_note_i, &note, &ok);
  EXPECT_FALSE(ok);
  note.note_len = 80;
  const auto wire = EncodeWith(xdr_a_put_note_i, &note, &ok);
  ASSERT_TRUE(ok);
  auto units = Units(wire);
  units[0] = 81;  // a length beyond the bound, with the bytes to match
  // 80 bytes fill 20 units, so the 81st needs one more: an x (0x78) and three bytes of padding.
  // With enough bytes present, only the bound can make the decoding fail.
  units.push_back(0x78000000);
  a_put_note_i back{};
  EXPECT_FALSE(Decode(xdrtest::Bytes(units), [&](XDR* x) { return xdr_a_put_note_i(x, &back); }));
  FreeWith(xdr_a_put_note_i, &back);
}

}  // namespace
