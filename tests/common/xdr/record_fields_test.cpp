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
  char* bytes;
  template <typename Field>
  operator Field() const {
    return Field{length, bytes};
  }
};

ByteRun Bytes(int first, u_int length) {
  char* bytes = static_cast<char*>(std::malloc(length));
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

class EveryFieldByName : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EveryFieldByName, TravelsInItsOwnPlace) { GetParam().check(); }

const RecordCase kCases[] = {
    {"a_e_rec", [] {
       ExpectSameWire(xdr_a_e_rec, xdr_ts_a_e_rec, [](auto& r) {
         r.faxid = 1001;
         Set(r.user, "t2");
         r.status = 1003;
         r.short1 = 4;
         r.pages = 5;
         Set(r.comment, "t6");
         Set(r.ident, "t7");
         r.received = 1008;
         r.short2 = 9;
         Set(r.extension, "t10");
         Set(r.sender, "t11");
       });
     }},
    {"a_e_rec_v1", [] {
       ExpectSameWire(xdr_a_e_rec_v1, xdr_ts_a_e_rec_v1, [](auto& r) {
         r.faxid = 1012;
         Set(r.user, "t13");
         r.status = 1014;
         r.short1 = 15;
         r.pages = 16;
         Set(r.comment, "t17");
         Set(r.ident, "t18");
         r.received = 1019;
         r.short2 = 20;
         Set(r.extension, "t21");
         Set(r.sender, "t22");
       });
     }},
    {"a_p_rec", [] {
       ExpectSameWire(xdr_a_p_rec, xdr_ts_a_p_rec, [](auto& r) {
         r.faxid = 1023;
         Set(r.user, "t24");
         r.flag = TRUE;
         r.time = 1026;
         r.short1 = 27;
         Set(r.comment, "t28");
         r.value1 = 1029;
       });
     }},
    {"a_s_rec", [] {
       ExpectSameWire(xdr_a_s_rec, xdr_ts_a_s_rec, [](auto& r) {
         r.faxid = 1030;
         Set(r.user, "t31");
         r.priority = 32;
         r.status = 1033;
         r.pages = 34;
         Set(r.comment, "t35");
         r.value1 = 1036;
         r.send_time = 1037;
         r.night_tariff = FALSE;
         r.delivery_time = 1039;
         r.short1 = 40;
         r.short2 = 41;
         r.value2 = 1042;
         r.error_status = 43;
         r.max_repeats = 44;
         r.repeats_done = 45;
         Set(r.tsi, "t46");
         Set(r.number, "t47");
         r.net_type = 48;
         r.resolution = 1049;
       });
     }},
    {"a_s_rec_v1", [] {
       ExpectSameWire(xdr_a_s_rec_v1, xdr_ts_a_s_rec_v1, [](auto& r) {
         r.job.faxid = 1050;
         Set(r.job.user, "t51");
         r.job.priority = 52;
         r.job.status = 1053;
         r.job.pages = 54;
         Set(r.job.comment, "t55");
         r.job.value1 = 1056;
         r.job.send_time = 1057;
         r.job.night_tariff = FALSE;
         r.job.delivery_time = 1059;
         r.job.short1 = 60;
         r.job.short2 = 61;
         r.job.value2 = 1062;
         r.job.error_status = 63;
         r.job.max_repeats = 64;
         r.job.repeats_done = 65;
         Set(r.job.tsi, "t66");
         Set(r.job.number, "t67");
         r.job.net_type = 68;
         r.job.resolution = 1069;
         r.value3 = 1070;
         r.flag1 = TRUE;
         Set(r.id1, "t72");
         r.value4 = 1073;
         Set(r.id2, "t74");
         Set(r.text1, "t75");
         Set(r.id3, "t76");
         Set(r.text2, "t77");
         Set(r.host1, "t78");
         Set(r.id4, "t79");
         Set(r.id5, "t80");
         Set(r.host2, "t81");
         Set(r.id6, "t82");
       });
     }},
    {"a_get_e_o", [] {
       ExpectSameWire(xdr_a_get_e_o, xdr_ts_a_get_e_o, [](auto& r) {
         r.count = 1083;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           node->rec.faxid = 1084;
           Set(node->rec.user, "t85");
           node->rec.status = 1086;
           node->rec.short1 = 87;
           node->rec.pages = 88;
           Set(node->rec.comment, "t89");
           Set(node->rec.ident, "t90");
           node->rec.received = 1091;
           node->rec.short2 = 92;
           Set(node->rec.extension, "t93");
           Set(node->rec.sender, "t94");
         }
       });
     }},
    {"a_get_p_o", [] {
       ExpectSameWire(xdr_a_get_p_o, xdr_ts_a_get_p_o, [](auto& r) {
         r.count = 1095;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           node->rec.faxid = 1096;
           Set(node->rec.user, "t97");
           node->rec.flag = FALSE;
           node->rec.time = 1099;
           node->rec.short1 = 100;
           Set(node->rec.comment, "t101");
           node->rec.value1 = 1102;
         }
       });
     }},
    {"a_get_s_o", [] {
       ExpectSameWire(xdr_a_get_s_o, xdr_ts_a_get_s_o, [](auto& r) {
         r.count = 1103;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           node->rec.faxid = 1104;
           Set(node->rec.user, "t105");
           node->rec.priority = 106;
           node->rec.status = 1107;
           node->rec.pages = 108;
           Set(node->rec.comment, "t109");
           node->rec.value1 = 1110;
           node->rec.send_time = 1111;
           node->rec.night_tariff = FALSE;
           node->rec.delivery_time = 1113;
           node->rec.short1 = 114;
           node->rec.short2 = 115;
           node->rec.value2 = 1116;
           node->rec.error_status = 117;
           node->rec.max_repeats = 118;
           node->rec.repeats_done = 119;
           Set(node->rec.tsi, "t120");
           Set(node->rec.number, "t121");
           node->rec.net_type = 122;
           node->rec.resolution = 1123;
         }
       });
     }},
    {"a_e_rec_new_1", [] {
       ExpectSameWire(xdr_a_e_rec_new, xdr_ts_a_e_rec_new, [](auto& r) {
         Version(r) = 1;
         U(r).v1.faxid = 1124;
         Set(U(r).v1.user, "t125");
         U(r).v1.status = 1126;
         U(r).v1.short1 = 127;
         U(r).v1.pages = 128;
         Set(U(r).v1.comment, "t129");
         Set(U(r).v1.ident, "t130");
         U(r).v1.received = 1131;
         U(r).v1.short2 = 132;
         Set(U(r).v1.extension, "t133");
         Set(U(r).v1.sender, "t134");
       });
     }},
    {"a_s_rec_new_0", [] {
       ExpectSameWire(xdr_a_s_rec_new, xdr_ts_a_s_rec_new, [](auto& r) {
         Version(r) = 0;
         U(r).v0.faxid = 1135;
         Set(U(r).v0.user, "t136");
         U(r).v0.priority = 137;
         U(r).v0.status = 1138;
         U(r).v0.pages = 139;
         Set(U(r).v0.comment, "t140");
         U(r).v0.value1 = 1141;
         U(r).v0.send_time = 1142;
         U(r).v0.night_tariff = TRUE;
         U(r).v0.delivery_time = 1144;
         U(r).v0.short1 = 145;
         U(r).v0.short2 = 146;
         U(r).v0.value2 = 1147;
         U(r).v0.error_status = 148;
         U(r).v0.max_repeats = 149;
         U(r).v0.repeats_done = 150;
         Set(U(r).v0.tsi, "t151");
         Set(U(r).v0.number, "t152");
         U(r).v0.net_type = 153;
         U(r).v0.resolution = 1154;
       });
     }},
    {"a_s_rec_new_1", [] {
       ExpectSameWire(xdr_a_s_rec_new, xdr_ts_a_s_rec_new, [](auto& r) {
         Version(r) = 1;
         U(r).v1.job.faxid = 1155;
         Set(U(r).v1.job.user, "t156");
         U(r).v1.job.priority = 157;
         U(r).v1.job.status = 1158;
         U(r).v1.job.pages = 159;
         Set(U(r).v1.job.comment, "t160");
         U(r).v1.job.value1 = 1161;
         U(r).v1.job.send_time = 1162;
         U(r).v1.job.night_tariff = TRUE;
         U(r).v1.job.delivery_time = 1164;
         U(r).v1.job.short1 = 165;
         U(r).v1.job.short2 = 166;
         U(r).v1.job.value2 = 1167;
         U(r).v1.job.error_status = 168;
         U(r).v1.job.max_repeats = 169;
         U(r).v1.job.repeats_done = 170;
         Set(U(r).v1.job.tsi, "t171");
         Set(U(r).v1.job.number, "t172");
         U(r).v1.job.net_type = 173;
         U(r).v1.job.resolution = 1174;
         U(r).v1.value3 = 1175;
         U(r).v1.flag1 = FALSE;
         Set(U(r).v1.id1, "t177");
         U(r).v1.value4 = 1178;
         Set(U(r).v1.id2, "t179");
         Set(U(r).v1.text1, "t180");
         Set(U(r).v1.id3, "t181");
         Set(U(r).v1.text2, "t182");
         Set(U(r).v1.host1, "t183");
         Set(U(r).v1.id4, "t184");
         Set(U(r).v1.id5, "t185");
         Set(U(r).v1.host2, "t186");
         Set(U(r).v1.id6, "t187");
       });
     }},
    {"a_get_e_rec_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_e_rec_new_ll_o, xdr_ts_a_get_e_rec_new_ll_o, [](auto& r) {
         r.status = 188;
         r.count = 1189;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->rec) = 1;
           U(node->rec).v1.faxid = 1190;
           Set(U(node->rec).v1.user, "t191");
           U(node->rec).v1.status = 1192;
           U(node->rec).v1.short1 = 193;
           U(node->rec).v1.pages = 194;
           Set(U(node->rec).v1.comment, "t195");
           Set(U(node->rec).v1.ident, "t196");
           U(node->rec).v1.received = 1197;
           U(node->rec).v1.short2 = 198;
           Set(U(node->rec).v1.extension, "t199");
           Set(U(node->rec).v1.sender, "t200");
         }
       });
     }},
    {"a_get_edoc_new_o", [] {
       ExpectSameWire(xdr_a_get_edoc_new_o, xdr_ts_a_get_edoc_new_o, [](auto& r) {
         r.status = 201;
         Version(r.rec) = 1;
         U(r.rec).v1.faxid = 1202;
         Set(U(r.rec).v1.user, "t203");
         U(r.rec).v1.status = 1204;
         U(r.rec).v1.short1 = 205;
         U(r.rec).v1.pages = 206;
         Set(U(r.rec).v1.comment, "t207");
         Set(U(r.rec).v1.ident, "t208");
         U(r.rec).v1.received = 1209;
         U(r.rec).v1.short2 = 210;
         Set(U(r.rec).v1.extension, "t211");
         Set(U(r.rec).v1.sender, "t212");
       });
     }},
    {"a_get_sdoc_new_o", [] {
       ExpectSameWire(xdr_a_get_sdoc_new_o, xdr_ts_a_get_sdoc_new_o, [](auto& r) {
         r.status = 213;
         Version(r.rec) = 1;
         U(r.rec).v1.job.faxid = 1214;
         Set(U(r.rec).v1.job.user, "t215");
         U(r.rec).v1.job.priority = 216;
         U(r.rec).v1.job.status = 1217;
         U(r.rec).v1.job.pages = 218;
         Set(U(r.rec).v1.job.comment, "t219");
         U(r.rec).v1.job.value1 = 1220;
         U(r.rec).v1.job.send_time = 1221;
         U(r.rec).v1.job.night_tariff = FALSE;
         U(r.rec).v1.job.delivery_time = 1223;
         U(r.rec).v1.job.short1 = 224;
         U(r.rec).v1.job.short2 = 225;
         U(r.rec).v1.job.value2 = 1226;
         U(r.rec).v1.job.error_status = 227;
         U(r.rec).v1.job.max_repeats = 228;
         U(r.rec).v1.job.repeats_done = 229;
         Set(U(r.rec).v1.job.tsi, "t230");
         Set(U(r.rec).v1.job.number, "t231");
         U(r.rec).v1.job.net_type = 232;
         U(r.rec).v1.job.resolution = 1233;
         U(r.rec).v1.value3 = 1234;
         U(r.rec).v1.flag1 = TRUE;
         Set(U(r.rec).v1.id1, "t236");
         U(r.rec).v1.value4 = 1237;
         Set(U(r.rec).v1.id2, "t238");
         Set(U(r.rec).v1.text1, "t239");
         Set(U(r.rec).v1.id3, "t240");
         Set(U(r.rec).v1.text2, "t241");
         Set(U(r.rec).v1.host1, "t242");
         Set(U(r.rec).v1.id4, "t243");
         Set(U(r.rec).v1.id5, "t244");
         Set(U(r.rec).v1.host2, "t245");
         Set(U(r.rec).v1.id6, "t246");
       });
     }},
    {"a_get_s_rec_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_s_rec_new_ll_o, xdr_ts_a_get_s_rec_new_ll_o, [](auto& r) {
         r.status = 247;
         r.count = 1248;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->rec) = 1;
           U(node->rec).v1.job.faxid = 1249;
           Set(U(node->rec).v1.job.user, "t250");
           U(node->rec).v1.job.priority = 251;
           U(node->rec).v1.job.status = 1252;
           U(node->rec).v1.job.pages = 253;
           Set(U(node->rec).v1.job.comment, "t254");
           U(node->rec).v1.job.value1 = 1255;
           U(node->rec).v1.job.send_time = 1256;
           U(node->rec).v1.job.night_tariff = TRUE;
           U(node->rec).v1.job.delivery_time = 1258;
           U(node->rec).v1.job.short1 = 259;
           U(node->rec).v1.job.short2 = 260;
           U(node->rec).v1.job.value2 = 1261;
           U(node->rec).v1.job.error_status = 262;
           U(node->rec).v1.job.max_repeats = 263;
           U(node->rec).v1.job.repeats_done = 264;
           Set(U(node->rec).v1.job.tsi, "t265");
           Set(U(node->rec).v1.job.number, "t266");
           U(node->rec).v1.job.net_type = 267;
           U(node->rec).v1.job.resolution = 1268;
           U(node->rec).v1.value3 = 1269;
           U(node->rec).v1.flag1 = FALSE;
           Set(U(node->rec).v1.id1, "t271");
           U(node->rec).v1.value4 = 1272;
           Set(U(node->rec).v1.id2, "t273");
           Set(U(node->rec).v1.text1, "t274");
           Set(U(node->rec).v1.id3, "t275");
           Set(U(node->rec).v1.text2, "t276");
           Set(U(node->rec).v1.host1, "t277");
           Set(U(node->rec).v1.id4, "t278");
           Set(U(node->rec).v1.id5, "t279");
           Set(U(node->rec).v1.host2, "t280");
           Set(U(node->rec).v1.id6, "t281");
         }
       });
     }},
    {"a_get_e_i", [] {
       ExpectSameWire(xdr_a_get_e_i, xdr_ts_a_get_e_i, [](auto& r) {
         r.login = 1282;
         r.selection = 283;
       });
     }},
    {"a_get_p_i", [] {
       ExpectSameWire(xdr_a_get_p_i, xdr_ts_a_get_e_i, [](auto& r) {
         r.login = 1284;
         r.selection = 285;
       });
     }},
    {"a_get_s_i", [] {
       ExpectSameWire(xdr_a_get_s_i, xdr_ts_a_get_e_i, [](auto& r) {
         r.login = 1286;
         r.selection = 287;
       });
     }},
    {"a_get_eb_i", [] {
       ExpectSameWire(xdr_a_get_eb_i, xdr_ts_a_get_eb_i, [](auto& r) {
         r.login = 1288;
         r.selection = 289;
         r.start_faxid = 1290;
         r.count = 1291;
       });
     }},
    {"a_get_pb_i", [] {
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
         Set(U(r).v1.user, "t306");
         U(r).v1.faxid = 1307;
       });
     }},
    {"a_get_s_rec_new_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_s_rec_new_ll_i, xdr_ts_a_get_s_rec_new_ll_i, [](auto& r) {
         Version(r) = 1;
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
         U(r).v0.value = 1314;
         Set(U(r).v0.id, "t315");
       });
     }},
    {"a_cp_dok_i", [] {
       ExpectSameWire(xdr_a_cp_dok_i, xdr_ts_a_cp_dok_i, [](auto& r) {
         Set(r.user, "t316");
         r.pot = 317;
         r.from_faxid = 1318;
         r.to_faxid = 1319;
       });
     }},
    {"a_del_dok_i", [] {
       ExpectSameWire(xdr_a_del_dok_i, xdr_ts_a_del_dok_i, [](auto& r) {
         Set(r.user, "t320");
         r.pot = 321;
         r.faxid = 1322;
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
         r.is_public = FALSE;
       });
     }},
    {"a_put_log_i", [] {
       ExpectSameWire(xdr_a_put_log_i, xdr_ts_a_put_log_i, [](auto& r) {
         Set(r.user, "t331");
         r.pot = 332;
         r.faxid = 1333;
         SET_COUNTED(r, log, Bytes(334, 3));
       });
     }},
    {"a_get_logl_i", [] {
       ExpectSameWire(xdr_a_get_logl_i, xdr_ts_a_get_logl_i, [](auto& r) {
         Set(r.user, "t335");
         r.pot = 336;
         r.faxid = 1337;
         r.start = 1338;
         r.value1 = 1339;
         Set(r.text, "t340");
       });
     }},
    {"a_get_logl_o", [] {
       ExpectSameWire(xdr_a_get_logl_o, xdr_ts_a_get_logl_o, [](auto& r) {
         r.flag = TRUE;
         r.count = 1342;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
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
         for (int i = 0; i < 1000; ++i) r.info[i] = 348 + 3 * i;
       });
     }},
    {"a_put_bif_i", [] {
       ExpectSameWire(xdr_a_put_bif_i, xdr_ts_a_put_bif_i, [](auto& r) {
         Set(r.user, "t349");
         r.pot = 350;
         r.faxid = 1351;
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
         U(r).v0.short1 = 356;
         U(r).v0.short2 = 357;
       });
     }},
    {"a_bif_new_o_0", [] {
       ExpectSameWire(xdr_a_bif_new_o, xdr_ts_a_bif_new_o, [](auto& r) {
         Version(r) = 0;
         U(r).v0.value = 1358;
         U(r).v0.flag = TRUE;
       });
     }},
    {"a_exc_bif_i", [] {
       ExpectSameWire(xdr_a_exc_bif_i, xdr_ts_a_put_bif_i, [](auto& r) {
         Set(r.user, "t360");
         r.pot = 361;
         r.faxid = 1362;
         r.bif = TRUE;
       });
     }},
    {"a_exc_bif_o", [] {
       ExpectSameWire(xdr_a_exc_bif_o, xdr_ts_a_exc_bif_o, [](auto& r) {
         r.before = FALSE;
         r.ok = TRUE;
       });
     }},
    {"a_exc_status_i", [] {
       ExpectSameWire(xdr_a_exc_status_i, xdr_ts_a_exc_status_i, [](auto& r) {
         Set(r.user, "t366");
         r.pot = 367;
         r.faxid = 1368;
         r.status = 369;
         r.flag = FALSE;
       });
     }},
    {"a_exc_status_o", [] {
       ExpectSameWire(xdr_a_exc_status_o, xdr_ts_a_exc_status_o, [](auto& r) {
         r.before = 371;
         r.ok = FALSE;
       });
     }},
    {"a_print_dok_i", [] {
       ExpectSameWire(xdr_a_print_dok_i, xdr_ts_a_print_dok_i, [](auto& r) {
         Set(r.user, "t373");
         r.pot = 374;
         r.faxid = 1375;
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
         r.job.faxid = 1389;
         Set(r.job.user, "t390");
         r.job.priority = 391;
         r.job.status = 1392;
         r.job.pages = 393;
         Set(r.job.comment, "t394");
         r.job.value1 = 1395;
         r.job.send_time = 1396;
         r.job.night_tariff = TRUE;
         r.job.delivery_time = 1398;
         r.job.short1 = 399;
         r.job.short2 = 400;
         r.job.value2 = 1401;
         r.job.error_status = 402;
         r.job.max_repeats = 403;
         r.job.repeats_done = 404;
         Set(r.job.tsi, "t405");
         Set(r.job.number, "t406");
         r.job.net_type = 407;
         r.job.resolution = 1408;
       });
     }},
    {"a_send_new_i_0", [] {
       ExpectSameWire(xdr_a_send_new_i, xdr_ts_a_send_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.user, "t409");
         U(r).v0.faxid = 1410;
         U(r).v0.job.faxid = 1411;
         Set(U(r).v0.job.user, "t412");
         U(r).v0.job.priority = 413;
         U(r).v0.job.status = 1414;
         U(r).v0.job.pages = 415;
         Set(U(r).v0.job.comment, "t416");
         U(r).v0.job.value1 = 1417;
         U(r).v0.job.send_time = 1418;
         U(r).v0.job.night_tariff = TRUE;
         U(r).v0.job.delivery_time = 1420;
         U(r).v0.job.short1 = 421;
         U(r).v0.job.short2 = 422;
         U(r).v0.job.value2 = 1423;
         U(r).v0.job.error_status = 424;
         U(r).v0.job.max_repeats = 425;
         U(r).v0.job.repeats_done = 426;
         Set(U(r).v0.job.tsi, "t427");
         Set(U(r).v0.job.number, "t428");
         U(r).v0.job.net_type = 429;
         U(r).v0.job.resolution = 1430;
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
         U(r).v1.job.job.faxid = 1437;
         Set(U(r).v1.job.job.user, "t438");
         U(r).v1.job.job.priority = 439;
         U(r).v1.job.job.status = 1440;
         U(r).v1.job.job.pages = 441;
         Set(U(r).v1.job.job.comment, "t442");
         U(r).v1.job.job.value1 = 1443;
         U(r).v1.job.job.send_time = 1444;
         U(r).v1.job.job.night_tariff = TRUE;
         U(r).v1.job.job.delivery_time = 1446;
         U(r).v1.job.job.short1 = 447;
         U(r).v1.job.job.short2 = 448;
         U(r).v1.job.job.value2 = 1449;
         U(r).v1.job.job.error_status = 450;
         U(r).v1.job.job.max_repeats = 451;
         U(r).v1.job.job.repeats_done = 452;
         Set(U(r).v1.job.job.tsi, "t453");
         Set(U(r).v1.job.job.number, "t454");
         U(r).v1.job.job.net_type = 455;
         U(r).v1.job.job.resolution = 1456;
         U(r).v1.job.value3 = 1457;
         U(r).v1.job.flag1 = FALSE;
         Set(U(r).v1.job.id1, "t459");
         U(r).v1.job.value4 = 1460;
         Set(U(r).v1.job.id2, "t461");
         Set(U(r).v1.job.text1, "t462");
         Set(U(r).v1.job.id3, "t463");
         Set(U(r).v1.job.text2, "t464");
         Set(U(r).v1.job.host1, "t465");
         Set(U(r).v1.job.id4, "t466");
         Set(U(r).v1.job.id5, "t467");
         Set(U(r).v1.job.host2, "t468");
         Set(U(r).v1.job.id6, "t469");
         Set(U(r).v1.text, "t470");
         Set(U(r).v1.name, "t471");
         Set(U(r).v1.text2, "t472");
         Set(U(r).v1.text3, "t473");
       });
     }},
    {"a_send_new_o_0", [] {
       ExpectSameWire(xdr_a_send_new_o, xdr_ts_a_send_new_o, [](auto& r) {
         Version(r) = 0;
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
         r.night_tariff = TRUE;
         r.repeats = 486;
         r.resolution = 1487;
       });
     }},
    {"a_cha_s_rec_new_i_1", [] {
       ExpectSameWire(xdr_a_cha_s_rec_new_i, xdr_ts_a_cha_s_rec_new_i, [](auto& r) {
         Version(r) = 1;
         U(r).v1.change.faxid = 1488;
         Set(U(r).v1.change.user, "t489");
         U(r).v1.change.priority = 490;
         Set(U(r).v1.change.comment, "t491");
         U(r).v1.change.send_time = 1492;
         U(r).v1.change.night_tariff = TRUE;
         U(r).v1.change.repeats = 494;
         U(r).v1.change.resolution = 1495;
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
         SET_COUNTED(r, note, Bytes(501, 3));
       });
     }},
    {"a_get_page_i", [] {
       ExpectSameWire(xdr_a_get_page_i, xdr_ts_a_get_page_i, [](auto& r) {
         Set(r.user, "t502");
         r.pot = 503;
         r.faxid = 1504;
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
         r.offset = 1517;
         r.length = 1518;
       });
     }},
    {"a_get_pageb_o", [] {
       ExpectSameWire(xdr_a_get_pageb_o, xdr_ts_a_get_pageb_o, [](auto& r) {
         r.flag = TRUE;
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
         r.to_faxid = 1539;
         r.to_page = 540;
       });
     }},
    {"a_put_sig_i", [] {
       ExpectSameWire(xdr_a_put_sig_i, xdr_ts_a_put_sig_i, [](auto& r) {
         Set(r.user, "t541");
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
         r.value1 = 1559;
         r.value2 = 1560;
       });
     }},
    {"a_proc58_o", [] {
       ExpectSameWire(xdr_a_proc58_o, xdr_ts_a_proc58_o, [](auto& r) {
         r.flag = TRUE;
         r.size = 1562;
         r.data = Bytes(563, 3);
       });
     }},
    {"a_proc39_o", [] {
       ExpectSameWire(xdr_a_proc39_o, xdr_ts_a_proc39_o, [](auto& r) {
         r.value1 = 1564;
         r.value2 = 1565;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           for (int i = 0; i < 101; ++i) node->line[i] = static_cast<char>(566 + i);
         }
       });
     }},
    {"a_proc1009_i_0", [] {
       ExpectSameWire(xdr_a_proc1009_i, xdr_ts_a_proc1009_i, [](auto& r) {
         Version(r) = 0;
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
         U(r).v0.job.faxid = 1572;
         Set(U(r).v0.job.user, "t573");
         U(r).v0.job.priority = 574;
         U(r).v0.job.status = 1575;
         U(r).v0.job.pages = 576;
         Set(U(r).v0.job.comment, "t577");
         U(r).v0.job.value1 = 1578;
         U(r).v0.job.send_time = 1579;
         U(r).v0.job.night_tariff = FALSE;
         U(r).v0.job.delivery_time = 1581;
         U(r).v0.job.short1 = 582;
         U(r).v0.job.short2 = 583;
         U(r).v0.job.value2 = 1584;
         U(r).v0.job.error_status = 585;
         U(r).v0.job.max_repeats = 586;
         U(r).v0.job.repeats_done = 587;
         Set(U(r).v0.job.tsi, "t588");
         Set(U(r).v0.job.number, "t589");
         U(r).v0.job.net_type = 590;
         U(r).v0.job.resolution = 1591;
         Set(U(r).v0.host, "t592");
         Set(U(r).v0.text1, "t593");
         Set(U(r).v0.text2, "t594");
         Set(U(r).v0.text3, "t595");
         Set(U(r).v0.text4, "t596");
       });
     }},
    {"a_proc1009_entry_1", [] {
       ExpectSameWire(xdr_a_proc1009_entry, xdr_ts_a_proc1009_entry, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1, "t597");
       });
     }},
    {"a_proc1009_o", [] {
       ExpectSameWire(xdr_a_proc1009_o, xdr_ts_a_proc1009_o, [](auto& r) {
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->entry) = 1;
           Set(U(node->entry).v1, "t598");
         }
         r.count = 1599;
         r.status = 600;
       });
     }},
    {"o_tebu", [] {
       ExpectSameWire(xdr_o_tebu, xdr_ts_o_tebu, [](auto& r) {
         Set(r.tebu, "t601");
         Set(r.name, "t602");
         Set(r.host, "t603");
         Set(r.owner_user, "t604");
         Set(r.owner_group, "t605");
         for (int i = 0; i < 3; ++i) r.permissions[i] = static_cast<char>(606 + i);
         r.short1 = 607;
         Set(r.texts[0], "t608");
         Set(r.texts[1], "t609");
         Set(r.texts[2], "t610");
         Set(r.texts[3], "t611");
         Set(r.texts[4], "t612");
         Set(r.texts[5], "t613");
         Set(r.texts[6], "t614");
         Set(r.texts[7], "t615");
         Set(r.texts[8], "t616");
         Set(r.texts[9], "t617");
         Set(r.text1, "t618");
         Set(r.text2, "t619");
       });
     }},
    {"o_tebul", [] {
       ExpectSameWire(xdr_o_tebul, xdr_ts_o_tebul, [](auto& r) {
         Set(r.tebu, "t620");
         Set(r.entry, "t621");
         Set(r.name, "t622");
         Set(r.number, "t623");
         Set(r.text, "t624");
         r.flag = TRUE;
         r.net_type = 626;
       });
     }},
    {"o_tgroup", [] {
       ExpectSameWire(xdr_o_tgroup, xdr_ts_o_tgroup, [](auto& r) {
         Set(r.group, "t627");
         Set(r.name, "t628");
         Set(r.host, "t629");
         Set(r.owner_user, "t630");
         Set(r.owner_group, "t631");
         for (int i = 0; i < 3; ++i) r.permissions[i] = static_cast<char>(632 + i);
       });
     }},
    {"a_tgroup_member", [] {
       ExpectSameWire(xdr_a_tgroup_member, xdr_ts_a_tgroup_member, [](auto& r) {
         Set(r.group, "t633");
         Set(r.tebu, "t634");
         Set(r.entry, "t635");
       });
     }},
    {"o_tgroupl", [] {
       ExpectSameWire(xdr_o_tgroupl, xdr_ts_o_tgroupl, [](auto& r) {
         Set(r.host, "t636");
         Set(r.user, "t637");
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
           Set(node->tebu.tebu, "t642");
           Set(node->tebu.name, "t643");
           Set(node->tebu.host, "t644");
           Set(node->tebu.owner_user, "t645");
           Set(node->tebu.owner_group, "t646");
           for (int i = 0; i < 3; ++i) node->tebu.permissions[i] = static_cast<char>(647 + i);
           node->tebu.short1 = 648;
           Set(node->tebu.texts[0], "t649");
           Set(node->tebu.texts[1], "t650");
           Set(node->tebu.texts[2], "t651");
           Set(node->tebu.texts[3], "t652");
           Set(node->tebu.texts[4], "t653");
           Set(node->tebu.texts[5], "t654");
           Set(node->tebu.texts[6], "t655");
           Set(node->tebu.texts[7], "t656");
           Set(node->tebu.texts[8], "t657");
           Set(node->tebu.texts[9], "t658");
           Set(node->tebu.text1, "t659");
           Set(node->tebu.text2, "t660");
         }
       });
     }},
    {"a_get_tebu_llb_o", [] {
       ExpectSameWire(xdr_a_get_tebu_llb_o, xdr_ts_o_get_tebu_ll_o, [](auto& r) {
         r.count = 1661;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->tebu.tebu, "t662");
           Set(node->tebu.name, "t663");
           Set(node->tebu.host, "t664");
           Set(node->tebu.owner_user, "t665");
           Set(node->tebu.owner_group, "t666");
           for (int i = 0; i < 3; ++i) node->tebu.permissions[i] = static_cast<char>(667 + i);
           node->tebu.short1 = 668;
           Set(node->tebu.texts[0], "t669");
           Set(node->tebu.texts[1], "t670");
           Set(node->tebu.texts[2], "t671");
           Set(node->tebu.texts[3], "t672");
           Set(node->tebu.texts[4], "t673");
           Set(node->tebu.texts[5], "t674");
           Set(node->tebu.texts[6], "t675");
           Set(node->tebu.texts[7], "t676");
           Set(node->tebu.texts[8], "t677");
           Set(node->tebu.texts[9], "t678");
           Set(node->tebu.text1, "t679");
           Set(node->tebu.text2, "t680");
         }
       });
     }},
    {"o_get_tebul_ll_o", [] {
       ExpectSameWire(xdr_o_get_tebul_ll_o, xdr_ts_o_get_tebul_ll_o, [](auto& r) {
         r.count = 1681;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->entry.tebu, "t682");
           Set(node->entry.entry, "t683");
           Set(node->entry.name, "t684");
           Set(node->entry.number, "t685");
           Set(node->entry.text, "t686");
           node->entry.flag = TRUE;
           node->entry.net_type = 688;
         }
       });
     }},
    {"o_get_tgroup_ll_o", [] {
       ExpectSameWire(xdr_o_get_tgroup_ll_o, xdr_ts_o_get_tgroup_ll_o, [](auto& r) {
         r.count = 1689;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->group.group, "t690");
           Set(node->group.name, "t691");
           Set(node->group.host, "t692");
           Set(node->group.owner_user, "t693");
           Set(node->group.owner_group, "t694");
           for (int i = 0; i < 3; ++i) node->group.permissions[i] = static_cast<char>(695 + i);
         }
       });
     }},
    {"a_get_tgroup_llb_o", [] {
       ExpectSameWire(xdr_a_get_tgroup_llb_o, xdr_ts_o_get_tgroup_ll_o, [](auto& r) {
         r.count = 1696;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->group.group, "t697");
           Set(node->group.name, "t698");
           Set(node->group.host, "t699");
           Set(node->group.owner_user, "t700");
           Set(node->group.owner_group, "t701");
           for (int i = 0; i < 3; ++i) node->group.permissions[i] = static_cast<char>(702 + i);
         }
       });
     }},
    {"o_get_tgroupl_ll_o", [] {
       ExpectSameWire(xdr_o_get_tgroupl_ll_o, xdr_ts_o_get_tgroupl_ll_o, [](auto& r) {
         r.count = 1703;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->member.group, "t704");
           Set(node->member.tebu, "t705");
           Set(node->member.entry, "t706");
         }
       });
     }},
    {"a_get_tgroupl_llb_o", [] {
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
         Set(r.start_tebu, "t721");
         r.count = 1722;
       });
     }},
    {"a_put_tebu_i", [] {
       ExpectSameWire(xdr_a_put_tebu_i, xdr_ts_a_put_tebu_i, [](auto& r) {
         Set(r.host, "t723");
         Set(r.user, "t724");
         Set(r.tebu.tebu, "t725");
         Set(r.tebu.name, "t726");
         Set(r.tebu.host, "t727");
         Set(r.tebu.owner_user, "t728");
         Set(r.tebu.owner_group, "t729");
         for (int i = 0; i < 3; ++i) r.tebu.permissions[i] = static_cast<char>(730 + i);
         r.tebu.short1 = 731;
         Set(r.tebu.texts[0], "t732");
         Set(r.tebu.texts[1], "t733");
         Set(r.tebu.texts[2], "t734");
         Set(r.tebu.texts[3], "t735");
         Set(r.tebu.texts[4], "t736");
         Set(r.tebu.texts[5], "t737");
         Set(r.tebu.texts[6], "t738");
         Set(r.tebu.texts[7], "t739");
         Set(r.tebu.texts[8], "t740");
         Set(r.tebu.texts[9], "t741");
         Set(r.tebu.text1, "t742");
         Set(r.tebu.text2, "t743");
       });
     }},
    {"a_get_tebul_i", [] {
       ExpectSameWire(xdr_a_get_tebul_i, xdr_ts_a_get_tebul_i, [](auto& r) {
         Set(r.host, "t744");
         Set(r.user, "t745");
         Set(r.tebu, "t746");
         Set(r.entry, "t747");
         r.execute = FALSE;
       });
     }},
    {"a_get_tebul_ll_i", [] {
       ExpectSameWire(xdr_a_get_tebul_ll_i, xdr_ts_a_get_tebul_ll_i, [](auto& r) {
         Set(r.host, "t749");
         Set(r.user, "t750");
         Set(r.tebu, "t751");
         r.net_type = 1752;
         Set(r.start_entry, "t753");
         r.count = 1754;
       });
     }},
    {"a_put_tebul_i", [] {
       ExpectSameWire(xdr_a_put_tebul_i, xdr_ts_a_put_tebul_i, [](auto& r) {
         Set(r.host, "t755");
         Set(r.user, "t756");
         Set(r.entry.tebu, "t757");
         Set(r.entry.entry, "t758");
         Set(r.entry.name, "t759");
         Set(r.entry.number, "t760");
         Set(r.entry.text, "t761");
         r.entry.flag = FALSE;
         r.entry.net_type = 763;
       });
     }},
    {"a_del_tebul_i", [] {
       ExpectSameWire(xdr_a_del_tebul_i, xdr_ts_a_del_tebul_i, [](auto& r) {
         Set(r.host, "t764");
         Set(r.user, "t765");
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
       ExpectSameWire(xdr_a_del_tgroup_i, xdr_ts_a_get_tgroup_i, [](auto& r) {
         Set(r.host, "t771");
         Set(r.user, "t772");
         Set(r.group, "t773");
       });
     }},
    {"a_get_tgroup_ll_i", [] {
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
         Set(r.group.group, "t782");
         Set(r.group.name, "t783");
         Set(r.group.host, "t784");
         Set(r.group.owner_user, "t785");
         Set(r.group.owner_group, "t786");
         for (int i = 0; i < 3; ++i) r.group.permissions[i] = static_cast<char>(787 + i);
       });
     }},
    {"a_get_tgroupl_ll_i", [] {
       ExpectSameWire(xdr_a_get_tgroupl_ll_i, xdr_ts_a_get_tgroupl_ll_i, [](auto& r) {
         Set(r.host, "t788");
         Set(r.user, "t789");
         Set(r.group, "t790");
         r.execute = TRUE;
       });
     }},
    {"a_get_tgroupl_llb_i", [] {
       ExpectSameWire(xdr_a_get_tgroupl_llb_i, xdr_ts_a_get_tgroupl_llb_i, [](auto& r) {
         Set(r.host, "t792");
         Set(r.user, "t793");
         Set(r.group, "t794");
         r.execute = TRUE;
         Set(r.start_tebu, "t796");
         Set(r.start_entry, "t797");
         r.count = 1798;
       });
     }},
    {"a_del_tgroupl_i", [] {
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
         r.short1 = 807;
       });
     }},
    {"a_query_extern_tebu_i", [] {
       ExpectSameWire(xdr_a_query_extern_tebu_i, xdr_ts_a_query_extern_tebu_i, [](auto& r) {
         Set(r.host, "t808");
         Set(r.user, "t809");
         Set(r.id, "t810");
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
         Set(r.entry.tebu, "t826");
         Set(r.entry.entry, "t827");
         Set(r.entry.name, "t828");
         Set(r.entry.number, "t829");
         Set(r.entry.text, "t830");
         r.entry.flag = TRUE;
         r.entry.net_type = 832;
         r.status = 833;
       });
     }},
    {"a_event_0", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 0;
         U(r).null_value = 834;
       });
     }},
    {"a_event_1", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 1;
         U(r).topf.pot = 835;
         U(r).topf.value = 1836;
         U(r).topf.short1 = 837;
       });
     }},
    {"a_event_2", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 2;
         U(r).doc.pot = 838;
         U(r).doc.faxid = 1839;
       });
     }},
    {"a_event_3", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 3;
         U(r).colour = 840;
       });
     }},
    {"a_event_4", [] {
       ExpectSameWire(xdr_a_event, xdr_ts_a_event, [](auto& r) {
         Version(r) = 4;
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
         U(r).pot = 845;
       });
     }},
    {"a_event_filter_2", [] {
       ExpectSameWire(xdr_a_event_filter, xdr_ts_a_event_filter, [](auto& r) {
         Version(r) = 2;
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
         Set(U(r).user, "t849");
       });
     }},
    {"a_subscribe_i", [] {
       ExpectSameWire(xdr_a_subscribe_i, xdr_ts_a_subscribe_i, [](auto& r) {
         r.login = 1850;
         r.ip = 1851;
         r.port = 852;
         r.short1 = 853;
         Version(r.filter) = 4;
         Set(U(r.filter).user, "t854");
       });
     }},
    {"a_unsubscribe_i", [] {
       ExpectSameWire(xdr_a_unsubscribe_i, xdr_ts_a_unsubscribe_i, [](auto& r) {
         r.login = 1855;
         r.ip = 1856;
         r.port = 857;
         r.flag = FALSE;
         Version(r.filter) = 4;
         Set(U(r.filter).user, "t859");
       });
     }},
    {"a_get_muser_line_o", [] {
       ExpectSameWire(xdr_a_get_muser_line_o, xdr_ts_a_get_muser_line_o, [](auto& r) {
         Set(r.mail, "t860");
         Set(r.extension, "t861");
         r.value = 1862;
       });
     }},
    {"a_del_muser_i", [] {
       ExpectSameWire(xdr_a_del_muser_i, xdr_ts_a_del_muser_i, [](auto& r) {
         Set(r.mail, "t863");
       });
     }},
    {"a_proc99_i", [] {
       ExpectSameWire(xdr_a_proc99_i, xdr_ts_a_proc99_i, [](auto& r) {
         Set(r.mail, "t864");
         r.count = 1865;
       });
     }},
    {"a_proc100_i", [] {
       ExpectSameWire(xdr_a_proc100_i, xdr_ts_a_proc100_i, [](auto& r) {
         Set(r.user, "t866");
         r.count = 1867;
       });
     }},
    {"a_proc99_o", [] {
       ExpectSameWire(xdr_a_proc99_o, xdr_ts_a_proc99_o, [](auto& r) {
         r.count = 1868;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->line.mail, "t869");
           Set(node->line.extension, "t870");
           node->line.value = 1871;
         }
       });
     }},
    {"a_put_gwuser_i_0", [] {
       ExpectSameWire(xdr_a_put_gwuser_i, xdr_ts_a_put_gwuser_i, [](auto& r) {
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
         U(r).v1.number = 1879;
       });
     }},
    {"a_del_gwuser_i_0", [] {
       ExpectSameWire(xdr_a_del_gwuser_i, xdr_ts_a_del_gwuser_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.type, "t880");
         Set(U(r).v0.mail, "t881");
       });
     }},
    {"a_get_gwuser_i_0", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.type, "t882");
         Set(U(r).v0.mail, "t883");
         U(r).v0.flag = FALSE;
       });
     }},
    {"a_get_gwuser_i_1", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.type, "t885");
         Set(U(r).v1.extension, "t886");
         U(r).v1.flag = TRUE;
       });
     }},
    {"a_get_gwuser_i_2", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 2;
         Set(U(r).v2.type, "t888");
         Set(U(r).v2.extension, "t889");
         U(r).v2.flag = FALSE;
         U(r).v2.number = 1891;
       });
     }},
    {"a_get_gwuser_i_3", [] {
       ExpectSameWire(xdr_a_get_gwuser_i, xdr_ts_a_get_gwuser_i, [](auto& r) {
         Version(r) = 3;
         Set(U(r).v3.type, "t892");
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
         r.status = 900;
       });
     }},
    {"a_get_gwuser_ll_i_0", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.type, "t901");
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
         U(r).v1.flag = FALSE;
       });
     }},
    {"a_get_gwuser_ll_i_2", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 2;
         Set(U(r).v2.type, "t909");
         Set(U(r).v2.start_extension, "t910");
         U(r).v2.count = 1911;
         U(r).v2.number = 1912;
       });
     }},
    {"a_get_gwuser_ll_i_3", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_i, xdr_ts_a_get_gwuser_ll_i, [](auto& r) {
         Version(r) = 3;
         Set(U(r).v3.type, "t913");
         Set(U(r).v3.start_mail, "t914");
         U(r).v3.count = 1915;
         U(r).v3.number = 1916;
       });
     }},
    {"a_get_gwuser_ll_o", [] {
       ExpectSameWire(xdr_a_get_gwuser_ll_o, xdr_ts_a_get_gwuser_ll_o, [](auto& r) {
         r.count = 1917;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->user) = 1;
           Set(U(node->user).v1.type, "t918");
           Set(U(node->user).v1.mail, "t919");
           Set(U(node->user).v1.extension, "t920");
           U(node->user).v1.number = 1921;
         }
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
         r.count = 1926;
       });
     }},
    {"a_get_boardl_o", [] {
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
         r.colour = 931;
         r.value = 1932;
         Set(r.text, "t933");
       });
     }},
    {"a_put_board_i", [] {
       ExpectSameWire(xdr_a_put_board_i, xdr_ts_a_put_board_i, [](auto& r) {
         r.colour = 934;
         Set(r.user, "t935");
         Set(r.text, "t936");
       });
     }},
    {"a_get_reply_addr_i_0", [] {
       ExpectSameWire(xdr_a_get_reply_addr_i, xdr_ts_a_get_reply_addr_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 937;
         Set(U(r).v0.text, "t938");
         Set(U(r).v0.id, "t939");
         Set(U(r).v0.host, "t940");
       });
     }},
    {"a_reply_addr_0", [] {
       ExpectSameWire(xdr_a_reply_addr, xdr_ts_a_reply_addr, [](auto& r) {
         Version(r) = 0;
         U(r).v0.key.short1 = 941;
         Set(U(r).v0.key.text, "t942");
         Set(U(r).v0.key.id, "t943");
         Set(U(r).v0.key.host, "t944");
         Set(U(r).v0.text, "t945");
         U(r).v0.flag = FALSE;
         U(r).v0.short2 = 947;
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
         U(r.entry).v0.flag = TRUE;
         U(r.entry).v0.short2 = 956;
         U(r.entry).v0.value1 = 1957;
         U(r.entry).v0.value2 = 1958;
         r.status = 959;
       });
     }},
    {"o_alpha", [] {
       ExpectSameWire(xdr_o_alpha, xdr_ts_o_alpha, [](auto& r) {
         Set(r.host, "t960");
         Set(r.net_type, "t961");
         Set(r.comment, "t962");
       });
     }},
    {"o_alpha_ll_o", [] {
       ExpectSameWire(xdr_o_alpha_ll_o, xdr_ts_o_alpha_ll_o, [](auto& r) {
         r.count = 1963;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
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
         r.paper_size = 975;
         r.split_page = 976;
       });
     }},
    {"a_get_printer_ll_o", [] {
       ExpectSameWire(xdr_a_get_printer_ll_o, xdr_ts_a_get_printer_ll_o, [](auto& r) {
         r.count = 1977;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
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
           Set(node->group.name, "t998");
           Set(node->group.comment, "t999");
         }
       });
     }},
    {"o_groupl", [] {
       ExpectSameWire(xdr_o_groupl, xdr_ts_o_groupl, [](auto& r) {
         Set(r.group, "t1000");
         Set(r.host, "t1001");
         Set(r.user, "t1002");
       });
     }},
    {"o_get_groupl_ll_o", [] {
       ExpectSameWire(xdr_o_get_groupl_ll_o, xdr_ts_o_get_groupl_ll_o, [](auto& r) {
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
         r.flag = FALSE;
       });
     }},
    {"o_config_ll_o", [] {
       ExpectSameWire(xdr_o_config_ll_o, xdr_ts_o_config_ll_o, [](auto& r) {
         r.status = 1017;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->value.name, "t1018");
           Set(node->value.value, "t1019");
           node->value.flag = FALSE;
         }
         r.status2 = 1021;
       });
     }},
    {"o_config_ll_i_0", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.name, "t1022");
         U(r).v0.short1 = 1023;
         U(r).v0.short2 = 1024;
         U(r).v0.flag = TRUE;
       });
     }},
    {"o_config_ll_i_1", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.name, "t1026");
         U(r).v1.short1 = 1027;
         U(r).v1.flag = FALSE;
       });
     }},
    {"a_proc29_o", [] {
       ExpectSameWire(xdr_a_proc29_o, xdr_ts_a_proc29_o, [](auto& r) {
         Set(r.id, "t1029");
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
         Set(U(r).v1.text1, "t1049");
         Set(U(r).v1.text2, "t1050");
       });
     }},
    {"a_proc117_o_0", [] {
       ExpectSameWire(xdr_a_proc117_o, xdr_ts_a_proc117_o, [](auto& r) {
         Version(r) = 0;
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
         Set(U(r).v0.text1, "t1061");
         Set(U(r).v0.text2, "t1062");
         U(r).v0.flag = TRUE;
       });
     }},
    {"a_proc127_i_0", [] {
       ExpectSameWire(xdr_a_proc127_i, xdr_ts_a_proc127_i, [](auto& r) {
         Version(r) = 0;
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
         U(r).v0.value = 2072;
       });
     }},
    {"a_proc128_i_1", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 1;
         U(r).v1.short1 = 1073;
         U(r).v1.value1 = 2074;
         Set(U(r).v1.text, "t1075");
         U(r).v1.value2 = 2076;
       });
     }},
    {"a_proc128_i_2", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 2;
         U(r).v2.short1 = 1077;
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
         r.status = 1100;
       });
     }},
    {"a_proc71_i", [] {
       ExpectSameWire(xdr_a_proc71_i, xdr_ts_a_proc71_i, [](auto& r) {
         Set(r.user, "t1101");
         Set(r.text, "t1102");
         r.value1 = 2103;
         r.value2 = 2104;
       });
     }},
    {"a_proc73_i", [] {
       ExpectSameWire(xdr_a_proc73_i, xdr_ts_a_proc73_i, [](auto& r) {
         Set(r.text, "t1105");
         r.data = Bytes(1106, 3);
       });
     }},
    {"a_proc1000_i", [] {
       ExpectSameWire(xdr_a_proc1000_i, xdr_ts_a_proc1000_i, [](auto& r) {
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->text, "t1107");
         }
       });
     }},
    {"a_proc1004_i", [] {
       ExpectSameWire(xdr_a_proc1004_i, xdr_ts_a_proc1004_i, [](auto& r) {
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
         Set(U(r).v1.text, "t1126");
         U(r).v1.flag = TRUE;
       });
     }},
    {"a_proc1011_i_0", [] {
       ExpectSameWire(xdr_a_proc1011_i, xdr_ts_a_proc1011_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0.short1 = 1128;
         U(r).v0.value = 2129;
       });
     }},
    {"o_faxg", [] {
       ExpectSameWire(xdr_o_faxg, xdr_ts_o_faxg, [](auto& r) {
         Set(r.type_name, "t1130");
         Set(r.comment, "t1131");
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
           node->type.min_lines = 1139;
           node->type.max_lines = 1140;
           node->type.device_caps = 2141;
           node->type.line_caps = 2142;
         }
       });
     }},
    {"o_faxl", [] {
       ExpectSameWire(xdr_o_faxl, xdr_ts_o_faxl, [](auto& r) {
         Set(r.line_id, "t1143");
         Set(r.theta_id, "t1144");
         Set(r.alpha_id, "t1145");
         Set(r.typ_id, "t1146");
         r.line_number = 1147;
         Set(r.box_id, "t1148");
         Set(r.tsi, "t1149");
         r.line_conf = 2150;
         Set(r.get_external_line, "t1151");
         r.device_conf = 2152;
         r.scanner_resolution = 2153;
         Set(r.comment, "t1154");
         Set(r.scanner_user_host, "t1155");
         Set(r.scanner_user_name, "t1156");
         r.scanner_timeout = 1157;
         Set(r.physical_device, "t1158");
         r.scanner_page_wait = 1159;
         Set(r.headline, "t1160");
       });
     }},
    {"a_get_faxl_ll_o", [] {
       ExpectSameWire(xdr_a_get_faxl_ll_o, xdr_ts_a_get_faxl_ll_o, [](auto& r) {
         r.count = 2161;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->device.line_id, "t1162");
           Set(node->device.theta_id, "t1163");
           Set(node->device.alpha_id, "t1164");
           Set(node->device.typ_id, "t1165");
           node->device.line_number = 1166;
           Set(node->device.box_id, "t1167");
           Set(node->device.tsi, "t1168");
           node->device.line_conf = 2169;
           Set(node->device.get_external_line, "t1170");
           node->device.device_conf = 2171;
           node->device.scanner_resolution = 2172;
           Set(node->device.comment, "t1173");
           Set(node->device.scanner_user_host, "t1174");
           Set(node->device.scanner_user_name, "t1175");
           node->device.scanner_timeout = 1176;
           Set(node->device.physical_device, "t1177");
           node->device.scanner_page_wait = 1178;
           Set(node->device.headline, "t1179");
         }
       });
     }},
    {"a_get_frei_ll_o", [] {
       ExpectSameWire(xdr_a_get_frei_ll_o, xdr_ts_a_get_faxl_ll_o, [](auto& r) {
         r.count = 2180;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->device.line_id, "t1181");
           Set(node->device.theta_id, "t1182");
           Set(node->device.alpha_id, "t1183");
           Set(node->device.typ_id, "t1184");
           node->device.line_number = 1185;
           Set(node->device.box_id, "t1186");
           Set(node->device.tsi, "t1187");
           node->device.line_conf = 2188;
           Set(node->device.get_external_line, "t1189");
           node->device.device_conf = 2190;
           node->device.scanner_resolution = 2191;
           Set(node->device.comment, "t1192");
           Set(node->device.scanner_user_host, "t1193");
           Set(node->device.scanner_user_name, "t1194");
           node->device.scanner_timeout = 1195;
           Set(node->device.physical_device, "t1196");
           node->device.scanner_page_wait = 1197;
           Set(node->device.headline, "t1198");
         }
       });
     }},
    {"a_faxl_v0", [] {
       ExpectSameWire(xdr_a_faxl_v0, xdr_ts_a_faxl_v0, [](auto& r) {
         Set(r.line_id, "t1199");
         Set(r.theta_id, "t1200");
         Set(r.alpha_id, "t1201");
         Set(r.typ_id, "t1202");
         r.line_number = 1203;
         Set(r.box_id, "t1204");
         Set(r.tsi, "t1205");
         r.line_conf = 2206;
         Set(r.get_external_line, "t1207");
         Set(r.get_internal_line, "t1208");
         r.device_conf = 2209;
         Set(r.comment, "t1210");
         Set(r.physical_device, "t1211");
         Set(r.headline, "t1212");
         r.min_digits = 1213;
         r.max_digits = 1214;
         r.wait_digit_timeout = 1215;
         r.skip_digits = 1216;
         Set(r.number_prefix, "t1217");
         r.account_factor = 2218;
         Set(r.account_unit, "t1219");
         Set(r.extra_parameters, "t1220");
         Set(r.scanner_user_host, "t1221");
         Set(r.scanner_user_name, "t1222");
         r.scanner_timeout = 1223;
         r.scanner_page_wait = 1224;
         r.scanner_resolution = 2225;
         Set(r.calling_party_number, "t1226");
         Set(r.calling_party_subaddress, "t1227");
         Set(r.called_party_number, "t1228");
         Set(r.called_party_subaddress, "t1229");
         r.max_record_time = 2230;
         r.silence_timeout = 2231;
       });
     }},
    {"a_faxl_v1", [] {
       ExpectSameWire(xdr_a_faxl_v1, xdr_ts_a_faxl_v1, [](auto& r) {
         Set(r.line_id, "t1232");
         Set(r.theta_id, "t1233");
         Set(r.alpha_id, "t1234");
         Set(r.typ_id, "t1235");
         r.line_number = 1236;
         Set(r.box_id, "t1237");
         Set(r.tsi, "t1238");
         r.line_conf = 2239;
         Set(r.get_external_line, "t1240");
         Set(r.get_internal_line, "t1241");
         r.device_conf = 2242;
         Set(r.comment, "t1243");
         Set(r.physical_device, "t1244");
         Set(r.headline, "t1245");
         r.min_digits = 1246;
         r.max_digits = 1247;
         r.wait_digit_timeout = 1248;
         r.skip_digits = 1249;
         Set(r.number_prefix, "t1250");
         r.account_factor = 2251;
         Set(r.account_unit, "t1252");
         Set(r.extra_parameters, "t1253");
         Set(r.scanner_user_host, "t1254");
         Set(r.scanner_user_name, "t1255");
         r.scanner_timeout = 1256;
         r.scanner_page_wait = 1257;
         r.scanner_resolution = 2258;
         Set(r.calling_party_number, "t1259");
         Set(r.calling_party_subaddress, "t1260");
         Set(r.called_party_number, "t1261");
         Set(r.called_party_subaddress, "t1262");
         r.max_record_time = 2263;
         r.silence_timeout = 2264;
         Set(r.csi_prefix, "t1265");
       });
     }},
    {"a_faxl_new_0", [] {
       ExpectSameWire(xdr_a_faxl_new, xdr_ts_a_faxl_new, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.line_id, "t1266");
         Set(U(r).v0.theta_id, "t1267");
         Set(U(r).v0.alpha_id, "t1268");
         Set(U(r).v0.typ_id, "t1269");
         U(r).v0.line_number = 1270;
         Set(U(r).v0.box_id, "t1271");
         Set(U(r).v0.tsi, "t1272");
         U(r).v0.line_conf = 2273;
         Set(U(r).v0.get_external_line, "t1274");
         Set(U(r).v0.get_internal_line, "t1275");
         U(r).v0.device_conf = 2276;
         Set(U(r).v0.comment, "t1277");
         Set(U(r).v0.physical_device, "t1278");
         Set(U(r).v0.headline, "t1279");
         U(r).v0.min_digits = 1280;
         U(r).v0.max_digits = 1281;
         U(r).v0.wait_digit_timeout = 1282;
         U(r).v0.skip_digits = 1283;
         Set(U(r).v0.number_prefix, "t1284");
         U(r).v0.account_factor = 2285;
         Set(U(r).v0.account_unit, "t1286");
         Set(U(r).v0.extra_parameters, "t1287");
         Set(U(r).v0.scanner_user_host, "t1288");
         Set(U(r).v0.scanner_user_name, "t1289");
         U(r).v0.scanner_timeout = 1290;
         U(r).v0.scanner_page_wait = 1291;
         U(r).v0.scanner_resolution = 2292;
         Set(U(r).v0.calling_party_number, "t1293");
         Set(U(r).v0.calling_party_subaddress, "t1294");
         Set(U(r).v0.called_party_number, "t1295");
         Set(U(r).v0.called_party_subaddress, "t1296");
         U(r).v0.max_record_time = 2297;
         U(r).v0.silence_timeout = 2298;
       });
     }},
    {"a_faxl_new_1", [] {
       ExpectSameWire(xdr_a_faxl_new, xdr_ts_a_faxl_new, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.line_id, "t1299");
         Set(U(r).v1.theta_id, "t1300");
         Set(U(r).v1.alpha_id, "t1301");
         Set(U(r).v1.typ_id, "t1302");
         U(r).v1.line_number = 1303;
         Set(U(r).v1.box_id, "t1304");
         Set(U(r).v1.tsi, "t1305");
         U(r).v1.line_conf = 2306;
         Set(U(r).v1.get_external_line, "t1307");
         Set(U(r).v1.get_internal_line, "t1308");
         U(r).v1.device_conf = 2309;
         Set(U(r).v1.comment, "t1310");
         Set(U(r).v1.physical_device, "t1311");
         Set(U(r).v1.headline, "t1312");
         U(r).v1.min_digits = 1313;
         U(r).v1.max_digits = 1314;
         U(r).v1.wait_digit_timeout = 1315;
         U(r).v1.skip_digits = 1316;
         Set(U(r).v1.number_prefix, "t1317");
         U(r).v1.account_factor = 2318;
         Set(U(r).v1.account_unit, "t1319");
         Set(U(r).v1.extra_parameters, "t1320");
         Set(U(r).v1.scanner_user_host, "t1321");
         Set(U(r).v1.scanner_user_name, "t1322");
         U(r).v1.scanner_timeout = 1323;
         U(r).v1.scanner_page_wait = 1324;
         U(r).v1.scanner_resolution = 2325;
         Set(U(r).v1.calling_party_number, "t1326");
         Set(U(r).v1.calling_party_subaddress, "t1327");
         Set(U(r).v1.called_party_number, "t1328");
         Set(U(r).v1.called_party_subaddress, "t1329");
         U(r).v1.max_record_time = 2330;
         U(r).v1.silence_timeout = 2331;
         Set(U(r).v1.csi_prefix, "t1332");
       });
     }},
    {"a_get_faxl_new_i_0", [] {
       ExpectSameWire(xdr_a_get_faxl_new_i, xdr_ts_a_get_faxl_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0, "t1333");
       });
     }},
    {"a_get_faxl_new_i_1", [] {
       ExpectSameWire(xdr_a_get_faxl_new_i, xdr_ts_a_get_faxl_new_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.line_id, "t1334");
         U(r).v1.selection = 2335;
       });
     }},
    {"a_get_faxl_new_o", [] {
       ExpectSameWire(xdr_a_get_faxl_new_o, xdr_ts_a_get_faxl_new_o, [](auto& r) {
         Version(r.device) = 1;
         Set(U(r.device).v1.line_id, "t1336");
         Set(U(r.device).v1.theta_id, "t1337");
         Set(U(r.device).v1.alpha_id, "t1338");
         Set(U(r.device).v1.typ_id, "t1339");
         U(r.device).v1.line_number = 1340;
         Set(U(r.device).v1.box_id, "t1341");
         Set(U(r.device).v1.tsi, "t1342");
         U(r.device).v1.line_conf = 2343;
         Set(U(r.device).v1.get_external_line, "t1344");
         Set(U(r.device).v1.get_internal_line, "t1345");
         U(r.device).v1.device_conf = 2346;
         Set(U(r.device).v1.comment, "t1347");
         Set(U(r.device).v1.physical_device, "t1348");
         Set(U(r.device).v1.headline, "t1349");
         U(r.device).v1.min_digits = 1350;
         U(r.device).v1.max_digits = 1351;
         U(r.device).v1.wait_digit_timeout = 1352;
         U(r.device).v1.skip_digits = 1353;
         Set(U(r.device).v1.number_prefix, "t1354");
         U(r.device).v1.account_factor = 2355;
         Set(U(r.device).v1.account_unit, "t1356");
         Set(U(r.device).v1.extra_parameters, "t1357");
         Set(U(r.device).v1.scanner_user_host, "t1358");
         Set(U(r.device).v1.scanner_user_name, "t1359");
         U(r.device).v1.scanner_timeout = 1360;
         U(r.device).v1.scanner_page_wait = 1361;
         U(r.device).v1.scanner_resolution = 2362;
         Set(U(r.device).v1.calling_party_number, "t1363");
         Set(U(r.device).v1.calling_party_subaddress, "t1364");
         Set(U(r.device).v1.called_party_number, "t1365");
         Set(U(r.device).v1.called_party_subaddress, "t1366");
         U(r.device).v1.max_record_time = 2367;
         U(r.device).v1.silence_timeout = 2368;
         Set(U(r.device).v1.csi_prefix, "t1369");
         r.status = 1370;
       });
     }},
    {"a_del_faxl_new_i_0", [] {
       ExpectSameWire(xdr_a_del_faxl_new_i, xdr_ts_a_del_faxl_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0, "t1371");
       });
     }},
    {"a_get_faxl_new_ll_i_0", [] {
       ExpectSameWire(xdr_a_get_faxl_new_ll_i, xdr_ts_a_get_faxl_new_ll_i, [](auto& r) {
         Version(r) = 0;
         U(r).v0 = 2372;
       });
     }},
    {"a_get_faxl_new_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_faxl_new_ll_i, xdr_ts_a_get_faxl_new_ll_i, [](auto& r) {
         Version(r) = 1;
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
           Set(U(node->device).v1.line_id, "t1376");
           Set(U(node->device).v1.theta_id, "t1377");
           Set(U(node->device).v1.alpha_id, "t1378");
           Set(U(node->device).v1.typ_id, "t1379");
           U(node->device).v1.line_number = 1380;
           Set(U(node->device).v1.box_id, "t1381");
           Set(U(node->device).v1.tsi, "t1382");
           U(node->device).v1.line_conf = 2383;
           Set(U(node->device).v1.get_external_line, "t1384");
           Set(U(node->device).v1.get_internal_line, "t1385");
           U(node->device).v1.device_conf = 2386;
           Set(U(node->device).v1.comment, "t1387");
           Set(U(node->device).v1.physical_device, "t1388");
           Set(U(node->device).v1.headline, "t1389");
           U(node->device).v1.min_digits = 1390;
           U(node->device).v1.max_digits = 1391;
           U(node->device).v1.wait_digit_timeout = 1392;
           U(node->device).v1.skip_digits = 1393;
           Set(U(node->device).v1.number_prefix, "t1394");
           U(node->device).v1.account_factor = 2395;
           Set(U(node->device).v1.account_unit, "t1396");
           Set(U(node->device).v1.extra_parameters, "t1397");
           Set(U(node->device).v1.scanner_user_host, "t1398");
           Set(U(node->device).v1.scanner_user_name, "t1399");
           U(node->device).v1.scanner_timeout = 1400;
           U(node->device).v1.scanner_page_wait = 1401;
           U(node->device).v1.scanner_resolution = 2402;
           Set(U(node->device).v1.calling_party_number, "t1403");
           Set(U(node->device).v1.calling_party_subaddress, "t1404");
           Set(U(node->device).v1.called_party_number, "t1405");
           Set(U(node->device).v1.called_party_subaddress, "t1406");
           U(node->device).v1.max_record_time = 2407;
           U(node->device).v1.silence_timeout = 2408;
           Set(U(node->device).v1.csi_prefix, "t1409");
         }
         r.status = 1410;
       });
     }},
    {"o_route", [] {
       ExpectSameWire(xdr_o_route, xdr_ts_o_route, [](auto& r) {
         Set(r.route_name, "t1411");
         Set(r.comment, "t1412");
         Set(r.extension, "t1413");
         Set(r.tsi, "t1414");
         Set(r.user_host, "t1415");
         Set(r.user_name, "t1416");
         Set(r.group_name, "t1417");
       });
     }},
    {"o_get_route_ll_o", [] {
       ExpectSameWire(xdr_o_get_route_ll_o, xdr_ts_o_get_route_ll_o, [](auto& r) {
         r.count = 2418;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Set(node->route.route_name, "t1419");
           Set(node->route.comment, "t1420");
           Set(node->route.extension, "t1421");
           Set(node->route.tsi, "t1422");
           Set(node->route.user_host, "t1423");
           Set(node->route.user_name, "t1424");
           Set(node->route.group_name, "t1425");
         }
       });
     }},
    {"a_route_new_0", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.route_name, "t1426");
         Set(U(r).v0.comment, "t1427");
         Set(U(r).v0.extension, "t1428");
         Set(U(r).v0.tsi, "t1429");
         Set(U(r).v0.user_host, "t1430");
         Set(U(r).v0.user_name, "t1431");
         Set(U(r).v0.group_name, "t1432");
         Set(U(r).v0.poll_server, "t1433");
         U(r).v0.poll_document = 2434;
       });
     }},
    {"a_route_new_1", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.route_name, "t1435");
         Set(U(r).v1.comment, "t1436");
         Set(U(r).v1.extension, "t1437");
         Set(U(r).v1.tsi, "t1438");
         Set(U(r).v1.user_host, "t1439");
         Set(U(r).v1.user_name, "t1440");
         Set(U(r).v1.group_name, "t1441");
         Set(U(r).v1.poll_server, "t1442");
         U(r).v1.poll_document = 2443;
       });
     }},
    {"a_get_route_new_i_0", [] {
       ExpectSameWire(xdr_a_get_route_new_i, xdr_ts_a_get_route_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0, "t1444");
       });
     }},
    {"a_get_route_new_i_1", [] {
       ExpectSameWire(xdr_a_get_route_new_i, xdr_ts_a_get_route_new_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.route_name, "t1445");
         U(r).v1.number = 2446;
       });
     }},
    {"a_get_route_new_o", [] {
       ExpectSameWire(xdr_a_get_route_new_o, xdr_ts_a_get_route_new_o, [](auto& r) {
         Version(r.route) = 1;
         Set(U(r.route).v1.route_name, "t1447");
         Set(U(r.route).v1.comment, "t1448");
         Set(U(r.route).v1.extension, "t1449");
         Set(U(r.route).v1.tsi, "t1450");
         Set(U(r.route).v1.user_host, "t1451");
         Set(U(r.route).v1.user_name, "t1452");
         Set(U(r.route).v1.group_name, "t1453");
         Set(U(r.route).v1.poll_server, "t1454");
         U(r.route).v1.poll_document = 2455;
         r.status = 1456;
       });
     }},
    {"a_del_route_new_i_0", [] {
       ExpectSameWire(xdr_a_del_route_new_i, xdr_ts_a_del_route_new_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0, "t1457");
       });
     }},
    {"a_get_route_new_ll_i_0", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.start, "t1458");
         U(r).v0.count = 2459;
       });
     }},
    {"a_get_route_new_ll_i_1", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.start, "t1460");
         U(r).v1.count = 2461;
         U(r).v1.number = 2462;
       });
     }},
    {"a_get_route_new_ll_o", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_o, xdr_ts_a_get_route_new_ll_o, [](auto& r) {
         r.count = 2463;
         for (int i = 0; i < 2; ++i) {
           auto* node = Append(&r.list);
           Version(node->route) = 1;
           Set(U(node->route).v1.route_name, "t1464");
           Set(U(node->route).v1.comment, "t1465");
           Set(U(node->route).v1.extension, "t1466");
           Set(U(node->route).v1.tsi, "t1467");
           Set(U(node->route).v1.user_host, "t1468");
           Set(U(node->route).v1.user_name, "t1469");
           Set(U(node->route).v1.group_name, "t1470");
           Set(U(node->route).v1.poll_server, "t1471");
           U(node->route).v1.poll_document = 2472;
         }
         r.status = 1473;
       });
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, EveryFieldByName, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
