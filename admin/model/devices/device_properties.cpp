// The properties of a device over its record, each behind its check: the
// hand-over (H), a type (T), a device or line capability of the type (D, L),
// a master of level 5 or more (V), a type that controls all lines (A), a
// primary device without secondary devices (P).
#include <cmath>
#include <cstring>
#include <string>

#include "admin/model/devices/device.h"
#include "admin/model/devices/device_record.h"
#include "admin/model/pattern/member_trace.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// The dial method and line access bits of LineConfSet.
constexpr LONG kTone = 0x8;
constexpr LONG kPulse = 0x10;
// The index is the GetLineType value and the entry its bit, so 3 is 0x4; index 0 has no bit and
// stands for none chosen.
constexpr LONG kLineAccess[] = {0, 0x1, 0x2, 0x4};  // by GetLineType

}  // namespace

// ------------------------------------------------------------------ checks

LONG Device::DeviceCaps() const {
  // Stays 0 without a type, so a capability test on it fails instead of calling through a null
  // type_. The checks call CheckType first, so the caller hears of the missing type and not of a
  // missing feature.
  LONG caps = 0;
  if (type_) type_->get_DeviceCapsSet(&caps);
  return caps;
}

// The line options of the type, in the same bit positions that the switches use in
// record_.line_conf: 0x20 here allows EnableSpeaker to set 0x20 there.
LONG Device::LineCaps() const {
  LONG caps = 0;
  if (type_) type_->get_LineCapsSet(&caps);
  return caps;
}

// Builds on Check(), so a getter or setter that uses this needs no Check() of its own. After S_OK
// type_ is not null, which get_MaxLines and get_MinLines rely on when they call through it.
HRESULT Device::CheckType() {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!type_) return Fail(Class(), E_ACCESSDENIED, "You must specify a device type");
  return S_OK;
}

HRESULT Device::CheckDeviceCaps(LONG mask) {
  HRESULT hr = CheckType();
  if (FAILED(hr)) return hr;
  // One common bit is enough. EnableFax passes 0x3, so a type with only 0x1 gives 0x1 & 0x3 = 0x1
  // and is accepted, and the switch then sets both bits in device_conf. The mask is also printed
  // in the message, in hex.
  if (!(DeviceCaps() & mask)) return Fail(Class(), E_INVALIDARG, "This feature is not available (%x)", mask);
  return S_OK;
}

HRESULT Device::CheckLineCaps(LONG mask) {
  HRESULT hr = CheckType();
  if (FAILED(hr)) return hr;
  // The codes tell the cases apart: a missing type is E_ACCESSDENIED from CheckType, a type
  // without the feature E_INVALIDARG.
  if (!(LineCaps() & mask)) return Fail(Class(), E_INVALIDARG, "This feature is not available");
  return S_OK;
}

HRESULT Device::CheckLevel() {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (level_ < kFirstNewDeviceLevel)
    return Fail(Class(), E_ACCESSDENIED, "This method/property is not supported on your server version");
  return S_OK;
}

HRESULT Device::CheckAllLines() {
  LONG all = FALSE;
  // The public getter does the work: it runs CheckType and tests bit 0x400 of the device
  // capabilities. Its failure, such as a missing type, goes back unchanged and is not reported as
  // an illegal property.
  HRESULT hr = get_ControlsAllLines(&all);
  if (FAILED(hr)) return hr;
  if (!all) return Fail(Class(), E_ACCESSDENIED, "This property is illegal for the selected DeviceType");
  return S_OK;
}

HRESULT Device::CheckPrimaryAlone() {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!Primary()) return Fail(Class(), E_ACCESSDENIED, "This property is read only on a secondary device");
  // The count includes the primary itself: 1 passes, 2 means one secondary device and is refused.
  if (line_count_ > 1)
    return FailLabel(Class(), E_ACCESSDENIED, "DevHasMoreLines", "You must delete the secondary devices");
  return S_OK;
}

// ------------------------------------------------------ the plain fields

// A getter: the check, then the value.
#define ZT_DEVICE_GET(Name, CheckCall, Type, Value)      \
  HRESULT Device::get_##Name(Type* pVal) {               \
    HRESULT hr = S_OK;                                    \
    ZT_ADMIN_TRACE("get_" #Name, hr);                     \
    if (!pVal) return hr = E_POINTER;                     \
    if (FAILED(hr = CheckCall)) return hr;                \
    *pVal = (Value);                                      \
    return hr;                                            \
  }
