// The user, logon and configuration-value records against rpcgen's routines
// for the same tables, byte for byte and in both directions.
#include "common/xdr/user_records.h"

#include <gtest/gtest.h>

#include <string>

#include "alpha.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::Append;
using xdrtest::CaseName;
using xdrtest::ExpectSameWire;
using xdrtest::RecordCase;
using xdrtest::Set;
using xdrtest::Version;

// The body of a versioned record, ours and rpcgen's.
template <typename R>
  requires requires(R r) { r.u.v1; }
// The constraint admits types whose member u has a v1, which are our records. rpcgen's fall to the
// overloads below, so the fillers can write Body(r) for either side.
auto& Body(R& r) {
  return r.u.v1;
}
// rpcgen names the union after its record, so the member differs from type to type. A further
// versioned record needs one more overload here before Body can be used on its rpcgen side.
auto& Body(ts_a_del_usrconf_new_i& r) { return r.ts_a_del_usrconf_new_i_u.v1; }
auto& Body(ts_a_put_usrconf_new_i& r) { return r.ts_a_put_usrconf_new_i_u.v1; }
auto& Body(ts_a_get_usrconf_llb_i& r) { return r.ts_a_get_usrconf_llb_i_u.v1; }

// The auto& parameter lets one body fill both sides' records, which works as long as they spell
// these fields the same way.
void FillUserRec(auto& r) {
  // A byte above 0x7F shows whether both sides sign-extend characters: 0xFC goes out as the unit
  // 0xFFFFFFFC.
  Set(r.UserName, "M\xfcller");
  Set(r.Printer, "lp2");
  Set(r.Scanner, "scan1");
  r.Resolution = 5;
  // Odd indices subtract and even ones add, giving 1000, 999, 1002, 997 and so on to 991. The ten
  // values all differ, so an element sent from the wrong index changes the bytes.
  for (int i = 0; i < 10; ++i) r.Background[i] = 1000 + i * (i % 2 ? -1 : 1);
  r.Priority = -3;
  r.NotifyFlags = 0x1 | 0x20 | 0x800;
  r.UserValue1 = -1;
  r.UserValue2 = 0x7FFFFFFF;
  r.UserValue3 = 77;
  Set(r.UserText, "text \xe4\xf6");
  Set(r.MailAddress, "mueller@example.org");
  Set(r.PhoneSignalNumber, "+49 89 1234");
}

void FillOUserRec(auto& r) {
  Set(r.HostName, "faxhost.example.org");
  Set(r.UserName, "ADMIN");
  Set(r.Comment, "Gesch\xe4\ftsf\xfchrung");
  Set(r.SubstituteHost, "other.example.org");
  Set(r.Substitute, "DEPUTY");
  r.KeepCopy = TRUE;
  Set(r.Barcode, "0102030405");
  r.AdminPriority = 9;
}

void FillUserList(auto& r) {
  // The count is a field of its own and is not derived from the list, so it has to be kept equal
  // to the number of names by hand.
  r.count = 3;
  const char* names[] = {"ANNA", "BERT", "CARL"};
  for (const char* name : names) {
    auto* node = Append(&r.list);
    FillOUserRec(node->user);
    // This has to follow FillOUserRec, which writes ADMIN into the same field. The other way round
    // the three nodes would be identical, and a list sent in the wrong order would give the same
    // bytes.
    Set(node->user.UserName, name);
  }
}

void FillUsrconfList(auto& r) {
  const char* names[] = {"COVER", "DEBUGLEVEL", "MAPICOVER"};
  for (const char* name : names) {
    auto* node = Append(&r.list);
    Set(node->value.user, "ANNA");
    Set(node->value.name, name);
    Set(node->value.value, "value of a setting");
  }
  r.count = 3;
  r.status = -1;
}

void FillUsrconfBlock(auto& r) {
  r.status = 0;
  r.count = 2;
  const char* names[] = {"A_LONGER_NAME_OF_TWENTY_NINE_", "SHORT"};
  for (const char* name : names) {
    auto* node = Append(&r.list);
    // The version is the union's discriminant and sits in each node, not once for the list. With a
    // value other than 1 the node would not encode.
    Version(node->value) = 1;
    Set(Body(node->value).user, "BERT");
    Set(Body(node->value).name, name);
    Set(Body(node->value).value, "v");
  }
}

class RecordAgainstRpcgen : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordAgainstRpcgen, SameBytesBothWays) { GetParam().check(); }

