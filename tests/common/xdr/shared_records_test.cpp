// The document, telebook, event, installation, device and route records against the
// routines rpcgen generates from the test server's .x files. Each record is
// filled by decoding pseudo-random units with our routine (a record of any
// shape comes out: lists of a few nodes, every accepted version, byte
// arrays); then both routines must agree on the bytes in both directions,
// accept and refuse the same inputs, and fail cleanly on every truncation.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/xdr/device_records.h"
#include "common/xdr/document_records.h"
#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/route_records.h"
#include "common/xdr/telebook_records.h"
#include "common/xdr/xdr_conventions.h"
#include "devices.h"
#include "documents.h"
#include "events.h"
#include "installation.h"
#include "routes.h"
#include "telebooks.h"
#include "tests/common/xdr/record_codec.h"
#include "tests/common/xdr/xdr_buffer.h"

namespace {

using xdrtest::Bytes;
using xdrtest::Units;

// One routine in two forms: the type xdr_free expects, and a codec that takes the record as an
// untyped pointer, so that a single test body serves every record type.
struct Routine {
  xdrproc_t free;  // for xdr_free
  xdrtest::Codec codec;
};

// Both routines of a record with the sizes needed to allocate each side's struct, since the types
// themselves are lost in the table.
struct RecordPair {
  const char* name;
  Routine ours;
  std::size_t our_size;
  Routine theirs;
  std::size_t their_size;
};

// Lets GoogleTest print a failing parameter by its name instead of dumping the bytes of the
// struct.
void PrintTo(const RecordPair& p, std::ostream* os) { *os << p.name; }

// Takes two names because several of our records share one rpcgen type: PAIR2(a_get_p_i,
// a_get_e_i) holds xdr_a_get_p_i against xdr_ts_a_get_e_i. The row is named after ours, which
// keeps the test names unique.
#define PAIR2(ours, theirs) \
  RecordPair {                                                                                 \
    #ours, {ztxdr::Proc(xdr_##ours), xdrtest::CallRoutine<&xdr_##ours>}, sizeof(ours),         \
        {ztxdr::Proc(xdr_ts_##theirs), xdrtest::CallRoutine<&xdr_ts_##theirs>}, sizeof(ts_##theirs) \
  }
#define PAIR(name) PAIR2(name, name)

const RecordPair kPairs[] = {
    // document
    PAIR(page_dat),
    PAIR(a_e_rec),
    PAIR(a_e_rec_v1),
    PAIR(a_p_rec),
    PAIR(a_s_rec),
    PAIR(a_s_rec_v1),
    PAIR(a_get_e_o),
    PAIR(a_get_p_o),
    PAIR(a_get_s_o),
    PAIR(a_e_rec_new),
    PAIR(a_s_rec_new),
    PAIR(a_get_e_rec_new_ll_o),
    PAIR(a_get_edoc_new_o),
    PAIR(a_get_sdoc_new_o),
    PAIR(a_get_s_rec_new_ll_o),
    PAIR(a_get_e_i),
    PAIR2(a_get_p_i, a_get_e_i),
    PAIR2(a_get_s_i, a_get_e_i),
    PAIR(a_get_eb_i),
    PAIR2(a_get_pb_i, a_get_eb_i),
    PAIR2(a_get_sb_i, a_get_eb_i),
    PAIR(a_get_edoc_i),
    PAIR2(a_get_pdoc_i, a_get_edoc_i),
    PAIR2(a_get_sdoc_i, a_get_edoc_i),
    PAIR(a_get_sdoc_new_i),
    PAIR(a_get_s_rec_new_ll_i),
    PAIR(a_proc136_i),
    PAIR(a_cp_dok_i),
    PAIR(a_del_dok_i),
    PAIR(a_put_comment_i),
    PAIR(a_put_public_i),
    PAIR(a_put_log_i),
    PAIR(a_get_logl_i),
    PAIR(a_get_logl_o),
    PAIR(a_get_inf_i),
    PAIR(a_get_inf_o),
    PAIR(a_put_bif_i),
    PAIR(a_bif_i),
    PAIR(a_bif_new_i),
    PAIR(a_bif_new_o),
    PAIR2(a_exc_bif_i, a_put_bif_i),
    PAIR(a_exc_bif_o),
    PAIR(a_exc_status_i),
    PAIR(a_exc_status_o),
    PAIR(a_print_dok_i),
    PAIR(a_forward_i),
    PAIR(a_sende_i),
    PAIR(a_send_new_i),
    PAIR(a_send_new_o),
    PAIR(a_cancel_s_i),
    PAIR2(a_restart_s_i, a_cancel_s_i),
    PAIR(a_cha_s_rec_i),
    PAIR(a_cha_s_rec_new_i),
    PAIR(a_put_scan_i),
    PAIR(a_put_note_i),
    PAIR(a_get_page_i),
    PAIR(a_put_page_i),
    PAIR(a_get_pageb_i),
    PAIR(a_get_pageb_o),
    PAIR(a_put_pageb_i),
    PAIR(a_ins_page_i),
    PAIR2(a_del_page_i, a_ins_page_i),
    PAIR(a_cp_page_i),
    PAIR(a_put_sig_i),
    PAIR(a_get_sigb_i),
    PAIR(a_get_sigb_o),
    PAIR(a_put_sigb_i),
    PAIR(a_proc21_i),
    PAIR(a_proc58_i),
    PAIR(a_proc58_o),
    PAIR(a_proc39_o),
    PAIR(a_proc1009_i),
    PAIR(a_proc1009_entry),
    PAIR(a_proc1009_o),
    // telebook
    PAIR(o_tebu),
    PAIR(o_tebul),
    PAIR(o_tgroup),
    PAIR(a_tgroup_member),
    PAIR(o_tgroupl),
    PAIR(o_get_tebu_ll_o),
    PAIR2(a_get_tebu_llb_o, o_get_tebu_ll_o),
    PAIR(o_get_tebul_ll_o),
    PAIR(o_get_tgroup_ll_o),
    PAIR2(a_get_tgroup_llb_o, o_get_tgroup_ll_o),
    PAIR(o_get_tgroupl_ll_o),
    PAIR2(a_get_tgroupl_llb_o, o_get_tgroupl_ll_o),
    PAIR(a_get_tebu_i),
    PAIR2(a_del_tebu_i, a_get_tebu_i),
    PAIR(a_get_tebu_ll_i),
    PAIR(a_get_tebu_llb_i),
    PAIR(a_put_tebu_i),
    PAIR(a_get_tebul_i),
    PAIR(a_get_tebul_ll_i),
    PAIR(a_put_tebul_i),
    PAIR(a_del_tebul_i),
    PAIR(a_get_tgroup_i),
    PAIR2(a_del_tgroup_i, a_get_tgroup_i),
    PAIR2(a_get_tgroup_ll_i, a_get_tebu_ll_i),
    PAIR(a_get_tgroup_llb_i),
    PAIR(a_put_tgroup_i),
    PAIR(a_get_tgroupl_ll_i),
    PAIR(a_get_tgroupl_llb_i),
    PAIR2(a_del_tgroupl_i, o_tgroupl),
    PAIR(a_proc91_i),
    PAIR(a_query_extern_tebu_i),
    PAIR(a_fetch_result_o),
    PAIR(a_proc111_i),
    PAIR(a_proc111_o),
    // event
    PAIR(a_event),
    PAIR(a_event_filter),
    PAIR(a_subscribe_i),
    PAIR(a_unsubscribe_i),
    PAIR(a_get_muser_line_o),
    PAIR(a_del_muser_i),
    PAIR(a_proc99_i),
    PAIR(a_proc100_i),
    PAIR(a_proc99_o),
    PAIR(a_put_gwuser_i),
    PAIR(a_del_gwuser_i),
    PAIR(a_get_gwuser_i),
    PAIR(a_get_gwuser_o),
    PAIR(a_get_gwuser_ll_i),
    PAIR(a_get_gwuser_ll_o),
    PAIR(a_boardl),
    PAIR2(a_get_boardl_o, a_boardl),
    PAIR(a_get_boardl_i),
    PAIR(a_put_board_i),
    PAIR(a_get_reply_addr_i),
    PAIR(a_reply_addr),
    PAIR(a_get_reply_addr_o),
    // install
    PAIR(o_alpha),
    PAIR(o_alpha_ll_o),
    PAIR(o_theta),
    PAIR(o_theta_ll_o),
    PAIR(o_printer),
    PAIR(a_get_printer_ll_o),
    PAIR2(a_get_printer_llb_o, a_get_printer_ll_o),
    PAIR(a_get_printer_llb_i),
    PAIR(o_group),
    PAIR(a_get_groups_o),
    PAIR(o_groupl),
    PAIR(o_get_groupl_ll_o),
    PAIR(a_group_user),
    PAIR(a_get_group_o),
    PAIR(o_config),
    PAIR(o_config_ll_o),
    PAIR(o_config_ll_i),
    PAIR(a_bytes),
    PAIR(a_proc29_o),
    PAIR(a_proc26_o),
    PAIR(a_proc109_i),
    PAIR(a_proc109_o),
    PAIR(a_proc117_i),
    PAIR(a_proc117_o),
    PAIR(a_proc126_i),
    PAIR(a_proc127_i),
    PAIR(a_proc128_i),
    PAIR(a_proc128_entry),
    PAIR(a_proc128_o),
    PAIR(a_proc71_i),
    PAIR(a_proc73_i),
    PAIR(a_proc1000_i),
    PAIR(a_proc1004_i),
    PAIR(a_proc1010_i),
    PAIR(a_proc1011_i),
    // device
    PAIR(o_faxg),
    PAIR(a_get_faxg_ll_o),
    PAIR(o_faxl),
    PAIR(a_get_faxl_ll_o),
    PAIR2(a_get_frei_ll_o, a_get_faxl_ll_o),
    PAIR(a_faxl_v0),
    PAIR(a_faxl_v1),
    PAIR(a_faxl_new),
    PAIR(a_get_faxl_new_i),
    PAIR(a_get_faxl_new_o),
    PAIR(a_del_faxl_new_i),
    PAIR(a_get_faxl_new_ll_i),
    PAIR(a_get_faxl_new_ll_o),
    // route
    PAIR(o_route),
    PAIR(o_get_route_ll_o),
    PAIR(a_route_new),
    PAIR(a_get_route_new_i),
    PAIR(a_get_route_new_o),
    PAIR(a_del_route_new_i),
    PAIR(a_get_route_new_ll_i),
    PAIR(a_get_route_new_ll_o),
};

#undef PAIR
#undef PAIR2

// A record of either routine, zeroed, freed with its routine at the end.
class Record {
 public:
  // The memory must be zeroed: XDR decoding allocates where it finds a null pointer and writes
  // through any other, and freeing after a failed decode relies on untouched pointers being null.
  Record(Routine routine, std::size_t size) : routine_(routine), memory_(std::calloc(1, size)) {}
  ~Record() {
    // xdr_free releases what the record points to but not the record itself, so it has to run
    // before the block that holds those pointers is freed.
    xdr_free(routine_.free, static_cast<char*>(memory_));
    std::free(memory_);
  }
  // A copy would share the memory and everything it points to, and both destructors would free it.
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  // Decodes the bytes; *used gets the bytes consumed.
  bool Decode(const std::vector<uint8_t>& bytes, u_int* used = nullptr) {
    // xdrmem_create takes a pointer to non-const bytes, so the stream reads from a copy that lives
    // until the stream is destroyed.
    std::vector<uint8_t> copy = bytes;
    XDR x;
    xdrmem_create(&x, reinterpret_cast<char*>(copy.data()), static_cast<u_int>(copy.size()), XDR_DECODE);
    const bool ok = routine_.codec(&x, memory_) != 0;
    // Read while the stream still exists, and also after a failure, when it tells how far the
    // routine got.
    if (used != nullptr) *used = xdr_getpos(&x);
    xdr_destroy(&x);
    return ok;
  }

  std::vector<uint8_t> Encode(bool* ok) {
    return xdrtest::Encode([&](XDR* x) { return routine_.codec(x, memory_) != 0; }, ok, 1 << 18);
  }

 private:
  Routine routine_;
  void* memory_;
};

// Units that make plausible records: mostly 0 and 1 (absent and present
// flags, versions 0 and 1), some 2 and 3 (higher and refused versions),
// characters, bytes and shorts whose sign bit is set (decoding keeps the low
// bits, so both encoders must sign-extend them alike) and lengths longer
// than the stream. No unit makes a length of gigabytes, which rpcgen's
// routines would try to allocate.
std::vector<uint8_t> Synthetic(uint32_t seed) {
  // What a value becomes depends on the field: in a short, 0x8000 and 0x18000 both keep the low
  // bits 0x8000, or -32768, while as a byte count either exceeds the 16384 bytes of the stream.
  static const uint32_t kRare[] = {0x41, 0xFFE4, 0x7FFF, 0x8000, 0x20, 0x12345, 5, 0x18000};
  std::vector<uint32_t> units(4096);
  // The sequence depends on the seed alone, so the seed printed by a failing test brings back the
  // same input.
  uint32_t state = seed * 2654435761u + 1;
  for (uint32_t& unit : units) {
    state = state * 1664525u + 1013904223u;
    // Skips the lowest bits of the state, which repeat quickly in a generator of this form. With
    // seed 0 the first state is 1015568748, which gives a pick of 65 and so a unit of 1.
    const uint32_t pick = (state >> 8) % 100;
    if (pick < 45) {
      unit = 0;
    } else if (pick < 75) {
      unit = 1;
    } else if (pick < 85) {
      unit = 2 + (state >> 20) % 2;
    } else {
      // The remaining 15 percent of the units choose among the eight rare values by higher bits of
      // the state.
      unit = kRare[(state >> 20) % (sizeof kRare / sizeof kRare[0])];
    }
  }
  return Bytes(units);
}

constexpr int kSeeds = 60;

class SharedRecordAgainstRpcgen : public ::testing::TestWithParam<RecordPair> {};

TEST_P(SharedRecordAgainstRpcgen, AcceptsAndRefusesTheSameInputs) {
  const RecordPair& p = GetParam();
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    const std::vector<uint8_t> input = Synthetic(seed);
    // Each side decodes into a fresh zeroed record, so nothing left by an earlier seed can
    // influence the result.
    Record ours(p.ours, p.our_size);
    Record theirs(p.theirs, p.their_size);
    u_int ours_used = 0;
    u_int theirs_used = 0;
    const bool ours_ok = ours.Decode(input, &ours_used);
    const bool theirs_ok = theirs.Decode(input, &theirs_used);
    ASSERT_EQ(ours_ok, theirs_ok) << "seed " << seed;
    // The positions are compared only on success; two routines that refuse an input may have
    // stopped at different places.
    if (ours_ok) {
      EXPECT_EQ(ours_used, theirs_used) << "seed " << seed;
    }
  }
}

TEST_P(SharedRecordAgainstRpcgen, SameBytesBothWays) {
  const RecordPair& p = GetParam();
  int compared = 0;
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    Record filled(p.ours, p.our_size);
    // Inputs that our routine refuses are passed over here; the count at the end makes sure that
    // enough remain.
    if (!filled.Decode(Synthetic(seed))) continue;
    bool ok = false;
    // The reference is this encoding and not the synthetic input, which may have units left over
    // and values that decoding narrows: a short read from 0x12345 goes out as 0x2345.
    const std::vector<uint8_t> ours_wire = filled.Encode(&ok);
    ASSERT_TRUE(ok) << "seed " << seed;

    // Theirs reads our bytes whole and writes them back unchanged.
    Record theirs(p.theirs, p.their_size);
    u_int used = 0;
    ASSERT_TRUE(theirs.Decode(ours_wire, &used)) << "seed " << seed;
    // Success alone would not show that bytes were left unread, so the position has to reach the
    // end.
    EXPECT_EQ(used, ours_wire.size()) << "seed " << seed;
    const std::vector<uint8_t> their_wire = theirs.Encode(&ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(Units(their_wire), Units(ours_wire)) << "seed " << seed;

    // Ours reads their bytes whole and writes them back unchanged.
    Record ours(p.ours, p.our_size);
    // Decodes into a new record instead of reusing filled, so the result comes from their bytes
    // alone.
    ASSERT_TRUE(ours.Decode(their_wire, &used)) << "seed " << seed;
    EXPECT_EQ(used, their_wire.size());
    EXPECT_EQ(ours.Encode(&ok), their_wire) << "seed " << seed;
    ++compared;
  }
  // Without this floor, a record whose inputs were all refused would pass with nothing compared.
  EXPECT_GE(compared, 3) << "too few inputs make a " << p.name;
}

TEST_P(SharedRecordAgainstRpcgen, EveryTruncationFailsAndFreesCleanly) {
  const RecordPair& p = GetParam();
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    Record filled(p.ours, p.our_size);
    // The first seed that makes a record is the only one used, as the return after the loop over
    // the cuts shows.
    if (!filled.Decode(Synthetic(seed))) continue;
    bool ok = false;
    const std::vector<uint8_t> wire = filled.Encode(&ok);
    // Units 4 bytes apart, and the last few bytes one by one.
    for (std::size_t cut = 0; cut < wire.size(); cut += (wire.size() - cut > 8 ? 4 : 1)) {
      // A new record for each cut; its destructor frees whatever the routine had allocated before
      // the bytes ran out.
      Record partial(p.ours, p.our_size);
      EXPECT_FALSE(partial.Decode(std::vector<uint8_t>(wire.begin(), wire.begin() + static_cast<long>(cut))))
          << "cut at " << cut;
    }
    return;
  }
}

// Runs each of the three tests once for every row, with the record's name as the last part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Records, SharedRecordAgainstRpcgen, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<RecordPair>& info) { return std::string(info.param.name); });

}  // namespace