// A setter of a number, stored unchecked after the check.
#define ZT_DEVICE_PUT_NUMBER(Name, CheckCall, Type, field) \
  HRESULT Device::put_##Name(Type newVal) {                \
    HRESULT hr = S_OK;                                      \
    ZT_ADMIN_TRACE("put_" #Name, hr);                       \
    if (FAILED(hr = CheckCall)) return hr;                  \
    record_.field = newVal;                                 \
    return hr;                                              \
  }
// Reading and writing share one check here; a property whose two sides differ is spelled out with
// the separate macros, as CsiPrefix is. In the getter a failed check leaves *pVal as the caller
// had it, while the text getter sets it to null first.
#define ZT_DEVICE_NUMBER(Name, CheckCall, Type, field) \
  ZT_DEVICE_GET(Name, CheckCall, Type, record_.field)  \
  ZT_DEVICE_PUT_NUMBER(Name, CheckCall, Type, field)

// A text field: a new BSTR on a get; cut to the field on a put.
#define ZT_DEVICE_TEXT_GET(Name, CheckCall, field)                                            \
  HRESULT Device::get_##Name(BSTR* pVal) {                                                   \
    HRESULT hr = S_OK;                                                                        \
    ZT_ADMIN_TRACE("get_" #Name, hr);                                                         \
    if (!pVal) return hr = E_POINTER;                                                         \
    *pVal = nullptr;                                                                          \
    if (FAILED(hr = CheckCall)) return hr;                                                    \
    *pVal = zt::com::AnsiToBstr(ztxdr::FieldText(record_.field));                             \
    return hr = *pVal ? S_OK : FailOutOfMemory();                                             \
  }
// sizeof gives the size of the array in the record, so field must be a char array and not a
// pointer; the cut then follows the field when its declaration changes.
#define ZT_DEVICE_TEXT_PUT(Name, CheckCall, field)                         \
  HRESULT Device::put_##Name(BSTR newVal) {                               \
    HRESULT hr = S_OK;                                                     \
    ZT_ADMIN_TRACE("put_" #Name, hr);                                      \
    if (FAILED(hr = CheckCall)) return hr;                                 \
    zt::com::BstrToAnsiField(newVal, record_.field, sizeof record_.field); \
    return hr;                                                             \
  }
#define ZT_DEVICE_TEXT(Name, CheckCall, field) \
  ZT_DEVICE_TEXT_GET(Name, CheckCall, field)   \
  ZT_DEVICE_TEXT_PUT(Name, CheckCall, field)

// DeviceName, IsNew and LineNumber get no setter from this table; line_number is written by
// put_ConfiguredLines. LineConfSet and DeviceConfSet replace the whole words that the switches,
// DialType and GetLineType change bit by bit, without asking the type. CsiPrefix can be read at
// any level but written only from kFirstNewDeviceLevel on.
ZT_DEVICE_TEXT_GET(DeviceName, Check(), line_id)
ZT_DEVICE_GET(IsNew, Check(), LONG, is_new_)
ZT_DEVICE_GET(LineNumber, Check(), SHORT, record_.line_number)
ZT_DEVICE_TEXT(TSI, Check(), tsi)
ZT_DEVICE_NUMBER(LineConfSet, Check(), LONG, line_conf)
ZT_DEVICE_NUMBER(DeviceConfSet, Check(), LONG, device_conf)
ZT_DEVICE_TEXT(GetExternalLine, Check(), get_external_line)
ZT_DEVICE_TEXT(Comment, Check(), comment)
ZT_DEVICE_NUMBER(ScannerTimeout, Check(), SHORT, scanner_timeout)
ZT_DEVICE_NUMBER(ScannerPageWait, Check(), SHORT, scanner_page_wait)
ZT_DEVICE_TEXT(PhysicalDevice, Check(), physical_device)
ZT_DEVICE_TEXT(Headline, Check(), headline)
ZT_DEVICE_TEXT(GetInternalLine, CheckLevel(), get_internal_line)
ZT_DEVICE_NUMBER(MinDigits, CheckLevel(), SHORT, min_digits)
ZT_DEVICE_NUMBER(MaxDigits, CheckLevel(), SHORT, max_digits)
ZT_DEVICE_NUMBER(WaitDigitTimeout, CheckLevel(), SHORT, wait_digit_timeout)
ZT_DEVICE_NUMBER(SkipDigits, CheckLevel(), SHORT, skip_digits)
ZT_DEVICE_TEXT(NumberPrefix, CheckLevel(), number_prefix)
ZT_DEVICE_TEXT(ExtraParameters, CheckLevel(), extra_parameters)
ZT_DEVICE_TEXT(AccountUnit, CheckLevel(), account_unit)
ZT_DEVICE_TEXT(CallingPartyNumber, CheckLevel(), calling_party_number)
ZT_DEVICE_TEXT(CallingPartySubaddress, CheckLevel(), calling_party_subaddress)
ZT_DEVICE_TEXT(CalledPartyNumber, CheckLevel(), called_party_number)
ZT_DEVICE_TEXT(CalledPartySubaddress, CheckLevel(), called_party_subaddress)
ZT_DEVICE_NUMBER(MaxRecordTime, CheckType(), LONG, max_record_time)
ZT_DEVICE_NUMBER(SilenceTimeout, CheckType(), LONG, silence_timeout)
ZT_DEVICE_TEXT_GET(CsiPrefix, Check(), csi_prefix)
ZT_DEVICE_TEXT_PUT(CsiPrefix, CheckLevel(), csi_prefix)