// The fillers are wrapped in generic lambdas because a function with an auto& parameter is a
// template and can't be passed by name before its type is chosen. A new entry needs a name of its
// own, since googletest rejects duplicate test names.
const RecordCase kRecords[] = {
    {"a_user_rec", [] { ExpectSameWire(xdr_a_user_rec, xdr_ts_a_user_rec, [](auto& r) { FillUserRec(r); }); }},
    {"o_user_rec", [] { ExpectSameWire(xdr_o_user_rec, xdr_ts_o_user_rec, [](auto& r) { FillOUserRec(r); }); }},
    {"a_get_system_userlist_o",
     [] { ExpectSameWire(xdr_a_get_system_userlist_o, xdr_ts_a_get_system_userlist_o, [](auto& r) { FillUserList(r); }); }},
    {"a_get_system_userlist_llb_o",
     [] { ExpectSameWire(xdr_a_get_system_userlist_llb_o, xdr_ts_a_get_system_userlist_o, [](auto& r) { FillUserList(r); }); }},
    {"a_get_system_userlist_o_empty",
     [] { ExpectSameWire(xdr_a_get_system_userlist_o, xdr_ts_a_get_system_userlist_o, [](auto&) {}); }},
    {"a_get_system_userlist_llb_i", [] {
       ExpectSameWire(xdr_a_get_system_userlist_llb_i, xdr_ts_a_get_system_userlist_llb_i, [](auto& r) {
         Set(r.start_user, "BERT");
         Set(r.host, "faxhost");
         r.count = -25;
       });
     }},
    {"a_get_o_user_i", [] {
       ExpectSameWire(xdr_a_get_o_user_i, xdr_ts_a_get_o_user_i, [](auto& r) {
         Set(r.host, "faxhost");
         Set(r.user, "ANNA");
       });
     }},
    {"a_login_i", [] {
       ExpectSameWire(xdr_a_login_i, xdr_ts_a_login_i, [](auto& r) {
         Set(r.user, "ANNA");
         Set(r.password, "twenty characters!!!");
       });
     }},
    {"a_login_o", [] {
       ExpectSameWire(xdr_a_login_o, xdr_ts_a_login_o, [](auto& r) {
         r.login = 123456;
         r.status = 8;
       });
     }},
    {"a_mult_login_i", [] {
       ExpectSameWire(xdr_a_mult_login_i, xdr_ts_a_mult_login_i, [](auto& r) {
         Set(r.user, "ANNA");
         Set(r.password, "geheim");
         r.flag1 = TRUE;
         r.flag2 = FALSE;
       });
     }},
    {"a_mult_login_o", [] {
       // Held against rpcgen's xdr_ts_a_login_o, the same routine the a_login_o case uses, so the
       // two replies must keep one wire layout. A field added to one of them alone breaks its
       // case.
       ExpectSameWire(xdr_a_mult_login_o, xdr_ts_a_login_o, [](auto& r) {
         r.login = -7;
         r.status = 6;
       });
     }},
    {"a_logout_i", [] {
       ExpectSameWire(xdr_a_logout_i, xdr_ts_a_logout_i, [](auto& r) {
         Set(r.user, "ANNA");
         r.login = 42;
       });
     }},
    {"a_cha_pw_i", [] {
       ExpectSameWire(xdr_a_cha_pw_i, xdr_ts_a_cha_pw_i, [](auto& r) {
         Set(r.user, "ANNA");
         r.admin = TRUE;
         Set(r.old_password, "alt");
         Set(r.new_password, "neu\xdf");
       });
     }},
    {"a_check_cycle_i", [] {
       ExpectSameWire(xdr_a_check_cycle_i, xdr_ts_a_check_cycle_i, [](auto& r) {
         Set(r.user, "ANNA");
         Set(r.substitute_host, "faxhost");
         Set(r.substitute_user, "BERT");
       });
     }},
    {"a_get_compat_o", [] {
       ExpectSameWire(xdr_a_get_compat_o, xdr_ts_a_get_compat_o, [](auto& r) {
         r.lowest = 1;
         r.highest = 13;
       });
     }},
    {"a_get_tzenv_o", [] {
       ExpectSameWire(xdr_a_get_tzenv_o, xdr_ts_a_get_tzenv_o, [](auto& r) {
         r.value1 = 3600;
         r.value2 = -1;
         Set(r.text1, "CET");
         Set(r.text2, "CEST");
         // A POSIX time zone rule: CET lies one hour east of UTC, written -1 because the sign
         // counts westwards, and CEST runs from the last Sunday in March to the last Sunday in
         // October at 03:00.
         Set(r.tz, "CET-1CEST,M3.5.0,M10.5.0/3");
       });
     }},
    {"a_get_nue_nr_o", [] {
       ExpectSameWire(xdr_a_get_nue_nr_o, xdr_ts_a_get_nue_nr_o, [](auto& r) {
         r.number = 99;
         r.kind = -2;
       });
     }},
    {"a_get_config_i", [] {
       ExpectSameWire(xdr_a_get_config_i, xdr_ts_a_get_config_i, [](auto& r) {
         Set(r.name, "UDPBLKSIZE");
         r.kind = 2;
       });
     }},
    {"a_get_usrconf_i", [] {
       ExpectSameWire(xdr_a_get_usrconf_i, xdr_ts_a_get_usrconf_i, [](auto& r) {
         Set(r.user, "ANNA");
         Set(r.name, "MAPICOVER");
       });
     }},
    {"a_put_usrconf_i", [] {
       ExpectSameWire(xdr_a_put_usrconf_i, xdr_ts_a_put_usrconf_i, [](auto& r) {
         Set(r.user, "ANNA");
         Set(r.name, "MAPICOVER");
         Set(r.value, "Deckblatt f\xfcr Anna");
       });
     }},
    {"a_get_usrconf_ll_i", [] {
       ExpectSameWire(xdr_a_get_usrconf_ll_i, xdr_ts_a_get_usrconf_ll_i, [](auto& r) {
         Set(r.user, "ANNA");
         Set(r.start_name, "C");
         r.count = 50;
         r.flag = TRUE;
       });
     }},
    {"a_get_usrconf_ll_o",
     [] { ExpectSameWire(xdr_a_get_usrconf_ll_o, xdr_ts_a_get_usrconf_ll_o, [](auto& r) { FillUsrconfList(r); }); }},
    {"a_del_usrconf_new_i", [] {
       ExpectSameWire(xdr_a_del_usrconf_new_i, xdr_ts_a_del_usrconf_new_i, [](auto& r) {
         Version(r) = 1;
         Set(Body(r).user, "ANNA");
         Set(Body(r).name, "A_NAME_OF_THIRTY_CHARACTERS_XY");
       });
     }},
    {"a_get_usrconf_new_o", [] {
       ExpectSameWire(xdr_a_get_usrconf_new_o, xdr_ts_a_get_usrconf_new_o, [](auto& r) {
         r.status = 1;
         Set(r.value, "x");
       });
     }},
    {"a_put_usrconf_new_i", [] {
       ExpectSameWire(xdr_a_put_usrconf_new_i, xdr_ts_a_put_usrconf_new_i, [](auto& r) {
         Version(r) = 1;
         Set(Body(r).user, "ANNA");
         Set(Body(r).name, "LONG_SETTING_NAME");
         Set(Body(r).value, "on");
       });
     }},
    {"a_get_usrconf_llb_i", [] {
       ExpectSameWire(xdr_a_get_usrconf_llb_i, xdr_ts_a_get_usrconf_llb_i, [](auto& r) {
         Version(r) = 1;
         Set(Body(r).user, "ANNA");
         Set(Body(r).start_name, "");
         Body(r).count = -10;
         Body(r).flag = TRUE;
       });
     }},
    {"a_get_usrconf_llb_o",
     [] { ExpectSameWire(xdr_a_get_usrconf_llb_o, xdr_ts_a_get_usrconf_llb_o, [](auto& r) { FillUsrconfBlock(r); }); }},
};

