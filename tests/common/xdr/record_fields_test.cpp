// Every record of the shared set held against rpcgen's routine field by
// field: each field of ours and of rpcgen's record gets its own value by
// name (every arm of a versioned record, two nodes of every list), so two
// fields of one type that a routine takes in the wrong order change the
// bytes. A fill by wire shape cannot see such a swap.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <cstdlib>
#include <string>

#include "common/xdr/device_records.h"
#include "common/xdr/document_records.h"
#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/route_records.h"
#include "common/xdr/telebook_records.h"
#include "devices.h"
#include "documents.h"
#include "events.h"
#include "installation.h"
#include "routes.h"
#include "telebooks.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::Append;
using xdrtest::CaseName;
using xdrtest::ExpectSameWire;
using xdrtest::RecordCase;
using xdrtest::Set;
using xdrtest::U;
using xdrtest::Version;

// The rpcgen records whose arms the cases reach.
XDRTEST_RPCGEN_ARMS(ts_a_bif_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_bif_new_o)
XDRTEST_RPCGEN_ARMS(ts_a_cha_s_rec_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_del_faxl_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_del_gwuser_i)
XDRTEST_RPCGEN_ARMS(ts_a_del_route_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_e_rec_new)
XDRTEST_RPCGEN_ARMS(ts_a_event)
XDRTEST_RPCGEN_ARMS(ts_a_event_filter)
XDRTEST_RPCGEN_ARMS(ts_a_faxl_new)
XDRTEST_RPCGEN_ARMS(ts_a_get_faxl_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_faxl_new_ll_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_gwuser_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_gwuser_ll_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_reply_addr_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_route_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_route_new_ll_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_s_rec_new_ll_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_sdoc_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc1009_entry)
XDRTEST_RPCGEN_ARMS(ts_a_proc1009_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc1010_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc1011_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc117_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc117_o)
XDRTEST_RPCGEN_ARMS(ts_a_proc126_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc127_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc128_entry)
XDRTEST_RPCGEN_ARMS(ts_a_proc128_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc136_i)
XDRTEST_RPCGEN_ARMS(ts_a_put_gwuser_i)
XDRTEST_RPCGEN_ARMS(ts_a_reply_addr)
XDRTEST_RPCGEN_ARMS(ts_a_route_new)
XDRTEST_RPCGEN_ARMS(ts_a_s_rec_new)
XDRTEST_RPCGEN_ARMS(ts_a_send_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_send_new_o)
XDRTEST_RPCGEN_ARMS(ts_o_config_ll_i)

// A counted byte string of `length` bytes from `first` on, for either side's
// variable-length field; freed with the record.
struct ByteRun {
  u_int length;
  // Belongs to the record once assigned. Copying a ByteRun copies only the pointer, so one run may
  // go into one record only.
  char* bytes;
  // Converts to whatever counted type stands on the left of the assignment, so a single line such
  // as r.data = Bytes(511, 3) compiles for our record and for rpcgen's.
  template <typename Field>
  operator Field() const {
    // Filled by position: the target type must declare its count first and its pointer second.
    return Field{length, bytes};
  }
};

// Each call allocates a new run. The fill of a case runs once for our record and once for
// rpcgen's, so the two never share a block that both would free.
ByteRun Bytes(int first, u_int length) {
  // Allocated with malloc, not new, because freeing an XDR record hands its variable-length data
  // to free.
  char* bytes = static_cast<char*>(std::malloc(length));
  // The cast keeps the low eight bits, so first may lie above 255: Bytes(334, 3) gives 78, 79, 80,
  // and Bytes(511, 3) gives 255, 0, 1.
  for (u_int i = 0; i < length; ++i) bytes[i] = static_cast<char>(first + static_cast<int>(i));
  return {length, bytes};
}