// ------------------------------------------------------- the capabilities

#define ZT_DEVICE_CAN(Name, caps, mask) ZT_DEVICE_GET(Name, CheckType(), LONG, (caps() & (mask)) ? TRUE : FALSE)
ZT_DEVICE_CAN(CanFAX, DeviceCaps, 0x3)
ZT_DEVICE_CAN(CanScan, DeviceCaps, 0x10)
ZT_DEVICE_CAN(CanPrint, DeviceCaps, 0x40)
ZT_DEVICE_CAN(CanReceive, DeviceCaps, 0x80)
ZT_DEVICE_CAN(CanSend, DeviceCaps, 0x100)
ZT_DEVICE_CAN(CanTELEX, DeviceCaps, 0x200)
ZT_DEVICE_CAN(CanISDN, DeviceCaps, 0x400)
ZT_DEVICE_CAN(ControlsAllLines, DeviceCaps, 0x400)
ZT_DEVICE_CAN(CanVOICE, DeviceCaps, 0x800)
ZT_DEVICE_CAN(CanSMS, DeviceCaps, 0x2000)
ZT_DEVICE_CAN(CanToneDial, LineCaps, kTone)
ZT_DEVICE_CAN(CanPulseDial, LineCaps, kPulse)
ZT_DEVICE_CAN(CanDialstrings, LineCaps, 0x1)
ZT_DEVICE_CAN(CanGround, LineCaps, 0x2)
ZT_DEVICE_CAN(CanFlash, LineCaps, 0x4)
ZT_DEVICE_CAN(CanSpeaker, LineCaps, 0x20)
ZT_DEVICE_CAN(CanJournalPrint, LineCaps, 0x40)
ZT_DEVICE_CAN(CanSendHardcopy, LineCaps, 0x200)
ZT_DEVICE_CAN(CanReceiveHardcopy, LineCaps, 0x400)
ZT_DEVICE_CAN(CanDID, LineCaps, 0x2000)
ZT_DEVICE_CAN(CanSilenceCompression, LineCaps, 0x8000)

// An option switch: TRUE needs the capability (a refusal clears the bits),
// FALSE clears the bits without any check.
#define ZT_DEVICE_ENABLE(Name, field, CheckFn, mask)                                 \
  ZT_DEVICE_GET(Name, CheckType(), LONG, (record_.field & (mask)) ? TRUE : FALSE)    \
  HRESULT Device::put_##Name(LONG newVal) {                                          \
    HRESULT hr = S_OK;                                                               \
    ZT_ADMIN_TRACE("put_" #Name, hr);                                                \
    record_.field &= ~(mask);                                                        \
    if (!newVal) return hr;                                                          \
    if (FAILED(hr = CheckFn(mask))) return hr;                                       \
    record_.field |= (mask);                                                         \
    return hr;                                                                       \
  }
