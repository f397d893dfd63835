/*
 * Converts device records between the newest form and the two older ones by copying field after
 * field. Macro lists name the fields an older form shares with the newest, and the same lists
 * drive both directions, so a field added to one is received and sent alike. The version 0 lists
 * extend those of the old record. Each conversion starts from a zeroed target, and fields outside
 * its lists stay that way.
 */
#include "admin/model/devices/device_record.h"

#include "common/xdr/fixed_fields.h"

namespace zt::admin {
namespace {

template <size_t To, size_t From>
void Copy(char (&to)[To], const char (&from)[From]) {
  ztxdr::SetFieldText(to, ztxdr::FieldText(from));
}

// The fields of the old record, by their common names.
#define ZT_OLD_DEVICE_TEXTS(X) \
  X(line_id) X(theta_id) X(alpha_id) X(typ_id) X(box_id) X(tsi) X(get_external_line) X(comment) \
  X(scanner_user_host) X(scanner_user_name) X(physical_device) X(headline)
#define ZT_OLD_DEVICE_NUMBERS(X) \
  X(line_number) X(line_conf) X(device_conf) X(scanner_resolution) X(scanner_timeout) X(scanner_page_wait)
// Version 0 is version 1 without the CSI prefix.
#define ZT_V0_DEVICE_TEXTS(X)                                                                                 \
  ZT_OLD_DEVICE_TEXTS(X) X(get_internal_line) X(number_prefix) X(account_unit) X(extra_parameters)          \
  X(calling_party_number) X(calling_party_subaddress) X(called_party_number) X(called_party_subaddress)
#define ZT_V0_DEVICE_NUMBERS(X)                                                                               \
  ZT_OLD_DEVICE_NUMBERS(X) X(min_digits) X(max_digits) X(wait_digit_timeout) X(skip_digits) X(account_factor) \
  X(max_record_time) X(silence_timeout)

// These expand to statements on variables called to and from, so a conversion must give its target
// and source exactly those names.
#define ZT_COPY_TEXT(f) Copy(to.f, from.f);
#define ZT_COPY_NUMBER(f) to.f = from.f;

}  // namespace

a_faxl_v1 DeviceFromOld(const o_faxl& from) {
  a_faxl_v1 to{};
  ZT_OLD_DEVICE_TEXTS(ZT_COPY_TEXT)
  ZT_OLD_DEVICE_NUMBERS(ZT_COPY_NUMBER)
  return to;
}

a_faxl_v1 DeviceFromV0(const a_faxl_v0& from) {
  a_faxl_v1 to{};
  ZT_V0_DEVICE_TEXTS(ZT_COPY_TEXT)
  ZT_V0_DEVICE_NUMBERS(ZT_COPY_NUMBER)
  return to;
}

o_faxl DeviceToOld(const a_faxl_v1& from) {
  o_faxl to{};
  ZT_OLD_DEVICE_TEXTS(ZT_COPY_TEXT)
  ZT_OLD_DEVICE_NUMBERS(ZT_COPY_NUMBER)
  return to;
}

a_faxl_v0 DeviceToV0(const a_faxl_v1& from) {
  a_faxl_v0 to{};
  ZT_V0_DEVICE_TEXTS(ZT_COPY_TEXT)
  ZT_V0_DEVICE_NUMBERS(ZT_COPY_NUMBER)
  return to;
}

}  // namespace zt::admin
