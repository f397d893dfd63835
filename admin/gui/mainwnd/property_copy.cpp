// The copy routines of a paste: each reads its object's settings from the
// source, one property at a time in its list's order, and writes them to the
// new object in memory; object-valued ones are assigned by reference. A
// property that fails to read or write is skipped.
#include <functional>
#include <type_traits>
#include <vector>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"

namespace zt::admin::gui {
namespace {

// One property carried from one object to another. The result is that of the read if it failed,
// otherwise that of the write.
template <class I>
using PropertyCopy = std::function<HRESULT(I* from, I* to)>;

// Releases what a getter handed over, which by COM rules belongs to the caller: strings are freed,
// interfaces released, plain numbers need nothing.
template <class V>
void Free(V& value) {
  // Tested before the pointer case, because BSTR is itself a pointer type and would otherwise
  // reach the branch that calls Release.
  if constexpr (std::is_same_v<V, BSTR>) {
    SysFreeString(value);
  } else if constexpr (std::is_pointer_v<V>) {
    if (value) value->Release();
  }
}

// Reads with `get`, writes with `put` (or the putref of an object).
template <class I, class V>
PropertyCopy<I> Prop(HRESULT (I::*get)(V*), HRESULT (I::*put)(V)) {
  return [get, put](I* from, I* to) {
    // Zeroed, so that Free finds null and not garbage when the getter fails without writing a
    // value.
    V value{};
    HRESULT hr = (from->*get)(&value);
    // A null object or string read successfully is written too, so an unset reference in the
    // source is passed on as unset.
    if (SUCCEEDED(hr)) hr = (to->*put)(value);
    // Runs whether or not the write succeeded; the setter has to keep its own copy or reference.
    Free(value);
    return hr;
  };
}

// The same for an indexed property.
template <class I, class V>
PropertyCopy<I> Indexed(HRESULT (I::*get)(SHORT, V*), HRESULT (I::*put)(SHORT, V), SHORT index) {
  // The index is captured by value, since the entry outlives the loop in UserProperties that makes
  // it.
  return [get, put, index](I* from, I* to) {
    V value{};
    HRESULT hr = (from->*get)(index, &value);
    if (SUCCEEDED(hr)) hr = (to->*put)(index, value);
    Free(value);
    return hr;
  };
}

// Runs the list in order. With either object null nothing is copied, and the result is true in
// both cases, so it says nothing about how many properties arrived.
template <class I>
bool CopyAll(const std::vector<PropertyCopy<I>>& properties, I* from, I* to) {
  if (!from || !to) return true;
  // The HRESULT is dropped on purpose of the skipping rule: a failed property leaves the target as
  // it was there, and the next one is still tried.
  for (const PropertyCopy<I>& copy : properties) copy(from, to);
  return true;
}

// Builds the accessor names from the property: ZT_PROP(IUser, Comment) becomes
// Prop(&IUser::get_Comment, &IUser::put_Comment). Getter and setter must agree on the value type,
// or the entry does not compile.
#define ZT_PROP(I, name) Prop(&I::get_##name, &I::put_##name)
// For object-valued properties: the target is given a reference to the very object the source
// uses, not a duplicate of it.
#define ZT_REF(I, name) Prop(&I::get_##name, &I::putref_##name)

// The settings of a device, used by CreateDevice for the device itself and again for its line
// devices. DeviceName and ConfiguredLines are not listed: the name comes from the look-up that
// makes the new object, and CreateDevice carries the line count itself. The list is built on the
// first call and then reused.
const std::vector<PropertyCopy<IDevice>>& DeviceProperties() {
  static const std::vector<PropertyCopy<IDevice>> list = {
      ZT_REF(IDevice, DeviceType),
      ZT_PROP(IDevice, EnableDebugFeature1),
      ZT_PROP(IDevice, EnableDebugFeature2),
      ZT_PROP(IDevice, EnableDID),
      ZT_PROP(IDevice, EnablePrint),
      ZT_PROP(IDevice, EnableJournalPrint),
      ZT_PROP(IDevice, EnableReceive),
      ZT_PROP(IDevice, EnableReceiveHardcopy),
      ZT_PROP(IDevice, EnableScan),
      ZT_PROP(IDevice, EnableSend),
      ZT_PROP(IDevice, EnableSendHardcopy),
      ZT_PROP(IDevice, EnableSpeaker),
      ZT_PROP(IDevice, DialType),
      ZT_PROP(IDevice, AccountFactor),
      ZT_PROP(IDevice, AccountUnit),
      ZT_PROP(IDevice, CalledPartyNumber),
      ZT_PROP(IDevice, CalledPartySubaddress),
      ZT_PROP(IDevice, CallingPartyNumber),
      ZT_PROP(IDevice, CallingPartySubaddress),
      ZT_PROP(IDevice, Comment),
      ZT_PROP(IDevice, DeviceConfSet),
      ZT_PROP(IDevice, ExtraParameters),
      ZT_PROP(IDevice, GetExternalLine),
      ZT_PROP(IDevice, GetInternalLine),
      ZT_PROP(IDevice, GetLineType),
      ZT_PROP(IDevice, Headline),
      ZT_PROP(IDevice, LineConfSet),
      ZT_PROP(IDevice, MaxDigits),
      ZT_PROP(IDevice, MinDigits),
      ZT_PROP(IDevice, NumberPrefix),
      ZT_PROP(IDevice, CsiPrefix),
      ZT_PROP(IDevice, PhysicalDevice),
      ZT_REF(IDevice, ScannerUser),
      ZT_PROP(IDevice, ScannerPageWait),
      ZT_PROP(IDevice, ScannerResolution),
      ZT_PROP(IDevice, ScannerTimeout),
      ZT_PROP(IDevice, SkipDigits),
      ZT_PROP(IDevice, TSI),
      ZT_REF(IDevice, UserServer),
      ZT_PROP(IDevice, WaitDigitTimeout),
  };
  return list;
}

// Order matters here: the EquipIf entries come before the VoiceIf and LightIf ones. With voice on
// and light off the pair reads as not set, and the later VoiceIf write is what brings voice
// across; moved below it, the pair could undo that.
const std::vector<PropertyCopy<IUser>>& UserProperties() {
  // Filled by a lambda called once, because the background entries are appended in a loop and the
  // finished list is const.
  static const std::vector<PropertyCopy<IUser>> list = [] {
    std::vector<PropertyCopy<IUser>> l = {
        ZT_PROP(IUser, Comment),
        ZT_PROP(IUser, Barcode),
        ZT_PROP(IUser, AdminPriority),
        ZT_PROP(IUser, Priority),
        ZT_PROP(IUser, TSI),
        // The object model never hands the PIN out; it carries it itself.
        [](IUser* from, IUser* to) { return from->CopyPinCode(to); },
        ZT_PROP(IUser, CPI),
        ZT_PROP(IUser, Headline),
        ZT_REF(IUser, Scanner),
        ZT_PROP(IUser, Resolution),
        ZT_REF(IUser, Substitute),
        ZT_PROP(IUser, KeepCopy),
        ZT_PROP(IUser, MailIfNewReceived),
        ZT_PROP(IUser, MailIfSendFailed),
        ZT_PROP(IUser, MailIfSendSucceeded),
        ZT_PROP(IUser, PrintIfNewReceived),
        ZT_PROP(IUser, PrintIfSendFailed),
        ZT_PROP(IUser, PrintIfSendSucceeded),
        ZT_PROP(IUser, EquipIfNewReceived),
        ZT_PROP(IUser, EquipIfSendFailed),
        ZT_PROP(IUser, EquipIfSendSucceeded),
        // Each pair above reads set only when both of its bits are; the
        // single bits follow, so that voice alone or light alone arrives.
        ZT_PROP(IUser, VoiceIfNewReceived),
        ZT_PROP(IUser, VoiceIfSendFailed),
        ZT_PROP(IUser, VoiceIfSendSucceeded),
        ZT_PROP(IUser, LightIfNewReceived),
        ZT_PROP(IUser, LightIfSendFailed),
        ZT_PROP(IUser, LightIfSendSucceeded),
        ZT_PROP(IUser, MailAddress),
        ZT_REF(IUser, Printer),
        ZT_PROP(IUser, PhoneSignalNumber),
    };
    // Adds ten entries, index 0 to 9, each its own property, so one background that fails does not
    // hold back the others.
    for (SHORT index = 0; index <= 9; ++index)
      l.push_back(Indexed(&IUser::get_Background, &IUser::put_Background, index));
    return l;
  }();
  return list;
}

// The mail address is left out because it is the key: CreateCopy has already used it to get the
// new object.
const std::vector<PropertyCopy<IGatewayUser>>& GatewayUserProperties() {
  static const std::vector<PropertyCopy<IGatewayUser>> list = {ZT_PROP(IGatewayUser, MatchExtension)};
  return list;
}

// PrinterName is absent for the same reason as a key: CreateCopy looks the new printer up by it.
const std::vector<PropertyCopy<IPrinter>>& PrinterProperties() {
  static const std::vector<PropertyCopy<IPrinter>> list = {
      ZT_PROP(IPrinter, Comment),   ZT_PROP(IPrinter, PrinterType),   ZT_PROP(IPrinter, PaperSize),
      ZT_PROP(IPrinter, SplitPage), ZT_PROP(IPrinter, FilterCommand),
  };
  return list;
}

#undef ZT_PROP
#undef ZT_REF

}  // namespace

// Changes the target in memory only; CreateDevice has to call Add afterwards, and once more after
// the lines are set.
bool frmMain::CopyDeviceProperties(IDevice* source, IDevice* target) {
  return CopyAll(DeviceProperties(), source, target);
}
// Called through the `copy` member of kUserCarrier, so its signature must keep matching Carrier;
// CreateCopy adds the user to the collection afterwards.
bool frmMain::CopyUserProperties(IUser* source, IUser* target) { return CopyAll(UserProperties(), source, target); }
bool frmMain::CopyGatewayUserProperties(IGatewayUser* source, IGatewayUser* target) {
  return CopyAll(GatewayUserProperties(), source, target);
}
// Reached through kPrinterCarrier, also when Carry puts a removed printer back on its own server;
// a property missing from the list is then lost there too.
bool frmMain::CopyPrinterProperties(IPrinter* source, IPrinter* target) {
  return CopyAll(PrinterProperties(), source, target);
}

}  // namespace zt::admin::gui