ZT_DEVICE_ENABLE(EnableScan, device_conf, CheckDeviceCaps, 0x10)
ZT_DEVICE_ENABLE(EnablePrint, device_conf, CheckDeviceCaps, 0x40)
ZT_DEVICE_ENABLE(EnableReceive, device_conf, CheckDeviceCaps, 0x80)
ZT_DEVICE_ENABLE(EnableSend, device_conf, CheckDeviceCaps, 0x100)
ZT_DEVICE_ENABLE(EnableVOICE, device_conf, CheckDeviceCaps, 0x800)
ZT_DEVICE_ENABLE(EnableSMS, device_conf, CheckDeviceCaps, 0x2000)
ZT_DEVICE_ENABLE(EnableFax, device_conf, CheckDeviceCaps, 0x3)
ZT_DEVICE_ENABLE(EnableSpeaker, line_conf, CheckLineCaps, 0x20)
ZT_DEVICE_ENABLE(EnableJournalPrint, line_conf, CheckLineCaps, 0x40)
ZT_DEVICE_ENABLE(EnableSendHardcopy, line_conf, CheckLineCaps, 0x200)
ZT_DEVICE_ENABLE(EnableReceiveHardcopy, line_conf, CheckLineCaps, 0x400)
ZT_DEVICE_ENABLE(EnableDID, line_conf, CheckLineCaps, 0x2000)
ZT_DEVICE_ENABLE(EnableSilenceCompression, line_conf, CheckLineCaps, 0x8000)

// The debug features have no capability: both values pass the hand-over check.
#define ZT_DEVICE_DEBUG(Name, mask)                                              \
  ZT_DEVICE_GET(Name, Check(), LONG, (record_.line_conf & (mask)) ? TRUE : FALSE) \
  HRESULT Device::put_##Name(LONG newVal) {                                      \
    HRESULT hr = S_OK;                                                           \
    ZT_ADMIN_TRACE("put_" #Name, hr);                                            \
    if (FAILED(hr = Check())) return hr;                                         \
    if (newVal)                                                                  \
      record_.line_conf |= (mask);                                               \
    else                                                                         \
      record_.line_conf &= ~(mask);                                              \
    return hr;                                                                   \
  }
ZT_DEVICE_DEBUG(EnableDebugFeature1, 0x80)
ZT_DEVICE_DEBUG(EnableDebugFeature2, 0x100)

// ------------------------------------------------------- the type's lines

HRESULT Device::get_MaxLines(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MaxLines", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckType())) return hr;
  return hr = type_->get_MaxLines(pVal);
}

HRESULT Device::get_MinLines(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MinLines", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckType())) return hr;
  return hr = type_->get_MinLines(pVal);
}

// For a type that controls all lines, put_ConfiguredLines stores the number of lines in
// line_number as a negative value: a stored -8 is read here as 8, while LineNumber gives -8. A
// positive stored value is read as it is.
ZT_DEVICE_GET(ConfiguredLines, CheckAllLines(), SHORT,
              static_cast<SHORT>(record_.line_number < 0 ? -record_.line_number : record_.line_number))
HRESULT Device::put_ConfiguredLines(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_ConfiguredLines", hr);
  // Without this check the put would overwrite the line number of an ordinary device, which shares
  // the field.
  if (FAILED(hr = CheckAllLines())) return hr;
  record_.line_number = static_cast<SHORT>(-newVal);
  return hr;
}

// ------------------------------------------------ dial method, line access

// The getter stores the type's default when neither method is set.
HRESULT Device::get_DialType(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_DialType", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckType())) return hr;
  const LONG caps = LineCaps();
  // Applies only when the type has a dial method and the record has none. With caps 0x18 and
  // line_conf 0x40, tone wins and line_conf becomes 0x48, giving 1; with caps 0x10 it becomes
  // 0x50, giving 2. The read thus changes the record, and for such a type a DialType of 0 put
  // before does not last through it.
  if ((caps & (kTone | kPulse)) && !(record_.line_conf & (kTone | kPulse)))
    record_.line_conf |= (caps & kTone) ? kTone : kPulse;
  *pVal = (record_.line_conf & kTone) ? 1 : (record_.line_conf & kPulse) ? 2 : 0;
  return hr;
}