INSTANTIATE_TEST_SUITE_P(Records, RecordAgainstRpcgen, ::testing::ValuesIn(kRecords), CaseName);

// The fixed string types on their own: n units each, NUL and tail included.
TEST(StringTypes, TakeFourBytesPerByteOfTheirArray) {
  struct Case {
    bool_t (*ours)(XDR*, char*);
    bool_t (*theirs)(XDR*, char*);
    std::size_t n;
  } const cases[] = {{xdr_a_userid, xdr_ts_userid, 11},
                     {xdr_a_zeitstring_o, xdr_ts_zeit, 21},
                     {xdr_a_str31, xdr_ts_str31, 31},
                     {xdr_a_str36, xdr_ts_str36, 36},
                     {xdr_a_str81, xdr_ts_str81, 81}};
  for (const Case& c : cases) {
    // The array is as long as the largest n, because a routine reads n bytes from it whatever the
    // text's length. The initializer zeroes what follows the text, so the tail that gets encoded
    // is defined.
    char text[81] = "K\xf6ln";
    bool ok = false;
    const auto ours = xdrtest::Encode([&](XDR* x) { return c.ours(x, text); }, &ok);
    // 11 bytes become 44 and 81 become 324. Encode returns an empty vector when a routine fails,
    // so this line catches that too and ok needs no check.
    EXPECT_EQ(ours.size(), 4 * c.n);
    EXPECT_EQ(ours, xdrtest::Encode([&](XDR* x) { return c.theirs(x, text); }));
  }
}

// Each versioned record accepts version 1 only.
TEST(VersionedUserRecords, VersionTwoFailsToEncodeAndDecode) {
  a_del_usrconf_new_i del{};
  a_put_usrconf_new_i put{};
  a_get_usrconf_llb_i llb{};
  del.version = put.version = llb.version = 2;
  bool ok = true;
  xdrtest::Encode([&](XDR* x) { return xdr_a_del_usrconf_new_i(x, &del); }, &ok);
  EXPECT_FALSE(ok);
  xdrtest::Encode([&](XDR* x) { return xdr_a_put_usrconf_new_i(x, &put); }, &ok);
  EXPECT_FALSE(ok);
  xdrtest::Encode([&](XDR* x) { return xdr_a_get_usrconf_llb_i(x, &llb); }, &ok);
  EXPECT_FALSE(ok);

  // One unit for the version, 11 for the user, 31 for the name and 81 for the value, with two to
  // spare. The stream is longer than the record, so the decode can't fail for lack of data and the
  // refusal must come from units[0].
  std::vector<uint32_t> units(1 + 11 + 31 + 81 + 2, 0);
  units[0] = 2;
  EXPECT_FALSE(xdrtest::Decode(xdrtest::Bytes(units), [&](XDR* x) { return xdr_a_put_usrconf_new_i(x, &put); }));
}

}  // namespace