// A counted field that ours keeps as two members of the record itself
// (<field>_len, <field>_val) and rpcgen as a member of its own.
#define SET_COUNTED(record, field, run)                     \
  [](auto& r, ByteRun b) {                                  \
    if constexpr (requires { r.field##_len; }) {            \
      r.field##_len = b.length;                             \
      r.field##_val = b.bytes;                              \
    } else {                                                \
      r.field = b;                                          \
    }                                                       \
  }(record, run)

// The numbering of the cases, for the records that recur inside others: each
// field takes the next number, a 32-bit one as 1000 + it, a shorter one as
// it, a text as "t<number>", a flag as its parity, the three permission
// bytes of a telebook or group as three bytes from it on.
class Numbers {
 public:
  // The start is chosen by each case so that the numbers run on through the whole table:
  // FillReceived from 1 uses up 1 to 11, and the next case starts at 12.
  explicit Numbers(int first) : next_(first) {}
  // From 282 this returns 1282 and leaves 283 as the next number. The added 1000 keeps a 32-bit
  // value away from the shorts beside it, and too large for a single byte.
  int32_t Int() { return 1000 + next_++; }
  // The numbers used in this file stay below 1500, well inside the range of a short, so the cast
  // loses nothing.
  short Short() { return static_cast<short>(next_++); }
  // The fillers pass c_str() of this temporary straight to Set. It lives until the end of that
  // statement, so the pointer must not be kept beyond it.
  std::string Text() { return "t" + std::to_string(next_++); }
  // Two flags of one record differ only if their numbers have different parity. When a filler
  // gains a field, check that flags which could be swapped still come out different.
  bool_t Flag() { return next_++ % 2 != 0 ? TRUE : FALSE; }
  // Uses up one number for the whole array, whatever its size. From 606 the three bytes of a
  // telebook are 94, 95 and 96 (606 less 512 is 94), and the field after it gets 607.
  template <std::size_t N>
  void Permissions(char (&bytes)[N]) {
    const int first = next_++;
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<char>(first + static_cast<int>(i));
  }

 private:
  // The next number to hand out. The fillers take the object by value, so a caller that wants to
  // go on numbering has to take back the returned copy.
  int next_;
};

// Each filler below returns the numbering after its record's fields.
Numbers FillReceived(auto& r, Numbers n) {
  // Takes eleven numbers. The members are reached by name alone, so the same body serves a_e_rec,
  // a_e_rec_v1 and their rpcgen counterparts. The order of the statements decides which value a
  // field gets, not where it goes on the wire.
  r.faxid = n.Int();
  Set(r.user, n.Text().c_str());
  r.status = n.Int();
  // Two shorts side by side, the kind of pair a routine can swap without any change in size. From
  // 1 they get 4 and 5.
  r.short1 = n.Short();
  r.pages = n.Short();
  Set(r.comment, n.Text().c_str());
  Set(r.ident, n.Text().c_str());
  r.received = n.Int();
  r.short2 = n.Short();
  Set(r.extension, n.Text().c_str());
  Set(r.sender, n.Text().c_str());
  return n;
}

// Takes seven numbers, so a record started at 23 ends at 29 and the next case begins at 30.
Numbers FillPrinted(auto& r, Numbers n) {
  r.faxid = n.Int();
  Set(r.user, n.Text().c_str());
  // The third number of the record: from 23 it is 25 and the flag is TRUE, from 96 it is 98 and
  // the flag is FALSE. The two cases together send both values.
  r.flag = n.Flag();
  r.time = n.Int();
  r.short1 = n.Short();
  Set(r.comment, n.Text().c_str());
  r.value1 = n.Int();
  return n;
}

// Takes twenty numbers, and callers with fields after the job rely on that: a_send_new_i_0 starts
// the job at 411 and goes on with t431. A field added here means moving those literals too, or two
// fields of one record may share a number.
Numbers FillSendJob(auto& j, Numbers n) {
  j.faxid = n.Int();
  Set(j.user, n.Text().c_str());
  j.priority = n.Short();
  j.status = n.Int();
  j.pages = n.Short();
  Set(j.comment, n.Text().c_str());
  j.value1 = n.Int();
  j.send_time = n.Int();
  // The ninth number, so an even start gives FALSE and an odd one TRUE: from 30 it is 38, from 135
  // it is 143.
  j.night_tariff = n.Flag();
  j.delivery_time = n.Int();
  j.short1 = n.Short();
  j.short2 = n.Short();
  j.value2 = n.Int();
  // Three shorts in a row; from 30 they are 43, 44 and 45, so any exchange among them changes the
  // bytes.
  j.error_status = n.Short();
  j.max_repeats = n.Short();
  j.repeats_done = n.Short();
  Set(j.tsi, n.Text().c_str());
  Set(j.number, n.Text().c_str());
  j.net_type = n.Short();
  j.resolution = n.Int();
  return n;
}

// The send job with the fields the second version adds.
Numbers FillSendJobV1(auto& r, Numbers n) {
  // The first version's fields sit in a member of their own, so r.job is passed, not r. Taking the
  // result back lets value3 go on with the twenty-first number; without it the numbers of the job
  // would be given out again.
  n = FillSendJob(r.job, n);
  r.value3 = n.Int();
  // Thirteen places after night_tariff in the job, so the two always have opposite parity: from 50
  // night_tariff is 58 and FALSE, this one 71 and TRUE. A swap of the two flags therefore shows
  // from any start.
  r.flag1 = n.Flag();
  // From here ids, texts and hosts alternate, which makes a slip by one place easy. From 50 the
  // ids are t72, t74, t76, t79, t80 and t82.
  Set(r.id1, n.Text().c_str());
  r.value4 = n.Int();
  Set(r.id2, n.Text().c_str());
  Set(r.text1, n.Text().c_str());
  Set(r.id3, n.Text().c_str());
  Set(r.text2, n.Text().c_str());
  Set(r.host1, n.Text().c_str());
  Set(r.id4, n.Text().c_str());
  Set(r.id5, n.Text().c_str());
  Set(r.host2, n.Text().c_str());
  Set(r.id6, n.Text().c_str());
  return n;
}

// How many numbers this takes depends on the length of texts. The cases leave nineteen for a
// telebook, such as 601 to 619 before the next one starts at 620.
Numbers FillTelebook(auto& t, Numbers n) {
  Set(t.tebu, n.Text().c_str());
  Set(t.name, n.Text().c_str());
  Set(t.host, n.Text().c_str());
  Set(t.owner_user, n.Text().c_str());
  Set(t.owner_group, n.Text().c_str());
  n.Permissions(t.permissions);
  t.short1 = n.Short();
  // Taken by reference, since the texts are written in place. Each element gets a number of its
  // own, so the order inside the array is checked as well.
  for (auto& text : t.texts) Set(text, n.Text().c_str());
  Set(t.text1, n.Text().c_str());
  Set(t.text2, n.Text().c_str());
  return n;
}

// Takes seven numbers. The flag is the sixth, so an even start makes it TRUE: from 620 it is 625.
Numbers FillTelebookEntry(auto& e, Numbers n) {
  Set(e.tebu, n.Text().c_str());
  Set(e.entry, n.Text().c_str());
  Set(e.name, n.Text().c_str());
  Set(e.number, n.Text().c_str());
  Set(e.text, n.Text().c_str());
  e.flag = n.Flag();
  e.net_type = n.Short();
  return n;
}

// Takes six numbers, the last for the permission bytes. From 627 they are built on 632 and come
// out as 120, 121 and 122.
Numbers FillTelebookGroup(auto& g, Numbers n) {
  Set(g.group, n.Text().c_str());
  Set(g.name, n.Text().c_str());
  Set(g.host, n.Text().c_str());
  Set(g.owner_user, n.Text().c_str());
  Set(g.owner_group, n.Text().c_str());
  n.Permissions(g.permissions);
  return n;
}

// Takes eighteen numbers. This record has fewer fields than the one FillDeviceV0 fills, for
// instance no get_internal_line and no digit settings, so it cannot go through that filler.
Numbers FillOldDevice(auto& d, Numbers n) {
  Set(d.line_id, n.Text().c_str());
  Set(d.theta_id, n.Text().c_str());
  Set(d.alpha_id, n.Text().c_str());
  Set(d.typ_id, n.Text().c_str());
  d.line_number = n.Short();
  Set(d.box_id, n.Text().c_str());
  Set(d.tsi, n.Text().c_str());
  d.line_conf = n.Int();
  Set(d.get_external_line, n.Text().c_str());
  // Two 32-bit values next to each other: from 1143 they are 2152 and 2153.
  d.device_conf = n.Int();
  d.scanner_resolution = n.Int();
  Set(d.comment, n.Text().c_str());
  Set(d.scanner_user_host, n.Text().c_str());
  Set(d.scanner_user_name, n.Text().c_str());
  d.scanner_timeout = n.Short();
  Set(d.physical_device, n.Text().c_str());
  d.scanner_page_wait = n.Short();
  Set(d.headline, n.Text().c_str());
  return n;
}

// Takes thirty-three numbers. FillDeviceV1 adds its own field after them, so a field added here
// moves the numbers of both versions.
Numbers FillDeviceV0(auto& d, Numbers n) {
  Set(d.line_id, n.Text().c_str());
  Set(d.theta_id, n.Text().c_str());
  Set(d.alpha_id, n.Text().c_str());
  Set(d.typ_id, n.Text().c_str());
  d.line_number = n.Short();
  Set(d.box_id, n.Text().c_str());
  Set(d.tsi, n.Text().c_str());
  d.line_conf = n.Int();
  Set(d.get_external_line, n.Text().c_str());
  Set(d.get_internal_line, n.Text().c_str());
  d.device_conf = n.Int();
  Set(d.comment, n.Text().c_str());
  Set(d.physical_device, n.Text().c_str());
  Set(d.headline, n.Text().c_str());
  // Four shorts in a row, from 1199 the values 1213 to 1216. Only the values tell them apart on
  // the wire.
  d.min_digits = n.Short();
  d.max_digits = n.Short();
  d.wait_digit_timeout = n.Short();
  d.skip_digits = n.Short();
  Set(d.number_prefix, n.Text().c_str());
  d.account_factor = n.Int();
  Set(d.account_unit, n.Text().c_str());
  Set(d.extra_parameters, n.Text().c_str());
  Set(d.scanner_user_host, n.Text().c_str());
  Set(d.scanner_user_name, n.Text().c_str());
  d.scanner_timeout = n.Short();
  d.scanner_page_wait = n.Short();
  d.scanner_resolution = n.Int();
  // Number and subaddress for the calling and the called side: from 1199 the four texts are t1226
  // to t1229, so neither a swap of the sides nor one within a side can pass.
  Set(d.calling_party_number, n.Text().c_str());
  Set(d.calling_party_subaddress, n.Text().c_str());
  Set(d.called_party_number, n.Text().c_str());
  Set(d.called_party_subaddress, n.Text().c_str());
  // Both 32-bit, and the last two of the record: from 1199 they are 2230 and 2231.
  d.max_record_time = n.Int();
  d.silence_timeout = n.Int();
  return n;
}

// The first version's device with the field the second adds.
Numbers FillDeviceV1(auto& d, Numbers n) {
  // Unlike the second send job, this record holds the added field beside the old ones, so d itself
  // is passed on. From 1232 the old fields end at 1264 and csi_prefix becomes t1265.
  n = FillDeviceV0(d, n);
  Set(d.csi_prefix, n.Text().c_str());
  return n;
}

// Seven texts and nothing else, so neither type nor size would give away a wrong order. From 1411
// they are t1411 to t1417.
Numbers FillRoute(auto& r, Numbers n) {
  Set(r.route_name, n.Text().c_str());
  Set(r.comment, n.Text().c_str());
  Set(r.extension, n.Text().c_str());
  Set(r.tsi, n.Text().c_str());
  Set(r.user_host, n.Text().c_str());
  Set(r.user_name, n.Text().c_str());
  Set(r.group_name, n.Text().c_str());
  return n;
}

// A route of either kind of the versioned record.
Numbers FillVersionedRoute(auto& r, Numbers n) {
  // The base fields are members of this same record, hence r and not a part of it. From 1426 they
  // end at t1432, poll_server is t1433 and poll_document 2434.
  n = FillRoute(r, n);
  Set(r.poll_server, n.Text().c_str());
  r.poll_document = n.Int();
  return n;
}

// Has no state of its own. Each table entry becomes a separate test, so one record that differs is
// reported alone and the rest still run.
class EveryFieldByName : public ::testing::TestWithParam<RecordCase> {};

// The check is the lambda of the table entry; it brings together the two routines and the fill, so
// the test body needs no knowledge of record types.
TEST_P(EveryFieldByName, TravelsInItsOwnPlace) { GetParam().check(); }

// One entry for each record, or for each arm of a versioned one. Literals follow the rules of
// Numbers and continue one running count from entry to entry. What must hold is that fields of one
// record which could be swapped differ. An rpcgen record whose arms are reached with Version and U
// also needs its XDRTEST_RPCGEN_ARMS line above.
const RecordCase kCases[] = {
    {"a_e_rec", [] {
       // The fill is a generic lambda, compiled once for our record and once for rpcgen's. A field
       // that either side lacks or names differently is a compile error, not a test that passes
       // quietly.
       ExpectSameWire(xdr_a_e_rec, xdr_ts_a_e_rec, [](auto& r) {
         FillReceived(r, Numbers{1});
       });
     }},
    {"a_e_rec_v1", [] {
       // Goes through the same filler as a_e_rec, so the two records must keep the same member
       // names. The numbers are 12 to 22.
       ExpectSameWire(xdr_a_e_rec_v1, xdr_ts_a_e_rec_v1, [](auto& r) {
         FillReceived(r, Numbers{12});
       });
     }},
    {"a_p_rec", [] {
       ExpectSameWire(xdr_a_p_rec, xdr_ts_a_p_rec, [](auto& r) {
         FillPrinted(r, Numbers{23});
       });
     }},
    {"a_s_rec", [] {
       // Numbers 30 to 49. The night tariff falls on 38 and is FALSE here; the versioned case that
       // starts at 135 sends it as TRUE.
       ExpectSameWire(xdr_a_s_rec, xdr_ts_a_s_rec, [](auto& r) {
         FillSendJob(r, Numbers{30});
       });
     }},
    {"a_s_rec_v1", [] {
       // Numbers 50 to 82: the job ends at 69, and value3 follows as 1070.
       ExpectSameWire(xdr_a_s_rec_v1, xdr_ts_a_s_rec_v1, [](auto& r) {
         FillSendJobV1(r, Numbers{50});
       });
     }},
    {"a_get_e_o", [] {
       ExpectSameWire(xdr_a_get_e_o, xdr_ts_a_get_e_o, [](auto& r) {
         // A numbered value like any other, 83 written as a 32-bit one. It is not the length of
         // the list, so a routine that sent the number of nodes instead of this field would show.
         r.count = 1083;
         // With two nodes the stream holds a link that leads on and a link that ends the list; a
         // single node would leave the step from node to node untried.
         for (int i = 0; i < 2; ++i) {
           // Takes the address of the list's head, since adding a node has to change the head or
           // the last link. The node type differs between ours and rpcgen's, hence auto.
           auto* node = Append(&r.list);
           // Numbers{84} is made anew on each turn, so both nodes carry the same values 84 to 94,
           // and the next case goes on at 95, not at 106.
           FillReceived(node->rec, Numbers{84});
         }
       });
     }},
    {"a_get_p_o", [] {
       ExpectSameWire(xdr_a_get_p_o, xdr_ts_a_get_p_o, [](auto& r) {
         // Number 95 as a 32-bit value. The nodes then use 96 to 102, which leaves 103 for the
         // count of the next case.
         r.count = 1095;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           FillPrinted(node->rec, Numbers{96});
         }
       });
     }},
    {"a_get_s_o", [] {
       ExpectSameWire(xdr_a_get_s_o, xdr_ts_a_get_s_o, [](auto& r) {
         r.count = 1103;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The job's twenty numbers run from 104 to 123 in both nodes, and the next case starts
           // at 124.
           FillSendJob(node->rec, Numbers{104});
         }
       });
     }},
    {"a_e_rec_new_1", [] {
       ExpectSameWire(xdr_a_e_rec_new, xdr_ts_a_e_rec_new, [](auto& r) {
         // Selects the arm that the routine puts on the wire. It must agree with the arm filled
         // below through U; otherwise the routine would read members that this fill never set.
         Version(r) = 1;
         FillReceived(U(r).v1, Numbers{124});
       });
     }},
    {"a_s_rec_new_0", [] {
       ExpectSameWire(xdr_a_s_rec_new, xdr_ts_a_s_rec_new, [](auto& r) {
         // Arm 0 holds the plain job, arm 1 in the next case the longer one with thirteen more
         // fields.
         Version(r) = 0;
         FillSendJob(U(r).v0, Numbers{135});
       });
     }},
    {"a_s_rec_new_1", [] {
       ExpectSameWire(xdr_a_s_rec_new, xdr_ts_a_s_rec_new, [](auto& r) {
         Version(r) = 1;
         // From 155 the night tariff is TRUE (163) and flag1 FALSE (176), the reverse of the
         // a_s_rec_v1 case.
         FillSendJobV1(U(r).v1, Numbers{155});
       });
     }},
    {"a_get_e_rec_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_e_rec_new_ll_o, xdr_ts_a_get_e_rec_new_ll_o, [](auto& r) {
         // A shorter field keeps its number as it is, 188, while the 32-bit count after it adds
         // 1000 to 189.
         r.status = 188;
         r.count = 1189;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The version belongs to the record inside the node, so it is set for each node, not
           // once for the list.
           Version(node->rec) = 1;
           FillReceived(U(node->rec).v1, Numbers{190});
         }
       });
     }},
    {"a_get_edoc_new_o", [] {
       ExpectSameWire(xdr_a_get_edoc_new_o, xdr_ts_a_get_edoc_new_o, [](auto& r) {
         r.status = 201;
         // The versioned record is a member of the reply, so both helpers are given r.rec and not
         // r.
         Version(r.rec) = 1;
         FillReceived(U(r.rec).v1, Numbers{202});
       });
     }},
    {"a_get_sdoc_new_o", [] {
       ExpectSameWire(xdr_a_get_sdoc_new_o, xdr_ts_a_get_sdoc_new_o, [](auto& r) {
         r.status = 213;
         Version(r.rec) = 1;
         // The job takes 214 to 246, after 213 for the status.
         FillSendJobV1(U(r.rec).v1, Numbers{214});
       });
     }},
    {"a_get_s_rec_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_s_rec_new_ll_o, xdr_ts_a_get_s_rec_new_ll_o, [](auto& r) {
         r.status = 247;
         r.count = 1248;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->rec) = 1;
           // Both nodes take 249 to 281, the longest record of this group, and 282 is left for the
           // login of the next case.
           FillSendJobV1(U(node->rec).v1, Numbers{249});
         }
       });
     }},
    {"a_get_e_i", [] {
       ExpectSameWire(xdr_a_get_e_i, xdr_ts_a_get_e_i, [](auto& r) {
         // From here on small records are written out as literals by the same rule: number 282 as
         // a 32-bit value is 1282, and 283 as a short stays 283.
         r.login = 1282;
         r.selection = 283;
       });
     }},
    {"a_get_p_i", [] {
       // Held against rpcgen's routine for a_get_e_i, so our two records must have the same wire
       // form although they are separate types.
       ExpectSameWire(xdr_a_get_p_i, xdr_ts_a_get_e_i, [](auto& r) {
         r.login = 1284;
         r.selection = 285;
       });
     }},
    {"a_get_s_i", [] {
       // The third record checked with the a_get_e_i routine of rpcgen; a change to that layout
       // concerns all three cases.
       ExpectSameWire(xdr_a_get_s_i, xdr_ts_a_get_e_i, [](auto& r) {
         r.login = 1286;
         r.selection = 287;
       });
     }},
    {"a_get_eb_i", [] {
       ExpectSameWire(xdr_a_get_eb_i, xdr_ts_a_get_eb_i, [](auto& r) {
         r.login = 1288;
         r.selection = 289;
         // Two 32-bit fields in a row that only their values, 1290 and 1291, tell apart.
         r.start_faxid = 1290;
         r.count = 1291;
       });
     }},
    {"a_get_pb_i", [] {
       // Shares rpcgen's a_get_eb_i routine with the case before and the one after; only the
       // numbers differ.
       ExpectSameWire(xdr_a_get_pb_i, xdr_ts_a_get_eb_i, [](auto& r) {
         r.login = 1292;
         r.selection = 293;
         r.start_faxid = 1294;
         r.count = 1295;
       });
     }},
    {"a_get_sb_i", [] {
       ExpectSameWire(xdr_a_get_sb_i, xdr_ts_a_get_eb_i, [](auto& r) {
         r.login = 1296;
         r.selection = 297;
         r.start_faxid = 1298;
         r.count = 1299;
       });
     }},
    {"a_get_edoc_i", [] {
       ExpectSameWire(xdr_a_get_edoc_i, xdr_ts_a_get_edoc_i, [](auto& r) {
         Set(r.user, "t300");
         r.faxid = 1301;
       });
     }},
    {"a_get_pdoc_i", [] {
       // Checked with rpcgen's a_get_edoc_i routine, as is a_get_sdoc_i below.
       ExpectSameWire(xdr_a_get_pdoc_i, xdr_ts_a_get_edoc_i, [](auto& r) {
         Set(r.user, "t302");
         r.faxid = 1303;
       });
     }},
    {"a_get_sdoc_i", [] {
       ExpectSameWire(xdr_a_get_sdoc_i, xdr_ts_a_get_edoc_i, [](auto& r) {
         Set(r.user, "t304");
         r.faxid = 1305;
       });
     }},
    {"a_get_sdoc_new_i_1", [] {
       ExpectSameWire(xdr_a_get_sdoc_new_i, xdr_ts_a_get_sdoc_new_i, [](auto& r) {
         Version(r) = 1;
         // The same two fields as in a_get_sdoc_i, but inside an arm, so the version travels with
         // them.
         Set(U(r).v1.user, "t306");
         U(r).v1.faxid = 1307;
       });
     }},
    {"a_get_s_rec_new_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_s_rec_new_ll_i, xdr_ts_a_get_s_rec_new_ll_i, [](auto& r) {
         Version(r) = 1;
         // Three 32-bit values, a short and two texts. The pair value2 and value3 is kept apart as
         // 1312 and 1313, and value1 is 1308.
         U(r).v1.value1 = 1308;
         U(r).v1.short1 = 309;
         Set(U(r).v1.id, "t310");
         Set(U(r).v1.text, "t311");
         U(r).v1.value2 = 1312;
         U(r).v1.value3 = 1313;
       });
     }},
    {"a_proc136_i_0", [] {
       ExpectSameWire(xdr_a_proc136_i, xdr_ts_a_proc136_i, [](auto& r) {
         Version(r) = 0;
         // The arm consists of a 32-bit value and a text, numbers 314 and 315.
         U(r).v0.value = 1314;
         Set(U(r).v0.id, "t315");
       });
     }},
    {"a_cp_dok_i", [] {
       ExpectSameWire(xdr_a_cp_dok_i, xdr_ts_a_cp_dok_i, [](auto& r) {
         Set(r.user, "t316");
         r.pot = 317;
         // Source and target of one type: with equal values a swap would leave the bytes
         // unchanged, with 1318 and 1319 it does not.
         r.from_faxid = 1318;
         r.to_faxid = 1319;
       });
     }},
    {"a_del_dok_i", [] {
       ExpectSameWire(xdr_a_del_dok_i, xdr_ts_a_del_dok_i, [](auto& r) {
         Set(r.user, "t320");
         r.pot = 321;
         r.faxid = 1322;
         // Number 323 is odd, so the flag is TRUE.
         r.flag = TRUE;
       });
     }},
    {"a_put_comment_i", [] {
       ExpectSameWire(xdr_a_put_comment_i, xdr_ts_a_put_comment_i, [](auto& r) {
         Set(r.user, "t324");
         r.pot = 325;
         r.faxid = 1326;
         Set(r.comment, "t327");
       });
     }},
    {"a_put_public_i", [] {
       ExpectSameWire(xdr_a_put_public_i, xdr_ts_a_put_public_i, [](auto& r) {
         Set(r.user, "t328");
         r.faxid = 1329;
         // Number 330 is even, so the flag is FALSE.
         r.is_public = FALSE;
       });
     }},
    {"a_put_log_i", [] {
       ExpectSameWire(xdr_a_put_log_i, xdr_ts_a_put_log_i, [](auto& r) {
         Set(r.user, "t331");
         r.pot = 332;
         r.faxid = 1333;
         // Goes through SET_COUNTED because our record holds log_len and log_val directly. The
         // three bytes are 78, 79 and 80; three is not a multiple of four, so the padding that XDR
         // adds is compared too.
         SET_COUNTED(r, log, Bytes(334, 3));
       });
     }},
    {"a_get_logl_i", [] {
       ExpectSameWire(xdr_a_get_logl_i, xdr_ts_a_get_logl_i, [](auto& r) {
         Set(r.user, "t335");
         r.pot = 336;
         r.faxid = 1337;
         // Three 32-bit values follow each other here, 1337 to 1339.
         r.start = 1338;
         r.value1 = 1339;
         Set(r.text, "t340");
       });
     }},
    {"a_get_logl_o", [] {
       ExpectSameWire(xdr_a_get_logl_o, xdr_ts_a_get_logl_o, [](auto& r) {
         // The flag takes number 341 and is TRUE; the count then takes 342.
         r.flag = TRUE;
         r.count = 1342;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The inner i hides the one that counts nodes. All 101 bytes are written: 343 + i keeps
           // its low eight bits, 87 to 187, so no byte is zero and a routine that stopped at a
           // zero would find none in the line.
           for (int i = 0; i < 101; ++i) node->line[i] = static_cast<char>(343 + i);
         }
       });
     }},
    {"a_get_inf_i", [] {
       ExpectSameWire(xdr_a_get_inf_i, xdr_ts_a_get_inf_i, [](auto& r) {
         Set(r.user, "t344");
         r.pot = 345;
         r.faxid = 1346;
       });
     }},
    {"a_get_inf_o", [] {
       ExpectSameWire(xdr_a_get_inf_o, xdr_ts_a_get_inf_o, [](auto& r) {
         r.pages = 1347;
         // The whole array uses only number 348. Steps of three give each element its own value,
         // from 348 up to 3345 for the last, so an element that is left out or moved changes the
         // bytes.
         for (int i = 0; i < 1000; ++i) r.info[i] = 348 + 3 * i;
       });
     }},
    {"a_put_bif_i", [] {
       ExpectSameWire(xdr_a_put_bif_i, xdr_ts_a_put_bif_i, [](auto& r) {
         Set(r.user, "t349");
         r.pot = 350;
         r.faxid = 1351;
         // FALSE for number 352. The a_exc_bif_i case goes through the same rpcgen routine and
         // sends TRUE.
         r.bif = FALSE;
       });
     }},
    {"a_bif_i", [] {
       ExpectSameWire(xdr_a_bif_i, xdr_ts_a_bif_i, [](auto& r) {
         Set(r.user, "t353");
         r.pot = 354;
       });
     }},
    {"a_bif_new_i_0", [] {
       ExpectSameWire(xdr_a_bif_new_i, xdr_ts_a_bif_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.user, "t355");
         // Two shorts in a row, told apart as 356 and 357.
         U(r).v0.short1 = 356;
         U(r).v0.short2 = 357;
       });
     }},
    {"a_bif_new_o_0", [] {
       ExpectSameWire(xdr_a_bif_new_o, xdr_ts_a_bif_new_o, [](auto& r) {
         Version(r) = 0;
         U(r).v0.value = 1358;
         // Number 359 is odd and gives TRUE.
         U(r).v0.flag = TRUE;
       });
     }},
    {"a_exc_bif_i", [] {
       // Uses rpcgen's a_put_bif_i routine, so this record must match that one on the wire.
       ExpectSameWire(xdr_a_exc_bif_i, xdr_ts_a_put_bif_i, [](auto& r) {
         Set(r.user, "t360");
         r.pot = 361;
         r.faxid = 1362;
         r.bif = TRUE;
       });
     }},
    {"a_exc_bif_o", [] {
       ExpectSameWire(xdr_a_exc_bif_o, xdr_ts_a_exc_bif_o, [](auto& r) {
         // The record has just two flags, so they must be unequal for a swap to show. Their
         // numbers 364 and 365 see to that.
         r.before = FALSE;
         r.ok = TRUE;
       });
     }},
    {"a_exc_status_i", [] {
       ExpectSameWire(xdr_a_exc_status_i, xdr_ts_a_exc_status_i, [](auto& r) {
         Set(r.user, "t366");
         r.pot = 367;
         r.faxid = 1368;
         // The status keeps its plain number 369; the flag after it is FALSE for 370.
         r.status = 369;
         r.flag = FALSE;
       });
     }},
    {"a_exc_status_o", [] {
       ExpectSameWire(xdr_a_exc_status_o, xdr_ts_a_exc_status_o, [](auto& r) {
         // A number here, 371, whereas the before of a_exc_bif_o is a flag.
         r.before = 371;
         r.ok = FALSE;
       });
     }},
    {"a_print_dok_i", [] {
       ExpectSameWire(xdr_a_print_dok_i, xdr_ts_a_print_dok_i, [](auto& r) {
         Set(r.user, "t373");
         r.pot = 374;
         r.faxid = 1375;
         // First and last page, 376 and 377, are of one kind and easily exchanged; copies gets
         // 379, after the printer's text.
         r.first_page = 376;
         r.last_page = 377;
         Set(r.printer, "t378");
         r.copies = 379;
       });
     }},
    {"a_forward_i", [] {
       ExpectSameWire(xdr_a_forward_i, xdr_ts_a_forward_i, [](auto& r) {
         Set(r.user, "t380");
         r.pot = 381;
         r.faxid = 1382;
         // The target's three texts, t383 to t385, also differ from the sender's t380, so user and
         // to_user cannot be taken for each other. The same holds for pot with 381 and to_pot with
         // 386.
         Set(r.to_host, "t383");
         Set(r.to_user, "t384");
         Set(r.to_group, "t385");
         r.to_pot = 386;
       });
     }},
    {"a_sende_i", [] {
       ExpectSameWire(xdr_a_sende_i, xdr_ts_a_sende_i, [](auto& r) {
         Set(r.user, "t387");
         r.faxid = 1388;
         // The job takes 389 to 408, and the next case starts at t409.
         FillSendJob(r.job, Numbers{389});
       });
     }},
    {"a_send_new_i_0", [] {
       ExpectSameWire(xdr_a_send_new_i, xdr_ts_a_send_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.user, "t409");
         U(r).v0.faxid = 1410;
         // Twenty numbers, 411 to 430. The text after the job is therefore t431; the result of the
         // filler is not used, so that literal has to be kept in step by hand.
         FillSendJob(U(r).v0.job, Numbers{411});
         // The name comes between text and text2, an order worth keeping in view: the four are
         // t431 to t434.
         Set(U(r).v0.text, "t431");
         Set(U(r).v0.name, "t432");
         Set(U(r).v0.text2, "t433");
         Set(U(r).v0.text3, "t434");
       });
     }},
    {"a_send_new_i_1", [] {
       ExpectSameWire(xdr_a_send_new_i, xdr_ts_a_send_new_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.user, "t435");
         U(r).v1.faxid = 1436;
         // The longer job takes thirty-three numbers, 437 to 469, so the texts start at t470 here.
         FillSendJobV1(U(r).v1.job, Numbers{437});
         Set(U(r).v1.text, "t470");
         Set(U(r).v1.name, "t471");
         Set(U(r).v1.text2, "t472");
         Set(U(r).v1.text3, "t473");
       });
     }},
    {"a_send_new_o_0", [] {
       ExpectSameWire(xdr_a_send_new_o, xdr_ts_a_send_new_o, [](auto& r) {
         Version(r) = 0;
         // A 32-bit value and a short, 1474 and 475, the whole of this arm.
         U(r).v0.value = 1474;
         U(r).v0.status = 475;
       });
     }},
    {"a_cancel_s_i", [] {
       ExpectSameWire(xdr_a_cancel_s_i, xdr_ts_a_cancel_s_i, [](auto& r) {
         Set(r.user, "t476");
         r.faxid = 1477;
       });
     }},
    {"a_restart_s_i", [] {
       // Held against rpcgen's a_cancel_s_i routine; the two requests must stay alike on the wire.
       ExpectSameWire(xdr_a_restart_s_i, xdr_ts_a_cancel_s_i, [](auto& r) {
         Set(r.user, "t478");
         r.faxid = 1479;
       });
     }},
    {"a_cha_s_rec_i", [] {
       ExpectSameWire(xdr_a_cha_s_rec_i, xdr_ts_a_cha_s_rec_i, [](auto& r) {
         r.faxid = 1480;
         Set(r.user, "t481");
         r.priority = 482;
         Set(r.comment, "t483");
         r.send_time = 1484;
         // Number 485, so TRUE. The repeats after it take 486.
         r.night_tariff = TRUE;
         r.repeats = 486;
         r.resolution = 1487;
       });
     }},
    {"a_cha_s_rec_new_i_1", [] {
       ExpectSameWire(xdr_a_cha_s_rec_new_i, xdr_ts_a_cha_s_rec_new_i, [](auto& r) {
         Version(r) = 1;
         // The arm keeps the fields of a_cha_s_rec_i together in change and adds one value beside
         // them. The names inside must match those of the unversioned record above.
         U(r).v1.change.faxid = 1488;
         Set(U(r).v1.change.user, "t489");
         U(r).v1.change.priority = 490;
         Set(U(r).v1.change.comment, "t491");
         U(r).v1.change.send_time = 1492;
         U(r).v1.change.night_tariff = TRUE;
         U(r).v1.change.repeats = 494;
         U(r).v1.change.resolution = 1495;
         // Numbered after the last field of change, 1495, so the two neighbouring 32-bit values
         // differ.
         U(r).v1.value = 1496;
       });
     }},
    {"a_put_scan_i", [] {
       ExpectSameWire(xdr_a_put_scan_i, xdr_ts_a_put_scan_i, [](auto& r) {
         Set(r.user, "t497");
         Set(r.scanner, "t498");
         r.features = 1499;
         Set(r.comment, "t500");
       });
     }},
    {"a_put_note_i", [] {
       ExpectSameWire(xdr_a_put_note_i, xdr_ts_a_put_note_i, [](auto& r) {
         // The only field of the record. The bytes are 245, 246 and 247, all above 127, so a
         // routine that changed high bytes on the way would be noticed.
         SET_COUNTED(r, note, Bytes(501, 3));
       });
     }},
    {"a_get_page_i", [] {
       ExpectSameWire(xdr_a_get_page_i, xdr_ts_a_get_page_i, [](auto& r) {
         Set(r.user, "t502");
         r.pot = 503;
         r.faxid = 1504;
         // Page and code are two numbers of one kind, 505 and 506.
         r.page = 505;
         r.code = 506;
       });
     }},
    {"a_put_page_i", [] {
       ExpectSameWire(xdr_a_put_page_i, xdr_ts_a_put_page_i, [](auto& r) {
         Set(r.user, "t507");
         r.faxid = 1508;
         r.page = 509;
         r.code = 510;
         // Assigned directly, since data is a counted member on both sides. The bytes are 255, 0
         // and 1: the zero in the middle would cut the run short if it were handled as text.
         r.data = Bytes(511, 3);
       });
     }},
    {"a_get_pageb_i", [] {
       ExpectSameWire(xdr_a_get_pageb_i, xdr_ts_a_get_pageb_i, [](auto& r) {
         Set(r.user, "t512");
         r.pot = 513;
         r.faxid = 1514;
         r.page = 515;
         r.code = 516;
         // Offset and length are both 32-bit, 1517 and 1518; exchanged they would still look like
         // a valid request.
         r.offset = 1517;
         r.length = 1518;
       });
     }},
    {"a_get_pageb_o", [] {
       ExpectSameWire(xdr_a_get_pageb_o, xdr_ts_a_get_pageb_o, [](auto& r) {
         r.flag = TRUE;
         // A numbered field of its own, not the length of data, which counts 3.
         r.size = 1520;
         r.data = Bytes(521, 3);
       });
     }},
    {"a_put_pageb_i", [] {
       ExpectSameWire(xdr_a_put_pageb_i, xdr_ts_a_put_pageb_i, [](auto& r) {
         Set(r.user, "t522");
         r.faxid = 1523;
         r.page = 524;
         r.code = 525;
         r.offset = 1526;
         // Here too the length field, 1527, is independent of the three bytes that data counts for
         // itself.
         r.length = 1527;
         r.data = Bytes(528, 3);
       });
     }},
    {"a_ins_page_i", [] {
       ExpectSameWire(xdr_a_ins_page_i, xdr_ts_a_ins_page_i, [](auto& r) {
         Set(r.user, "t529");
         r.faxid = 1530;
         r.page = 531;
       });
     }},
    {"a_del_page_i", [] {
       // Checked with rpcgen's a_ins_page_i routine, so inserting and deleting a page share one
       // layout.
       ExpectSameWire(xdr_a_del_page_i, xdr_ts_a_ins_page_i, [](auto& r) {
         Set(r.user, "t532");
         r.faxid = 1533;
         r.page = 534;
       });
     }},
    {"a_cp_page_i", [] {
       ExpectSameWire(xdr_a_cp_page_i, xdr_ts_a_cp_page_i, [](auto& r) {
         Set(r.user, "t535");
         r.pot = 536;
         r.faxid = 1537;
         r.page = 538;
         // Source and target each have a faxid and a page: 1537 and 538 against 1539 and 540. All
         // four differ, so neither a swap of the pairs nor one within a pair passes.
         r.to_faxid = 1539;
         r.to_page = 540;
       });
     }},
    {"a_put_sig_i", [] {
       ExpectSameWire(xdr_a_put_sig_i, xdr_ts_a_put_sig_i, [](auto& r) {
         Set(r.user, "t541");
         // Number 542 gives the bytes 30, 31 and 32.
         r.data = Bytes(542, 3);
       });
     }},
    {"a_get_sigb_i", [] {
       ExpectSameWire(xdr_a_get_sigb_i, xdr_ts_a_get_sigb_i, [](auto& r) {
         Set(r.user, "t543");
         r.offset = 1544;
         r.length = 1545;
       });
     }},
    {"a_get_sigb_o", [] {
       ExpectSameWire(xdr_a_get_sigb_o, xdr_ts_a_get_sigb_o, [](auto& r) {
         // FALSE for number 546; the similar record a_get_pageb_o sends TRUE.
         r.flag = FALSE;
         r.size = 1547;
         r.data = Bytes(548, 3);
       });
     }},
    {"a_put_sigb_i", [] {
       ExpectSameWire(xdr_a_put_sigb_i, xdr_ts_a_put_sigb_i, [](auto& r) {
         Set(r.user, "t549");
         r.offset = 1550;
         r.length = 1551;
         r.data = Bytes(552, 3);
       });
     }},
    {"a_proc21_i", [] {
       ExpectSameWire(xdr_a_proc21_i, xdr_ts_a_proc21_i, [](auto& r) {
         Set(r.user, "t553");
         r.pot = 554;
         r.faxid = 1555;
       });
     }},
    {"a_proc58_i", [] {
       ExpectSameWire(xdr_a_proc58_i, xdr_ts_a_proc58_i, [](auto& r) {
         Set(r.user, "t556");
         r.pot = 557;
         r.faxid = 1558;
         // Two 32-bit values of one kind, told apart as 1559 and 1560.
         r.value1 = 1559;
         r.value2 = 1560;
       });
     }},
    {"a_proc58_o", [] {
       ExpectSameWire(xdr_a_proc58_o, xdr_ts_a_proc58_o, [](auto& r) {
         r.flag = TRUE;
         r.size = 1562;
         // The bytes are 51, 52 and 53, and size before them is again a separate number, 1562.
         r.data = Bytes(563, 3);
       });
     }},
    {"a_proc39_o", [] {
       ExpectSameWire(xdr_a_proc39_o, xdr_ts_a_proc39_o, [](auto& r) {
         r.value1 = 1564;
         r.value2 = 1565;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The low eight bits of 566 + i run from 54 to 154, so this line has no zero byte
           // either.
           for (int i = 0; i < 101; ++i) node->line[i] = static_cast<char>(566 + i);
         }
       });
     }},
    {"a_proc1009_i_0", [] {
       ExpectSameWire(xdr_a_proc1009_i, xdr_ts_a_proc1009_i, [](auto& r) {
         Version(r) = 0;
         // Shorts and 32-bit values alternate, so the numbers do too: 567, 1568, 569, 1570.
         U(r).v0.short1 = 567;
         U(r).v0.value1 = 1568;
         U(r).v0.short2 = 569;
         U(r).v0.value2 = 1570;
         Set(U(r).v0.user, "t571");
       });
     }},
    {"a_proc1009_entry_0", [] {
       ExpectSameWire(xdr_a_proc1009_entry, xdr_ts_a_proc1009_entry, [](auto& r) {
         Version(r) = 0;
         // The job takes 572 to 591, and the host goes on as t592.
         FillSendJob(U(r).v0.job, Numbers{572});
         Set(U(r).v0.host, "t592");
         // Four texts in a row, t593 to t596, with nothing but the values to show their order.
         Set(U(r).v0.text1, "t593");
         Set(U(r).v0.text2, "t594");
         Set(U(r).v0.text3, "t595");
         Set(U(r).v0.text4, "t596");
       });
     }},
    {"a_proc1009_entry_1", [] {
       ExpectSameWire(xdr_a_proc1009_entry, xdr_ts_a_proc1009_entry, [](auto& r) {
         Version(r) = 1;
         // This arm is a text itself, not a record with members, so U(r).v1 is set directly.
         Set(U(r).v1, "t597");
       });
     }},
    {"a_proc1009_o", [] {
       ExpectSameWire(xdr_a_proc1009_o, xdr_ts_a_proc1009_o, [](auto& r) {
         // The list is numbered before the two fields below it: the nodes hold t598, the count is
         // 599 as a 32-bit value and the status 600.
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The nodes use the short text arm; the arm with a whole job has its own case above.
           Version(node->entry) = 1;
           Set(U(node->entry).v1, "t598");
         }
         r.count = 1599;
         r.status = 600;
       });
     }},
    {"o_tebu", [] {
       ExpectSameWire(xdr_o_tebu, xdr_ts_o_tebu, [](auto& r) {
         // A telebook on its own, numbers 601 to 619. The permission bytes are built on 606.
         FillTelebook(r, Numbers{601});
       });
     }},
    {"o_tebul", [] {
       ExpectSameWire(xdr_o_tebul, xdr_ts_o_tebul, [](auto& r) {
         // Numbers 620 to 626, with the flag on 625 and so TRUE.
         FillTelebookEntry(r, Numbers{620});
       });
     }},
    {"o_tgroup", [] {
       ExpectSameWire(xdr_o_tgroup, xdr_ts_o_tgroup, [](auto& r) {
         // Numbers 627 to 632, the last for the permission bytes.
         FillTelebookGroup(r, Numbers{627});
       });
     }},
    {"a_tgroup_member", [] {
       ExpectSameWire(xdr_a_tgroup_member, xdr_ts_a_tgroup_member, [](auto& r) {
         // Three texts that name the group, the telebook and the entry, each with its own number.
         Set(r.group, "t633");
         Set(r.tebu, "t634");
         Set(r.entry, "t635");
       });
     }},
    {"o_tgroupl", [] {
       ExpectSameWire(xdr_o_tgroupl, xdr_ts_o_tgroupl, [](auto& r) {
         Set(r.host, "t636");
         Set(r.user, "t637");
         // The three naming texts are kept in a nested member here, while host and user stand in
         // the record itself.
         Set(r.member.group, "t638");
         Set(r.member.tebu, "t639");
         Set(r.member.entry, "t640");
       });
     }},
    {"o_get_tebu_ll_o", [] {
       ExpectSameWire(xdr_o_get_tebu_ll_o, xdr_ts_o_get_tebu_ll_o, [](auto& r) {
         r.count = 1641;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // Each node holds a whole telebook, 642 to 660 in both, and 661 is left for the next
           // count.
           FillTelebook(node->tebu, Numbers{642});
         }
       });
     }},
    {"a_get_tebu_llb_o", [] {
       // Held against rpcgen's o_get_tebu_ll_o routine, so both list replies must have one wire
       // form, nodes included.
       ExpectSameWire(xdr_a_get_tebu_llb_o, xdr_ts_o_get_tebu_ll_o, [](auto& r) {
         r.count = 1661;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           FillTelebook(node->tebu, Numbers{662});
         }
       });
     }},
    {"o_get_tebul_ll_o", [] {
       ExpectSameWire(xdr_o_get_tebul_ll_o, xdr_ts_o_get_tebul_ll_o, [](auto& r) {
         r.count = 1681;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // Both nodes take 682 to 688; the flag falls on 687 and is TRUE.
           FillTelebookEntry(node->entry, Numbers{682});
         }
       });
     }},
    {"o_get_tgroup_ll_o", [] {
       ExpectSameWire(xdr_o_get_tgroup_ll_o, xdr_ts_o_get_tgroup_ll_o, [](auto& r) {
         r.count = 1689;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The group's six numbers run from 690 to 695, and the next count takes 696.
           FillTelebookGroup(node->group, Numbers{690});
         }
       });
     }},
    {"a_get_tgroup_llb_o", [] {
       // Checked with rpcgen's o_get_tgroup_ll_o routine: our two list types for groups must not
       // drift apart.
       ExpectSameWire(xdr_a_get_tgroup_llb_o, xdr_ts_o_get_tgroup_ll_o, [](auto& r) {
         r.count = 1696;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           FillTelebookGroup(node->group, Numbers{697});
         }
       });
     }},
    {"o_get_tgroupl_ll_o", [] {
       ExpectSameWire(xdr_o_get_tgroupl_ll_o, xdr_ts_o_get_tgroupl_ll_o, [](auto& r) {
         r.count = 1703;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The names are set through member, as in o_tgroupl, but the node has no host or user.
           Set(node->member.group, "t704");
           Set(node->member.tebu, "t705");
           Set(node->member.entry, "t706");
         }
       });
     }},
    {"a_get_tgroupl_llb_o", [] {
       // Shares rpcgen's o_get_tgroupl_ll_o routine with the case before.
       ExpectSameWire(xdr_a_get_tgroupl_llb_o, xdr_ts_o_get_tgroupl_ll_o, [](auto& r) {
         r.count = 1707;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->member.group, "t708");
           Set(node->member.tebu, "t709");
           Set(node->member.entry, "t710");
         }
       });
     }},
    {"a_get_tebu_i", [] {
       ExpectSameWire(xdr_a_get_tebu_i, xdr_ts_a_get_tebu_i, [](auto& r) {
         Set(r.host, "t711");
         Set(r.user, "t712");
         Set(r.tebu, "t713");
       });
     }},
    {"a_del_tebu_i", [] {
       // Checked with the a_get_tebu_i routine of rpcgen; the three texts must come in the same
       // order in both records.
       ExpectSameWire(xdr_a_del_tebu_i, xdr_ts_a_get_tebu_i, [](auto& r) {
         Set(r.host, "t714");
         Set(r.user, "t715");
         Set(r.tebu, "t716");
       });
     }},
    {"a_get_tebu_ll_i", [] {
       ExpectSameWire(xdr_a_get_tebu_ll_i, xdr_ts_a_get_tebu_ll_i, [](auto& r) {
         Set(r.host, "t717");
         Set(r.user, "t718");
       });
     }},
    {"a_get_tebu_llb_i", [] {
       ExpectSameWire(xdr_a_get_tebu_llb_i, xdr_ts_a_get_tebu_llb_i, [](auto& r) {
         Set(r.host, "t719");
         Set(r.user, "t720");
         // Where the listing starts, followed by a count. The text and the 32-bit number cannot be
         // mistaken for each other, but host, user and start are all texts.
         Set(r.start_tebu, "t721");
         r.count = 1722;
       });
     }},
    {"a_put_tebu_i", [] {
       ExpectSameWire(xdr_a_put_tebu_i, xdr_ts_a_put_tebu_i, [](auto& r) {
         Set(r.host, "t723");
         Set(r.user, "t724");
         // In this record tebu is the whole telebook, not its short name as in a_get_tebu_i. It
         // takes 725 to 743.
         FillTelebook(r.tebu, Numbers{725});
       });
     }},
    {"a_get_tebul_i", [] {
       ExpectSameWire(xdr_a_get_tebul_i, xdr_ts_a_get_tebul_i, [](auto& r) {
         Set(r.host, "t744");
         Set(r.user, "t745");
         Set(r.tebu, "t746");
         Set(r.entry, "t747");
         // Number 748 gives FALSE; the two group requests below send their execute flag as TRUE.
         r.execute = FALSE;
       });
     }},
    {"a_get_tebul_ll_i", [] {
       ExpectSameWire(xdr_a_get_tebul_ll_i, xdr_ts_a_get_tebul_ll_i, [](auto& r) {
         Set(r.host, "t749");
         Set(r.user, "t750");
         Set(r.tebu, "t751");
         // Set in the 32-bit form, 1752, although the net_type of a telebook entry is filled as a
         // short.
         r.net_type = 1752;
         Set(r.start_entry, "t753");
         r.count = 1754;
       });
     }},
    {"a_put_tebul_i", [] {
       ExpectSameWire(xdr_a_put_tebul_i, xdr_ts_a_put_tebul_i, [](auto& r) {
         Set(r.host, "t755");
         Set(r.user, "t756");
         // The entry takes 757 to 763. Its flag falls on 762, which makes this the telebook entry
         // case with FALSE.
         FillTelebookEntry(r.entry, Numbers{757});
       });
     }},
    {"a_del_tebul_i", [] {
       ExpectSameWire(xdr_a_del_tebul_i, xdr_ts_a_del_tebul_i, [](auto& r) {
         Set(r.host, "t764");
         Set(r.user, "t765");
         // Telebook and entry are two texts side by side, t766 and t767.
         Set(r.tebu, "t766");
         Set(r.entry, "t767");
       });
     }},
    {"a_get_tgroup_i", [] {
       ExpectSameWire(xdr_a_get_tgroup_i, xdr_ts_a_get_tgroup_i, [](auto& r) {
         Set(r.host, "t768");
         Set(r.user, "t769");
         Set(r.group, "t770");
       });
     }},
    {"a_del_tgroup_i", [] {
       // Uses rpcgen's a_get_tgroup_i routine, as deleting a telebook uses the one for getting it.
       ExpectSameWire(xdr_a_del_tgroup_i, xdr_ts_a_get_tgroup_i, [](auto& r) {
         Set(r.host, "t771");
         Set(r.user, "t772");
         Set(r.group, "t773");
       });
     }},
    {"a_get_tgroup_ll_i", [] {
       // Held against the telebook request a_get_tebu_ll_i, since both consist of host and user
       // only.
       ExpectSameWire(xdr_a_get_tgroup_ll_i, xdr_ts_a_get_tebu_ll_i, [](auto& r) {
         Set(r.host, "t774");
         Set(r.user, "t775");
       });
     }},
    {"a_get_tgroup_llb_i", [] {
       ExpectSameWire(xdr_a_get_tgroup_llb_i, xdr_ts_a_get_tgroup_llb_i, [](auto& r) {
         Set(r.host, "t776");
         Set(r.user, "t777");
         Set(r.start_group, "t778");
         r.count = 1779;
       });
     }},
    {"a_put_tgroup_i", [] {
       ExpectSameWire(xdr_a_put_tgroup_i, xdr_ts_a_put_tgroup_i, [](auto& r) {
         Set(r.host, "t780");
         Set(r.user, "t781");
         // A whole group, 782 to 787, where a_get_tgroup_i has only a text under the same name.
         // The permission bytes are 19, 20 and 21.
         FillTelebookGroup(r.group, Numbers{782});
       });
     }},
    {"a_get_tgroupl_ll_i", [] {
       ExpectSameWire(xdr_a_get_tgroupl_ll_i, xdr_ts_a_get_tgroupl_ll_i, [](auto& r) {
         Set(r.host, "t788");
         Set(r.user, "t789");
         Set(r.group, "t790");
         // TRUE for number 791.
         r.execute = TRUE;
       });
     }},
    {"a_get_tgroupl_llb_i", [] {
       ExpectSameWire(xdr_a_get_tgroupl_llb_i, xdr_ts_a_get_tgroupl_llb_i, [](auto& r) {
         Set(r.host, "t792");
         Set(r.user, "t793");
         Set(r.group, "t794");
         r.execute = TRUE;
         // The start of the listing is given by two texts, telebook and entry; t796 and t797 keep
         // them apart from each other and from the group's t794.
         Set(r.start_tebu, "t796");
         Set(r.start_entry, "t797");
         r.count = 1798;
       });
     }},
    {"a_del_tgroupl_i", [] {
       // Checked with rpcgen's o_tgroupl routine: the request has the form of a full member
       // record.
       ExpectSameWire(xdr_a_del_tgroupl_i, xdr_ts_o_tgroupl, [](auto& r) {
         Set(r.host, "t799");
         Set(r.user, "t800");
         Set(r.member.group, "t801");
         Set(r.member.tebu, "t802");
         Set(r.member.entry, "t803");
       });
     }},
    {"a_proc91_i", [] {
       ExpectSameWire(xdr_a_proc91_i, xdr_ts_a_proc91_i, [](auto& r) {
         Set(r.host, "t804");
         Set(r.user, "t805");
         Set(r.id, "t806");
         // The short after three texts keeps its plain number, 807.
         r.short1 = 807;
       });
     }},
    {"a_query_extern_tebu_i", [] {
       ExpectSameWire(xdr_a_query_extern_tebu_i, xdr_ts_a_query_extern_tebu_i, [](auto& r) {
         Set(r.host, "t808");
         Set(r.user, "t809");
         Set(r.id, "t810");
         // The ten elements are written out one by one, t811 to t820, so an element out of place
         // or a routine that stops early shows.
         Set(r.query[0], "t811");
         Set(r.query[1], "t812");
         Set(r.query[2], "t813");
         Set(r.query[3], "t814");
         Set(r.query[4], "t815");
         Set(r.query[5], "t816");
         Set(r.query[6], "t817");
         Set(r.query[7], "t818");
         Set(r.query[8], "t819");
         Set(r.query[9], "t820");
       });
     }},
    {"a_fetch_result_o", [] {
       ExpectSameWire(xdr_a_fetch_result_o, xdr_ts_a_fetch_result_o, [](auto& r) {
         r.value = 1821;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The low eight bits of 822 + i run from 54 to 154, the same bytes as in a_proc39_o,
           // and none is zero.
           for (int i = 0; i < 101; ++i) node->line[i] = static_cast<char>(822 + i);
         }
       });
     }},
    {"a_proc111_i", [] {
       ExpectSameWire(xdr_a_proc111_i, xdr_ts_a_proc111_i, [](auto& r) {
         Set(r.number, "t823");
         Set(r.id, "t824");
         r.flag = TRUE;
       });
     }},
    {"a_proc111_o", [] {
       ExpectSameWire(xdr_a_proc111_o, xdr_ts_a_proc111_o, [](auto& r) {
         // The entry takes 826 to 832, and the status follows with 833.
         FillTelebookEntry(r.entry, Numbers{826});
         r.status = 833;
       });
     }},
    {"a_event_0", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 0;
         // Arm 0 has a value too, and it gets a number like the others, so the case shows whether
         // the arm is sent at all.
         U(r).null_value = 834;
       });
     }},
    {"a_event_1", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 1;
         // The arms of an event are named by content, not by version: 1 is topf, 2 is doc, 3 is
         // colour and 4 is logout. The number given to Version has to be matched by hand.
         U(r).topf.pot = 835;
         U(r).topf.value = 1836;
         U(r).topf.short1 = 837;
       });
     }},
    {"a_event_2", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 2;
         U(r).doc.pot = 838;
         // The faxid is 32-bit and becomes 1839, next to the pot's 838.
         U(r).doc.faxid = 1839;
       });
     }},
    {"a_event_3", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 3;
         // This arm is a single number with no record around it.
         U(r).colour = 840;
       });
     }},
    {"a_event_4", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 4;
         // Three shorts in a row, 841 to 843, which differ in value alone.
         U(r).logout.short1 = 841;
         U(r).logout.short2 = 842;
         U(r).logout.short3 = 843;
       });
     }},
    {"a_event_filter_0", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         Version(r) = 0;
         U(r).null_value = 844;
       });
     }},
    {"a_event_filter_1", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         Version(r) = 1;
         // The filter's arm 1 is a bare pot, where arm 1 of the event is a record of three fields.
         U(r).pot = 845;
       });
     }},
    {"a_event_filter_2", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         Version(r) = 2;
         // Arm 2 has the same two fields as arm 2 of the event, under the same names.
         U(r).doc.pot = 846;
         U(r).doc.faxid = 1847;
       });
     }},
    {"a_event_filter_3", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         Version(r) = 3;
         U(r).colour = 848;
       });
     }},
    {"a_event_filter_4", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         Version(r) = 4;
         // Arm 4 of the filter is a user's text, while arm 4 of the event holds three shorts.
         Set(U(r).user, "t849");
       });
     }},
    {"a_subscribe_i", [] {
       ExpectSameWire(xdr_a_subscribe_i, xdr_ts_a_subscribe_i, [](auto& r) {
         r.login = 1850;
         // Just number 851 in the 32-bit form, not an address with a meaning. The login before it
         // is 1850.
         r.ip = 1851;
         r.port = 852;
         r.short1 = 853;
         // The filter inside the request is versioned by itself. One arm is enough here, since the
         // filter's own cases cover all five.
         Version(r.filter) = 4;
         Set(U(r.filter).user, "t854");
       });
     }},
    {"a_unsubscribe_i", [] {
       ExpectSameWire(xdr_a_unsubscribe_i, xdr_ts_a_unsubscribe_i, [](auto& r) {
         r.login = 1855;
         r.ip = 1856;
         r.port = 857;
         // FALSE for number 858, which is why the user below is t859.
         r.flag = FALSE;
         Version(r.filter) = 4;
         Set(U(r.filter).user, "t859");
       });
     }},
    {"a_get_muser_line_o", [] {
       ExpectSameWire(xdr_a_get_muser_line_o, xdr_ts_a_get_muser_line_o, [](auto& r) {
         Set(r.mail, "t860");
         Set(r.extension, "t861");
         // The 32-bit value after two texts, number 862.
         r.value = 1862;
       });
     }},
    {"a_del_muser_i", [] {
       ExpectSameWire(xdr_a_del_muser_i, xdr_ts_a_del_muser_i, [](auto& r) {
         // With a single field there is no order to confuse; the case checks its form and length.
         Set(r.mail, "t863");
       });
     }},
    {"a_proc99_i", [] {
       ExpectSameWire(xdr_a_proc99_i, xdr_ts_a_proc99_i, [](auto& r) {
         Set(r.mail, "t864");
         // Number 865 in the 32-bit form.
         r.count = 1865;
       });
     }},
    {"a_proc100_i", [] {
       ExpectSameWire(xdr_a_proc100_i, xdr_ts_a_proc100_i, [](auto& r) {
         Set(r.user, "t866");
         // Built like a_proc99_i but with a user in place of the mail.
         r.count = 1867;
       });
     }},
    {"a_proc99_o", [] {
       ExpectSameWire(xdr_a_proc99_o, xdr_ts_a_proc99_o, [](auto& r) {
         r.count = 1868;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // In this list line is a record with three members, not the array of 101 bytes that
           // other lists have under that name.
           Set(node->line.mail, "t869");
           Set(node->line.extension, "t870");
           node->line.value = 1871;
         }
       });
     }},
    {"a_put_gwuser_i_0", [] {
       ExpectSameWire(xdr_a_put_gwuser_i, xdr_ts_a_put_gwuser_i, [](auto& r) {
         // Arms 0 and 1 have the same member names, so the version is what the two cases differ in
         // besides their numbers.
         Version(r) = 0;
         Set(U(r).v0.type, "t872");
         Set(U(r).v0.mail, "t873");
         Set(U(r).v0.extension, "t874");
         U(r).v0.number = 1875;
       });
     }},
    {"a_put_gwuser_i_1", [] {
       ExpectSameWire(xdr_a_put_gwuser_i, xdr_ts_a_put_gwuser_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.type, "t876");
         Set(U(r).v1.mail, "t877");
         Set(U(r).v1.extension, "t878");
         // The arm's only 32-bit value, number 879; the three texts before it are t876 to t878.
         U(r).v1.number = 1879;
       });
     }},
    {"a_del_gwuser_i_0", [] {
       ExpectSameWire(xdr_a_del_gwuser_i, xdr_ts_a_del_gwuser_i, [](auto& r) {
         Version(r) = 0;
         // Type and mail are both texts, t880 and t881.
         Set(U(r).v0.type, "t880");
         Set(U(r).v0.mail, "t881");
       });
     }},
    {"a_get_gwuser_i_0", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.type, "t882");
         // Arms 0 and 3 look a user up by mail, arms 1 and 2 by extension.
         Set(U(r).v0.mail, "t883");
         U(r).v0.flag = FALSE;
       });
     }},
    {"a_get_gwuser_i_1", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.type, "t885");
         Set(U(r).v1.extension, "t886");
         // Number 887 gives TRUE; in the other three arms the flag falls on an even number and is
         // FALSE.
         U(r).v1.flag = TRUE;
       });
     }},
    {"a_get_gwuser_i_2", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 2;
         Set(U(r).v2.type, "t888");
         Set(U(r).v2.extension, "t889");
         U(r).v2.flag = FALSE;
         // Arms 2 and 3 carry this number in addition to the flag.
         U(r).v2.number = 1891;
       });
     }},
    {"a_get_gwuser_i_3", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 3;
         Set(U(r).v3.type, "t892");
         // Mail again, as in arm 0, so a routine that treated arm 3 like arm 2 would find a member
         // of another name here.
         Set(U(r).v3.mail, "t893");
         U(r).v3.flag = FALSE;
         U(r).v3.number = 1895;
       });
     }},
    {"a_get_gwuser_o", [] {
       ExpectSameWire(xdr_a_get_gwuser_o, xdr_ts_a_get_gwuser_o, [](auto& r) {
         Version(r.user) = 1;
         Set(U(r.user).v1.type, "t896");
         Set(U(r.user).v1.mail, "t897");
         Set(U(r.user).v1.extension, "t898");
         U(r.user).v1.number = 1899;
         // The status belongs to the reply and not to the versioned user, so it is set on r. It
         // takes 900, after 1899 inside the user.
         r.status = 900;
       });
     }},
    {"a_get_gwuser_ll_i_0", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.type, "t901");
         // As with the single lookup, arms 0 and 3 start from a mail and arms 1 and 2 from an
         // extension.
         Set(U(r).v0.start_mail, "t902");
         U(r).v0.count = 1903;
         U(r).v0.flag = FALSE;
       });
     }},
    {"a_get_gwuser_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.type, "t905");
         Set(U(r).v1.start_extension, "t906");
         U(r).v1.count = 1907;
         // Arms 0 and 1 end with a flag, here number 908 and so FALSE.
         U(r).v1.flag = FALSE;
       });
     }},
    {"a_get_gwuser_ll_i_2", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 2;
         Set(U(r).v2.type, "t909");
         Set(U(r).v2.start_extension, "t910");
         // Arms 2 and 3 end with a number instead of the flag, so two 32-bit values meet: 1911 and
         // 1912 tell count from number.
         U(r).v2.count = 1911;
         U(r).v2.number = 1912;
       });
     }},
    {"a_get_gwuser_ll_i_3", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 3;
         Set(U(r).v3.type, "t913");
         Set(U(r).v3.start_mail, "t914");
         // The same pair as in arm 2, kept apart as 1915 and 1916.
         U(r).v3.count = 1915;
         U(r).v3.number = 1916;
       });
     }},
    {"a_get_gwuser_ll_o", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_o, xdr_ts_a_get_gwuser_ll_o, [](auto& r) {
         r.count = 1917;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // Chosen anew for each node; the users in the list are versioned one by one.
           Version(node->user) = 1;
           Set(U(node->user).v1.type, "t918");
           Set(U(node->user).v1.mail, "t919");
           Set(U(node->user).v1.extension, "t920");
           U(node->user).v1.number = 1921;
         }
         // Set once after the loop, with the number that follows the node's last one, 921.
         r.status = 922;
       });
     }},
    {"a_boardl", [] {
       ExpectSameWire(xdr_a_boardl, xdr_ts_a_boardl, [](auto& r) {
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->user, "t923");
           Set(node->text, "t924");
           node->value = 1925;
         }
         // The count is numbered after the nodes here, 926, while most list replies in this table
         // number it first. As elsewhere it does not state the length of the list.
         r.count = 1926;
       });
     }},
    {"a_get_boardl_o", [] {
       // Held against rpcgen's a_boardl routine, so the reply must look like the plain record on
       // the wire.
       ExpectSameWire(xdr_a_get_boardl_o, xdr_ts_a_boardl, [](auto& r) {
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->user, "t927");
           Set(node->text, "t928");
           node->value = 1929;
         }
         r.count = 1930;
       });
     }},
    {"a_get_boardl_i", [] {
       ExpectSameWire(xdr_a_get_boardl_i, xdr_ts_a_get_boardl_i, [](auto& r) {
         // The colour is a plain number, 931, and the value after it a 32-bit one, 1932.
         r.colour = 931;
         r.value = 1932;
         Set(r.text, "t933");
       });
     }},
    {"a_put_board_i", [] {
       ExpectSameWire(xdr_a_put_board_i, xdr_ts_a_put_board_i, [](auto& r) {
         r.colour = 934;
         // User and text are neighbours of one kind, t935 and t936.
         Set(r.user, "t935");
         Set(r.text, "t936");
       });
     }},
    {"a_get_reply_addr_i_0", [] {
       ExpectSameWire(xdr_a_get_reply_addr_i, xdr_ts_a_get_reply_addr_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 937;
         // Three texts in a row after the short: t938 to t940.
         Set(U(r).v0.text, "t938");
         Set(U(r).v0.id, "t939");
         Set(U(r).v0.host, "t940");
       });
     }},
    {"a_reply_addr_0", [] {
       ExpectSameWire(xdr_a_reply_addr, xdr_ts_a_reply_addr, [](auto& r) {
         Version(r) = 0;
         // The four fields that a_get_reply_addr_i has in its arm come here as a nested key, under
         // the same names.
         U(r).v0.key.short1 = 941;
         Set(U(r).v0.key.text, "t942");
         Set(U(r).v0.key.id, "t943");
         Set(U(r).v0.key.host, "t944");
         // A text outside the key with the same name as one inside it. t945 against t942 shows
         // which of the two was sent in which place.
         Set(U(r).v0.text, "t945");
         U(r).v0.flag = FALSE;
         U(r).v0.short2 = 947;
         // Two 32-bit values at the end of the arm, 1948 and 1949.
         U(r).v0.value1 = 1948;
         U(r).v0.value2 = 1949;
       });
     }},
    {"a_get_reply_addr_o", [] {
       ExpectSameWire(xdr_a_get_reply_addr_o, xdr_ts_a_get_reply_addr_o, [](auto& r) {
         Version(r.entry) = 0;
         U(r.entry).v0.key.short1 = 950;
         Set(U(r.entry).v0.key.text, "t951");
         Set(U(r.entry).v0.key.id, "t952");
         Set(U(r.entry).v0.key.host, "t953");
         Set(U(r.entry).v0.text, "t954");
         // TRUE for number 955, where the a_reply_addr case has FALSE for 946.
         U(r.entry).v0.flag = TRUE;
         U(r.entry).v0.short2 = 956;
         U(r.entry).v0.value1 = 1957;
         U(r.entry).v0.value2 = 1958;
         // The reply's own status, 959, comes after the last value of the entry, 1958.
         r.status = 959;
       });
     }},
    {"o_alpha", [] {
       ExpectSameWire(xdr_o_alpha, xdr_ts_o_alpha, [](auto& r) {
         Set(r.host, "t960");
         // A text in this record, although the send job and the telebook entry have a number under
         // this name.
         Set(r.net_type, "t961");
         Set(r.comment, "t962");
       });
     }},
    {"o_alpha_ll_o", [] {
       ExpectSameWire(xdr_o_alpha_ll_o, xdr_ts_o_alpha_ll_o, [](auto& r) {
         r.count = 1963;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The node wraps the server in a member, so its three texts are reached through server.
           Set(node->server.host, "t964");
           Set(node->server.net_type, "t965");
           Set(node->server.comment, "t966");
         }
       });
     }},
    {"o_theta", [] {
       ExpectSameWire(xdr_o_theta, xdr_ts_o_theta, [](auto& r) {
         Set(r.host, "t967");
       });
     }},
    {"o_theta_ll_o", [] {
       ExpectSameWire(xdr_o_theta_ll_o, xdr_ts_o_theta_ll_o, [](auto& r) {
         r.count = 1968;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // A node with a single text: what the case mainly shows is how the list itself is sent.
           Set(node->server.host, "t969");
         }
       });
     }},
    {"o_printer", [] {
       ExpectSameWire(xdr_o_printer, xdr_ts_o_printer, [](auto& r) {
         Set(r.name, "t970");
         Set(r.comment, "t971");
         r.type = 972;
         Set(r.host, "t973");
         Set(r.filter, "t974");
         // Two numbers side by side, 975 and 976; type, set further up, is 972.
         r.paper_size = 975;
         r.split_page = 976;
       });
     }},
    {"a_get_printer_ll_o", [] {
       ExpectSameWire(xdr_a_get_printer_ll_o, xdr_ts_a_get_printer_ll_o, [](auto& r) {
         r.count = 1977;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The printer's seven fields are written out again by hand, so a field added to
           // o_printer has to be added in the three printer cases.
           Set(node->printer.name, "t978");
           Set(node->printer.comment, "t979");
           node->printer.type = 980;
           Set(node->printer.host, "t981");
           Set(node->printer.filter, "t982");
           node->printer.paper_size = 983;
           node->printer.split_page = 984;
         }
       });
     }},
    {"a_get_printer_llb_o", [] {
       // Checked with rpcgen's a_get_printer_ll_o routine, node for node.
       ExpectSameWire(xdr_a_get_printer_llb_o, xdr_ts_a_get_printer_ll_o, [](auto& r) {
         r.count = 1985;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->printer.name, "t986");
           Set(node->printer.comment, "t987");
           node->printer.type = 988;
           Set(node->printer.host, "t989");
           Set(node->printer.filter, "t990");
           node->printer.paper_size = 991;
           node->printer.split_page = 992;
         }
       });
     }},
    {"a_get_printer_llb_i", [] {
       ExpectSameWire(xdr_a_get_printer_llb_i, xdr_ts_a_get_printer_llb_i, [](auto& r) {
         Set(r.start_name, "t993");
         // Number 994 in the 32-bit form.
         r.count = 1994;
       });
     }},
    {"o_group", [] {
       ExpectSameWire(xdr_o_group, xdr_ts_o_group, [](auto& r) {
         Set(r.name, "t995");
         Set(r.comment, "t996");
       });
     }},
    {"a_get_groups_o", [] {
       ExpectSameWire(xdr_a_get_groups_o, xdr_ts_a_get_groups_o, [](auto& r) {
         r.count = 1997;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // Name and comment of the group, t998 and t999, the last texts below one thousand.
           Set(node->group.name, "t998");
           Set(node->group.comment, "t999");
         }
       });
     }},
    {"o_groupl", [] {
       ExpectSameWire(xdr_o_groupl, xdr_ts_o_groupl, [](auto& r) {
         // The running number passes one thousand here. Texts simply grow longer: t1000 has five
         // characters, so XDR pads it to eight bytes.
         Set(r.group, "t1000");
         Set(r.host, "t1001");
         Set(r.user, "t1002");
       });
     }},
    {"o_get_groupl_ll_o", [] {
       ExpectSameWire(xdr_o_get_groupl_ll_o, xdr_ts_o_get_groupl_ll_o, [](auto& r) {
         // Number 1003 as a 32-bit value, so from here on these fields lie above 2000.
         r.count = 2003;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->member.group, "t1004");
           Set(node->member.host, "t1005");
           Set(node->member.user, "t1006");
         }
       });
     }},
    {"a_group_user", [] {
       ExpectSameWire(xdr_a_group_user, xdr_ts_a_group_user, [](auto& r) {
         Set(r.host, "t1007");
         Set(r.user, "t1008");
         Set(r.comment, "t1009");
       });
     }},
    {"a_get_group_o", [] {
       ExpectSameWire(xdr_a_get_group_o, xdr_ts_a_get_group_o, [](auto& r) {
         r.count = 2010;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // Host and user are set through the node's user member, which is a record, and its own
           // user is a text inside it.
           Set(node->user.host, "t1011");
           Set(node->user.user, "t1012");
           Set(node->user.comment, "t1013");
         }
       });
     }},
    {"o_config", [] {
       ExpectSameWire(xdr_o_config, xdr_ts_o_config, [](auto& r) {
         Set(r.name, "t1014");
         Set(r.value, "t1015");
         // FALSE for number 1016.
         r.flag = FALSE;
       });
     }},
    {"o_config_ll_o", [] {
       ExpectSameWire(xdr_o_config_ll_o, xdr_ts_o_config_ll_o, [](auto& r) {
         // A shorter field with its plain number. Past one thousand such a value looks like an
         // earlier 32-bit one; as a 32-bit field it would be 2017.
         r.status = 1017;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->value.name, "t1018");
           Set(node->value.value, "t1019");
           node->value.flag = FALSE;
         }
         // A second status after the list. 1021 against 1017 shows whether the two have changed
         // places around the nodes.
         r.status2 = 1021;
       });
     }},
    {"o_config_ll_i_0", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.name, "t1022");
         U(r).v0.short1 = 1023;
         // Arm 0 has two shorts, 1023 and 1024, while arm 1 below has only the first.
         U(r).v0.short2 = 1024;
         U(r).v0.flag = TRUE;
       });
     }},
    {"o_config_ll_i_1", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.name, "t1026");
         U(r).v1.short1 = 1027;
         // FALSE for number 1028; arm 0 sends TRUE for 1025.
         U(r).v1.flag = FALSE;
       });
     }},
    {"a_proc29_o", [] {
       ExpectSameWire(xdr_a_proc29_o, xdr_ts_a_proc29_o, [](auto& r) {
         Set(r.id, "t1029");
         // Three texts after the id, t1030 to t1032, told apart by value alone.
         Set(r.text1, "t1030");
         Set(r.text2, "t1031");
         Set(r.text3, "t1032");
         r.flag = TRUE;
         r.short1 = 1034;
       });
     }},
    {"a_proc26_o", [] {
       ExpectSameWire(xdr_a_proc26_o, xdr_ts_a_proc26_o, [](auto& r) {
         r.count = 2035;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->rec.id, "t1036");
           Set(node->rec.text1, "t1037");
           Set(node->rec.text2, "t1038");
           Set(node->rec.text3, "t1039");
           // FALSE for number 1040, while the a_proc29_o case sends TRUE for 1033.
           node->rec.flag = FALSE;
           node->rec.short1 = 1041;
         }
       });
     }},
    {"a_proc109_i", [] {
       ExpectSameWire(xdr_a_proc109_i, xdr_ts_a_proc109_i, [](auto& r) {
         Set(r.id, "t1042");
         Set(r.text, "t1043");
       });
     }},
    {"a_proc109_o", [] {
       ExpectSameWire(xdr_a_proc109_o, xdr_ts_a_proc109_o, [](auto& r) {
         Set(r.host, "t1044");
         // Two ids in a row after the host: t1045 and t1046.
         Set(r.id1, "t1045");
         Set(r.id2, "t1046");
       });
     }},
    {"a_proc117_i_0", [] {
       ExpectSameWire(xdr_a_proc117_i, xdr_ts_a_proc117_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.id, "t1047");
         Set(U(r).v0.text, "t1048");
       });
     }},
    {"a_proc117_i_1", [] {
       ExpectSameWire(xdr_a_proc117_i, xdr_ts_a_proc117_i, [](auto& r) {
         Version(r) = 1;
         // Arm 1 has two plain texts where arm 0 has an id and a text.
         Set(U(r).v1.text1, "t1049");
         Set(U(r).v1.text2, "t1050");
       });
     }},
    {"a_proc117_o_0", [] {
       ExpectSameWire(xdr_a_proc117_o, xdr_ts_a_proc117_o, [](auto& r) {
         Version(r) = 0;
         // Hosts and ids are nested in order: host1 is t1051, the ids t1052 and t1053, and host2
         // t1054. A routine that sent both hosts first would show.
         Set(U(r).v0.host1, "t1051");
         Set(U(r).v0.id1, "t1052");
         Set(U(r).v0.id2, "t1053");
         Set(U(r).v0.host2, "t1054");
         U(r).v0.value = 2055;
         U(r).v0.short1 = 1056;
       });
     }},
    {"a_proc126_i_0", [] {
       ExpectSameWire(xdr_a_proc126_i, xdr_ts_a_proc126_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 1057;
         Set(U(r).v0.text, "t1058");
         Set(U(r).v0.id, "t1059");
         Set(U(r).v0.host, "t1060");
         // Besides text the arm has text1 and text2. The three are t1058, t1061 and t1062, so the
         // unnumbered one cannot stand in for another.
         Set(U(r).v0.text1, "t1061");
         Set(U(r).v0.text2, "t1062");
         U(r).v0.flag = TRUE;
       });
     }},
    {"a_proc127_i_0", [] {
       ExpectSameWire(xdr_a_proc127_i, xdr_ts_a_proc127_i, [](auto& r) {
         Version(r) = 0;
         // The same four fields that open the a_proc126_i arm, with numbers of their own.
         U(r).v0.short1 = 1064;
         Set(U(r).v0.text, "t1065");
         Set(U(r).v0.id, "t1066");
         Set(U(r).v0.host, "t1067");
       });
     }},
    {"a_proc128_i_0", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 1068;
         Set(U(r).v0.text, "t1069");
         Set(U(r).v0.id, "t1070");
         Set(U(r).v0.host, "t1071");
         // The first four fields are those of a_proc127_i; this 32-bit value, number 1072, is what
         // the arm adds.
         U(r).v0.value = 2072;
       });
     }},
    {"a_proc128_i_1", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 1;
         U(r).v1.short1 = 1073;
         // Two 32-bit values with a text between them, 2074 and 2076.
         U(r).v1.value1 = 2074;
         Set(U(r).v1.text, "t1075");
         U(r).v1.value2 = 2076;
       });
     }},
    {"a_proc128_i_2", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 2;
         U(r).v2.short1 = 1077;
         // Arm 2 has a flag where arm 1 has its first 32-bit value. Number 1078 makes it FALSE.
         U(r).v2.flag = FALSE;
         Set(U(r).v2.text, "t1079");
         U(r).v2.value = 2080;
       });
     }},
    {"a_proc128_entry_0", [] {
       ExpectSameWire(xdr_a_proc128_entry, xdr_ts_a_proc128_entry, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 1081;
         Set(U(r).v0.text, "t1082");
         Set(U(r).v0.id, "t1083");
         Set(U(r).v0.host, "t1084");
         Set(U(r).v0.text1, "t1085");
         U(r).v0.flag = FALSE;
         // The second short of the arm, 1087 against 1081 at the start.
         U(r).v0.short2 = 1087;
         U(r).v0.value1 = 2088;
         U(r).v0.value2 = 2089;
       });
     }},
    {"a_proc128_o", [] {
       ExpectSameWire(xdr_a_proc128_o, xdr_ts_a_proc128_o, [](auto& r) {
         r.count = 2090;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->entry) = 0;
           // The entry is written out as in the a_proc128_entry case, under the same names, with
           // 1091 to 1099.
           U(node->entry).v0.short1 = 1091;
           Set(U(node->entry).v0.text, "t1092");
           Set(U(node->entry).v0.id, "t1093");
           Set(U(node->entry).v0.host, "t1094");
           Set(U(node->entry).v0.text1, "t1095");
           U(node->entry).v0.flag = FALSE;
           U(node->entry).v0.short2 = 1097;
           U(node->entry).v0.value1 = 2098;
           U(node->entry).v0.value2 = 2099;
         }
         // Follows the node's last number, 1099, and is set once for the reply.
         r.status = 1100;
       });
     }},
    {"a_proc71_i", [] {
       ExpectSameWire(xdr_a_proc71_i, xdr_ts_a_proc71_i, [](auto& r) {
         Set(r.user, "t1101");
         Set(r.text, "t1102");
         // Two neighbouring 32-bit values, 2103 and 2104.
         r.value1 = 2103;
         r.value2 = 2104;
       });
     }},
    {"a_proc73_i", [] {
       ExpectSameWire(xdr_a_proc73_i, xdr_ts_a_proc73_i, [](auto& r) {
         Set(r.text, "t1105");
         // Number 1106 gives the bytes 82, 83 and 84, since 1106 less 1024 is 82.
         r.data = Bytes(1106, 3);
       });
     }},
    {"a_proc1000_i", [] {
       ExpectSameWire(xdr_a_proc1000_i, xdr_ts_a_proc1000_i, [](auto& r) {
         // The record is a list with no count beside it, so the end of the list can only be told
         // from the links.
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->text, "t1107");
         }
       });
     }},
    {"a_proc1004_i", [] {
       ExpectSameWire(xdr_a_proc1004_i, xdr_ts_a_proc1004_i, [](auto& r) {
         // Three 32-bit values and then four shorts: 2108 to 2110 and 1111 to 1114. The order
         // within each group is checked by value only.
         r.value1 = 2108;
         r.value2 = 2109;
         r.value3 = 2110;
         r.short1 = 1111;
         r.short2 = 1112;
         r.short3 = 1113;
         r.short4 = 1114;
         Set(r.text, "t1115");
       });
     }},
    {"a_proc1010_i_1", [] {
       ExpectSameWire(xdr_a_proc1010_i, xdr_ts_a_proc1010_i, [](auto& r) {
         Version(r) = 1;
         // The fields of a_proc1004_i come back here as a nested base, under the same names, and
         // the arm adds four of its own.
         U(r).v1.base.value1 = 2116;
         U(r).v1.base.value2 = 2117;
         U(r).v1.base.value3 = 2118;
         U(r).v1.base.short1 = 1119;
         U(r).v1.base.short2 = 1120;
         U(r).v1.base.short3 = 1121;
         U(r).v1.base.short4 = 1122;
         Set(U(r).v1.base.text, "t1123");
         Set(U(r).v1.id, "t1124");
         U(r).v1.value = 2125;
         // The arm's own text, t1126, beside the one inside base, t1123.
         Set(U(r).v1.text, "t1126");
         U(r).v1.flag = TRUE;
       });
     }},
    {"a_proc1011_i_0", [] {
       ExpectSameWire(xdr_a_proc1011_i, xdr_ts_a_proc1011_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 1128;
         // Number 1129 in the 32-bit form, next to the short 1128.
         U(r).v0.value = 2129;
       });
     }},
    {"o_faxg", [] {
       ExpectSameWire(xdr_o_faxg, xdr_ts_o_faxg, [](auto& r) {
         Set(r.type_name, "t1130");
         Set(r.comment, "t1131");
         // Two pairs follow each other: the line limits 1132 and 1133, then the capabilities 2134
         // and 2135. Within a pair nothing but the value tells the fields apart.
         r.min_lines = 1132;
         r.max_lines = 1133;
         r.device_caps = 2134;
         r.line_caps = 2135;
       });
     }},
    {"a_get_faxg_ll_o", [] {
       ExpectSameWire(xdr_a_get_faxg_ll_o, xdr_ts_a_get_faxg_ll_o, [](auto& r) {
         r.count = 2136;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->type.type_name, "t1137");
           Set(node->type.comment, "t1138");
           // The same two pairs inside the node, with 1139 to 1142 as their numbers.
           node->type.min_lines = 1139;
           node->type.max_lines = 1140;
           node->type.device_caps = 2141;
           node->type.line_caps = 2142;
         }
       });
     }},
    {"o_faxl", [] {
       ExpectSameWire(xdr_o_faxl, xdr_ts_o_faxl, [](auto& r) {
         // Numbers 1143 to 1160, so the next count takes 1161.
         FillOldDevice(r, Numbers{1143});
       });
     }},
    {"a_get_faxl_ll_o", [] {
       ExpectSameWire(xdr_a_get_faxl_ll_o, xdr_ts_a_get_faxl_ll_o, [](auto& r) {
         r.count = 2161;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // Both nodes take 1162 to 1179.
           FillOldDevice(node->device, Numbers{1162});
         }
       });
     }},
    {"a_get_frei_ll_o", [] {
       // Held against rpcgen's a_get_faxl_ll_o routine, so both lists must carry the same old
       // device record.
       ExpectSameWire(xdr_a_get_frei_ll_o, xdr_ts_a_get_faxl_ll_o, [](auto& r) {
         r.count = 2180;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           FillOldDevice(node->device, Numbers{1181});
         }
       });
     }},
    {"a_faxl_v0", [] {
       ExpectSameWire(xdr_a_faxl_v0, xdr_ts_a_faxl_v0, [](auto& r) {
         // Numbers 1199 to 1231, the device of the first version without a version in front.
         FillDeviceV0(r, Numbers{1199});
       });
     }},
    {"a_faxl_v1", [] {
       ExpectSameWire(xdr_a_faxl_v1, xdr_ts_a_faxl_v1, [](auto& r) {
         // Numbers 1232 to 1265; the last is csi_prefix, the field that the first version lacks.
         FillDeviceV1(r, Numbers{1232});
       });
     }},
    {"a_faxl_new_0", [] {
       ExpectSameWire(xdr_a_faxl_new, xdr_ts_a_faxl_new, [](auto& r) {
         Version(r) = 0;
         // The same filler as for the bare record, applied to the arm, so a difference that
         // appears only here lies in the version or the choice of arm.
         FillDeviceV0(U(r).v0, Numbers{1266});
       });
     }},
    {"a_faxl_new_1", [] {
       ExpectSameWire(xdr_a_faxl_new, xdr_ts_a_faxl_new, [](auto& r) {
         Version(r) = 1;
         // Thirty-four numbers, 1299 to 1332.
         FillDeviceV1(U(r).v1, Numbers{1299});
       });
     }},
    {"a_get_faxl_new_i_0", [] {
       ExpectSameWire(xdr_a_get_faxl_new_i, xdr_ts_a_get_faxl_new_i, [](auto& r) {
         Version(r) = 0;
         // Arm 0 is the text itself, with no member to name; arm 1 below is a record of a line_id
         // and a selection.
         Set(U(r).v0, "t1333");
       });
     }},
    {"a_get_faxl_new_i_1", [] {
       ExpectSameWire(xdr_a_get_faxl_new_i, xdr_ts_a_get_faxl_new_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.line_id, "t1334");
         // Number 1335 in the 32-bit form. Selections in the document requests are filled as
         // shorts.
         U(r).v1.selection = 2335;
       });
     }},
    {"a_get_faxl_new_o", [] {
       ExpectSameWire(xdr_a_get_faxl_new_o, xdr_ts_a_get_faxl_new_o, [](auto& r) {
         Version(r.device) = 1;
         // The device takes 1336 to 1369, which leaves 1370 for the status.
         FillDeviceV1(U(r.device).v1, Numbers{1336});
         r.status = 1370;
       });
     }},
    {"a_del_faxl_new_i_0", [] {
       ExpectSameWire(xdr_a_del_faxl_new_i, xdr_ts_a_del_faxl_new_i, [](auto& r) {
         Version(r) = 0;
         // Again a bare text as the arm.
         Set(U(r).v0, "t1371");
       });
     }},
    {"a_get_faxl_new_ll_i_0", [] {
       ExpectSameWire(xdr_a_get_faxl_new_ll_i, xdr_ts_a_get_faxl_new_ll_i, [](auto& r) {
         Version(r) = 0;
         // Here arm 0 is a bare 32-bit number, 1372 plus 1000.
         U(r).v0 = 2372;
       });
     }},
    {"a_get_faxl_new_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_faxl_new_ll_i, xdr_ts_a_get_faxl_new_ll_i, [](auto& r) {
         Version(r) = 1;
         // Arm 1 has two 32-bit values, 2373 and 2374, in place of the single one.
         U(r).v1.selection = 2373;
         U(r).v1.value = 2374;
       });
     }},
    {"a_get_faxl_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_faxl_new_ll_o, xdr_ts_a_get_faxl_new_ll_o, [](auto& r) {
         r.count = 2375;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->device) = 1;
           // Both nodes take 1376 to 1409, and the status after the loop takes 1410.
           FillDeviceV1(U(node->device).v1, Numbers{1376});
         }
         r.status = 1410;
       });
     }},
    {"o_route", [] {
       ExpectSameWire(xdr_o_route, xdr_ts_o_route, [](auto& r) {
         FillRoute(r, Numbers{1411});
       });
     }},
    {"o_get_route_ll_o", [] {
       ExpectSameWire(xdr_o_get_route_ll_o, xdr_ts_o_get_route_ll_o, [](auto& r) {
         r.count = 2418;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           // The seven texts are t1419 to t1425 in both nodes.
           FillRoute(node->route, Numbers{1419});
         }
       });
     }},
    {"a_route_new_0", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 0;
         // Both arms go through the same filler, so they must have the same nine members.
         FillVersionedRoute(U(r).v0, Numbers{1426});
       });
     }},
    {"a_route_new_1", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 1;
         // Numbers 1435 to 1443. Only the version and the numbers set this case apart from arm 0.
         FillVersionedRoute(U(r).v1, Numbers{1435});
       });
     }},
    {"a_get_route_new_i_0", [] {
       ExpectSameWire(xdr_a_get_route_new_i, xdr_ts_a_get_route_new_i, [](auto& r) {
         Version(r) = 0;
         // Arm 0 names the route by a bare text.
         Set(U(r).v0, "t1444");
       });
     }},
    {"a_get_route_new_i_1", [] {
       ExpectSameWire(xdr_a_get_route_new_i, xdr_ts_a_get_route_new_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.route_name, "t1445");
         // What arm 1 adds to the name: number 1446 in the 32-bit form.
         U(r).v1.number = 2446;
       });
     }},
    {"a_get_route_new_o", [] {
       ExpectSameWire(xdr_a_get_route_new_o, xdr_ts_a_get_route_new_o, [](auto& r) {
         Version(r.route) = 1;
         // The route takes 1447 to 1455, and the status follows with 1456.
         FillVersionedRoute(U(r.route).v1, Numbers{1447});
         r.status = 1456;
       });
     }},
    {"a_del_route_new_i_0", [] {
       ExpectSameWire(xdr_a_del_route_new_i, xdr_ts_a_del_route_new_i, [](auto& r) {
         Version(r) = 0;
         // The same bare text arm as in the request for getting a route.
         Set(U(r).v0, "t1457");
       });
     }},
    {"a_get_route_new_ll_i_0", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.start, "t1458");
         // Number 1459 in the 32-bit form; arm 0 ends with it.
         U(r).v0.count = 2459;
       });
     }},
    {"a_get_route_new_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.start, "t1460");
         U(r).v1.count = 2461;
         // Arm 1 adds a second 32-bit value after the count, 2462 against 2461.
         U(r).v1.number = 2462;
       });
     }},
    {"a_get_route_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_o, xdr_ts_a_get_route_new_ll_o, [](auto& r) {
         r.count = 2463;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->route) = 1;
           // Both nodes take 1464 to 1472. The status after the loop ends the running count at
           // 1473, so a new entry at the end of the table would go on with 1474.
           FillVersionedRoute(U(node->route).v1, Numbers{1464});
         }
         r.status = 1473;
       });
     }},
};

// ValuesIn takes the length from the array, so a new entry needs no further registration. The
// names that CaseName supplies must be unique and made of letters, digits and underscores, or
// googletest refuses them.
INSTANTIATE_TEST_SUITE_P(Records, EveryFieldByName, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