HRESULT Device::put_DialType(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_DialType", hr);
  if (FAILED(hr = CheckType())) return hr;
  if (newVal < 0 || newVal > 2) return hr = Fail(Class(), E_INVALIDARG, "Valid range for DialType is %d..%d", 0, 2);
  const LONG bit = newVal == 1 ? kTone : newVal == 2 ? kPulse : 0;
  // 0 asks for no capability, as it sets no bit. A refusal returns before line_conf is touched, so
  // the old method stays, unlike the option switches, which clear first.
  if (bit && FAILED(hr = CheckLineCaps(bit))) return hr;
  // Both bits are cleared before one is set, so the methods exclude each other and the other
  // options stay: for 2, 0x4A & ~0x18 is 0x42, and | 0x10 gives 0x52.
  record_.line_conf = (record_.line_conf & ~(kTone | kPulse)) | bit;
  return hr;
}

HRESULT Device::get_GetLineType(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_GetLineType", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckType())) return hr;
  *pVal = 0;
  // Runs downward and overwrites, so the lowest type whose bit is set is what remains: line_conf
  // 0x6 gives 3, then 2, and returns 2. Type 0 is not tested, since its entry is 0 and could match
  // nothing.
  for (SHORT type = 3; type >= 1; --type)
    if (record_.line_conf & kLineAccess[type]) *pVal = type;
  return hr;
}

HRESULT Device::put_GetLineType(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_GetLineType", hr);
  if (FAILED(hr = CheckType())) return hr;
  // Must precede the table access: kLineAccess has four entries, and newVal is its index.
  if (newVal < 0 || newVal > 3)
    return hr = Fail(Class(), E_INVALIDARG, "Valid range for GetLineType is %d..%d", 0, 3);
  const LONG bit = kLineAccess[newVal];
  if (bit && FAILED(hr = CheckLineCaps(bit))) return hr;
  // 0x7 covers the three access bits of kLineAccess, so one at most is left set. For 3, 0x2B &
  // ~0x7 is 0x28, and | 0x4 gives 0x2C; the 0x28 bits are untouched.
  record_.line_conf = (record_.line_conf & ~0x7) | bit;
  return hr;
}

// ---------------------------------------------------------- coded numbers

ZT_DEVICE_GET(ScannerResolution, Check(), SHORT,
              static_cast<SHORT>(record_.scanner_resolution == 1    ? 1
                                 : record_.scanner_resolution == 2  ? 2
                                 : record_.scanner_resolution == 32 ? 3
                                                                    : 0))
HRESULT Device::put_ScannerResolution(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_ScannerResolution", hr);
  if (FAILED(hr = Check())) return hr;
  if (newVal < 0 || newVal > 3)
    return hr = Fail(Class(), E_INVALIDARG, "The valid range for ScannerResolution is 0..3");
  // Only 3 is coded differently, as 32; 0, 1 and 2 are stored as they are. The getter turns 32
  // back into 3 and reads a stored value outside these codes as 0.
  record_.scanner_resolution = newVal == 3 ? 32 : newVal;
  return hr;
}

// The field is a whole number of 1/10000 units, so 11000 reads as 1.1; the double divisor keeps
// the fraction that an integer division would drop.
ZT_DEVICE_GET(AccountFactor, CheckLevel(), double, record_.account_factor / 10000.0)
// Rounded up to the next unit of 1/10000, but a product that is a whole
// number but for the binary approximation of the factor is that number: 1.1
// is 11000, not 11001. A factor the field cannot hold is refused.
HRESULT Device::put_AccountFactor(double newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_AccountFactor", hr);
  if (FAILED(hr = CheckLevel())) return hr;
  const double product = newVal * 10000.0;
  const double nearest = std::round(product);
  // A product within 1e-6 of a whole number counts as that number; anything further off goes up.
  // 1.1 gives a product at or next to 11000 and stays 11000, while 1.00001 gives about 10000.1 and
  // becomes 10001.
  const double units = std::fabs(product - nearest) < 1e-6 ? nearest : std::ceil(product);
  // Written as a negated range so that NaN is refused too, as both comparisons are false for it.
  // 2147483647 is the largest int32_t, and the test must come before the cast, which is undefined
  // for a double out of that range.
  if (!(units >= 0.0 && units <= 2147483647.0))
    return hr = Fail(Class(), E_INVALIDARG, "The valid range for AccountFactor is 0..214748.3647");
  record_.account_factor = static_cast<int32_t>(units);
  return hr;
}

}  // namespace zt::admin
