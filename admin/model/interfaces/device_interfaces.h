// IDevice, IDevices and IDevicesView: one line of a device server, the
// devices of one server and their view, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_DEVICE_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_DEVICE_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/device_type_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "admin/model/interfaces/pending_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/dispatch.h"

// Vtable callers depend on a row's position in the member list and Automation callers on its
// DISPID, so rows must be neither moved nor renumbered. A reader and its setter share a DISPID but
// take a slot each. Counting from zero, after the seven slots of IUnknown and IDispatch, Load is
// slot 7 and Server slot 12; UserServer's reader is then 13 and its setter 14, both with DISPID 7.
// Objects are set through propputref, plain values through propput. The Can rows have readers
// only, while the Enable rows have both; a pair need not be adjacent, as CanFAX is 34 and
// EnableFax 85.
struct IDevice;
// The three device interfaces name one another in their parameters: the collection takes and
// returns IDevice pointers and hands out a view, and the view's Create takes the collection. All
// the names must therefore be declared before the first member list is expanded. The collection is
// also the visible way to change what is stored: Save and Delete on IDevice are hidden from type
// library browsers, while Add and Remove here are not. Add covers both a new and an existing
// device, so a caller that edits a device passes it to Add again instead of looking for a separate
// update call.
struct IDevices;
// A view is the walking counterpart of the collection. Its First, Last, Next and Previous members
// take no index or key, so the position can only come from the view object itself. Two loops that
// share one view would therefore move each other's position; each should take its own from
// IDevices.CreateView. For the same reason a view is not a place to look up one device: that is
// IDevices.Item, which takes a key and does not depend on earlier calls.
struct IDevicesView;
// Only ScannerUser, DISPID 16, uses this type, and only by pointer, so the bare name is enough and
// user_interfaces.h stays out of this header. Code that calls through the pointer must include
// that header itself. The usual COM ownership applies to the property: the reader hands out a
// counted reference that the caller releases, and an implementation of the setter that keeps the
// pointer must add its own reference. In script the setter is reached with an object assignment,
// Set device.ScannerUser = user, because it is a propputref; there is no plain propput beside it.
struct IUser;

// clang-format off
#define ZT_IDEVICE_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, BSTR Host, IAdministrator* pAdm)) \
  X(method, 2, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 3, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 4, DeviceName, 0, "The name of the device", (BSTR* pVal)) \
  X(propget, 5, IsNew, 0, "TRUE if it is a new device", (LONG* pVal)) \
  X(propget, 6, Server, 0, "The device server we belong to", (IServer** pVal)) \
  X(propget, 7, UserServer, 0, "The user server we belong to", (IServer** pVal)) \
  X(propputref, 7, UserServer, 0, "The user server we belong to", (IServer* newVal)) \
  X(propget, 8, DeviceType, 0, "The device type", (IDeviceType** pVal)) \
  X(propputref, 8, DeviceType, 0, "The device type", (IDeviceType* newVal)) \
  X(propget, 9, LineNumber, 0, "The line number", (SHORT* pVal)) \
  X(propget, 10, TSI, 0, "The TSI when we send", (BSTR* pVal)) \
  X(propput, 10, TSI, 0, "The TSI when we send", (BSTR newVal)) \
  X(propget, 11, LineConfSet, 0, "Bit encoded subset of the line capabilities", (LONG* pVal)) \
  X(propput, 11, LineConfSet, 0, "Bit encoded subset of the line capabilities", (LONG newVal)) \
  X(propget, 12, DeviceConfSet, 0, "Bit encoded subset of the device capabilities", (LONG* pVal)) \
  X(propput, 12, DeviceConfSet, 0, "Bit encoded subset of the device capabilities", (LONG newVal)) \
  X(propget, 13, GetExternalLine, 0, "The string to get a external line", (BSTR* pVal)) \
  X(propput, 13, GetExternalLine, 0, "The string to get a external line", (BSTR newVal)) \
  X(propget, 14, ScannerResolution, 0, "The default scanner resolution (0=no default,1=normal,2=fine,3=halftone)", (SHORT* pVal)) \
  X(propput, 14, ScannerResolution, 0, "The default scanner resolution (0=no default,1=normal,2=fine,3=halftone)", (SHORT newVal)) \
  X(propget, 15, Comment, 0, "The description of the device", (BSTR* pVal)) \
  X(propput, 15, Comment, 0, "The description of the device", (BSTR newVal)) \
  X(propget, 16, ScannerUser, 0, "The default user of the scanner", (IUser** pVal)) \
  X(propputref, 16, ScannerUser, 0, "The default user of the scanner", (IUser* newVal)) \
  X(propget, 17, ScannerTimeout, 0, "The timeout for a scanner reservation", (SHORT* pVal)) \
  X(propput, 17, ScannerTimeout, 0, "The timeout for a scanner reservation", (SHORT newVal)) \
  X(propget, 18, ScannerPageWait, 0, "The time to wait between pages before terminating scanning session", (SHORT* pVal)) \
  X(propput, 18, ScannerPageWait, 0, "The time to wait between pages before terminating scanning session", (SHORT newVal)) \
  X(propget, 19, PhysicalDevice, 0, "The physical device to use (e.g. com1, /dev/tty0a,  ..)", (BSTR* pVal)) \
  X(propput, 19, PhysicalDevice, 0, "The physical device to use (e.g. com1, /dev/tty0a,  ..)", (BSTR newVal)) \
  X(propget, 20, Headline, 0, "The headline when sending", (BSTR* pVal)) \
  X(propput, 20, Headline, 0, "The headline when sending", (BSTR newVal)) \
  X(method, 21, Load2, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, char* pszTypId, char* pszLineId, char* pszBoxId, char* pszThetaId, char* pszAlphaId, SHORT nr)) \
  X(propget, 22, Devices, 0, "The connected lines", (SHORT LineNumber, IDevice** pVal)) \
  X(propputref, 22, Devices, 0, "The connected lines", (SHORT LineNumber, IDevice* newVal)) \
  X(propget, 23, GetInternalLine, 0, "The string to get a internal (inhouse) line", (BSTR* pVal)) \
  X(propput, 23, GetInternalLine, 0, "The string to get a internal (inhouse) line", (BSTR newVal)) \
  X(propget, 24, MinDigits, 0, "The minimal number of digits to collect for the dialed in extension", (SHORT* pVal)) \
  X(propput, 24, MinDigits, 0, "The minimal number of digits to collect for the dialed in extension", (SHORT newVal)) \
  X(propget, 25, MaxDigits, 0, "The maximum number of digits to collect for the dialed in extension", (SHORT* pVal)) \
  X(propput, 25, MaxDigits, 0, "The maximum number of digits to collect for the dialed in extension", (SHORT newVal)) \
  X(propget, 26, WaitDigitTimeout, 0, "The maximum time in seconds between single dialed in extension numbers. After this timeout the number is considered to be complete", (SHORT* pVal)) \
  X(propput, 26, WaitDigitTimeout, 0, "The maximum time in seconds between single dialed in extension numbers. After this timeout the number is considered to be complete", (SHORT newVal)) \
  X(propget, 27, SkipDigits, 0, "The number of digits to ignore from the beginning of the collected dialed in extension number", (SHORT* pVal)) \
  X(propput, 27, SkipDigits, 0, "The number of digits to ignore from the beginning of the collected dialed in extension number", (SHORT newVal)) \
  X(propget, 28, NumberPrefix, 0, "A prefix to complete the calculated dialed in extension to a regular number", (BSTR* pVal)) \
  X(propput, 28, NumberPrefix, 0, "A prefix to complete the calculated dialed in extension to a regular number", (BSTR newVal)) \
  X(propget, 29, ExtraParameters, 0, "Device specific extra parameters", (BSTR* pVal)) \
  X(propput, 29, ExtraParameters, 0, "Device specific extra parameters", (BSTR newVal)) \
  X(propget, 30, AccountFactor, 0, "A multiplicator for the accounting units", (double* pVal)) \
  X(propput, 30, AccountFactor, 0, "A multiplicator for the accounting units", (double newVal)) \
  X(propget, 31, AccountUnit, 0, "The unit of the accounting information (e.g. R.D.$)", (BSTR* pVal)) \
  X(propput, 31, AccountUnit, 0, "The unit of the accounting information (e.g. R.D.$)", (BSTR newVal)) \
  X(propget, 32, CallingPartyNumber, 0, "The calling party number for ISDN", (BSTR* pVal)) \
  X(propput, 32, CallingPartyNumber, 0, "The calling party number for ISDN", (BSTR newVal)) \
  X(propget, 33, CallingPartySubaddress, 0, "The calling party subaddress for ISDN", (BSTR* pVal)) \
  X(propput, 33, CallingPartySubaddress, 0, "The calling party subaddress for ISDN", (BSTR newVal)) \
  X(propget, 34, CanFAX, 0, "TRUE if device can fax", (LONG* pVal)) \
  X(propget, 35, CanScan, 0, "TRUE if the device can scan", (LONG* pVal)) \
  X(propget, 36, EnableScan, 0, "Enables scanning", (LONG* pVal)) \
  X(propput, 36, EnableScan, 0, "Enables scanning", (LONG newVal)) \
  X(propget, 37, CanPrint, 0, "TRUE if device can print", (LONG* pVal)) \
  X(propget, 38, EnablePrint, 0, "Enables printing", (LONG* pVal)) \
  X(propput, 38, EnablePrint, 0, "Enables printing", (LONG newVal)) \
  X(propget, 39, CanReceive, 0, "TRUE if device can receive", (LONG* pVal)) \
  X(propget, 40, EnableReceive, 0, "Enables receiving", (LONG* pVal)) \
  X(propput, 40, EnableReceive, 0, "Enables receiving", (LONG newVal)) \
  X(propget, 41, CanSend, 0, "TRUE if device can send", (LONG* pVal)) \
  X(propget, 42, EnableSend, 0, "Enable sending", (LONG* pVal)) \
  X(propput, 42, EnableSend, 0, "Enable sending", (LONG newVal)) \
  X(propget, 43, CanTELEX, 0, "TRUE if it is a telex device", (LONG* pVal)) \
  X(propget, 44, CanISDN, 0, "TRUE if it is a ISDN device", (LONG* pVal)) \
  X(propget, 45, DialType, 0, "Describes how the device dials", (SHORT* pVal)) \
  X(propput, 45, DialType, 0, "Describes how the device dials", (SHORT newVal)) \
  X(propget, 46, CanToneDial, 0, "TRUE if the device can use tone dialing", (LONG* pVal)) \
  X(propget, 47, CanPulseDial, 0, "TRUE if the device can use pulse dialing", (LONG* pVal)) \
  X(propget, 48, GetLineType, 0, "Describes how the device can get a external / internal line", (SHORT* pVal)) \
  X(propput, 48, GetLineType, 0, "Describes how the device can get a external / internal line", (SHORT newVal)) \
  X(propget, 49, CanDialstrings, 0, "TRUE if the device can use dialstrings", (LONG* pVal)) \
  X(propget, 50, CanGround, 0, "TRUE if the device can use ground button", (LONG* pVal)) \
  X(propget, 51, CanFlash, 0, "TRUE if the device can flash", (LONG* pVal)) \
  X(propget, 52, CanSpeaker, 0, "TRUE if the device has a speaker", (LONG* pVal)) \
  X(propget, 53, EnableSpeaker, 0, "Enables the device speaker", (LONG* pVal)) \
  X(propput, 53, EnableSpeaker, 0, "Enables the device speaker", (LONG newVal)) \
  X(propget, 54, CanJournalPrint, 0, "TRUE if the device can print journals", (LONG* pVal)) \
  X(propget, 55, EnableJournalPrint, 0, "Enables the printing of journals", (LONG* pVal)) \
  X(propput, 55, EnableJournalPrint, 0, "Enables the printing of journals", (LONG newVal)) \
  X(propget, 56, EnableDebugFeature1, 0, "Enables the debug feature 1", (LONG* pVal)) \
  X(propput, 56, EnableDebugFeature1, 0, "Enables the debug feature 1", (LONG newVal)) \
  X(propget, 57, EnableDebugFeature2, 0, "Enables the debug feature 2", (LONG* pVal)) \
  X(propput, 57, EnableDebugFeature2, 0, "Enables the debug feature 2", (LONG newVal)) \
  X(propget, 58, CanSendHardcopy, 0, "TRUE if the device can make send hardcopies", (LONG* pVal)) \
  X(propget, 59, EnableSendHardcopy, 0, "Enables send hardcopies", (LONG* pVal)) \
  X(propput, 59, EnableSendHardcopy, 0, "Enables send hardcopies", (LONG newVal)) \
  X(propget, 60, CanReceiveHardcopy, 0, "TRUE if the device can make receive hardcopies", (LONG* pVal)) \
  X(propget, 61, EnableReceiveHardcopy, 0, "Enables receive hardcopies", (LONG* pVal)) \
  X(propput, 61, EnableReceiveHardcopy, 0, "Enables receive hardcopies", (LONG newVal)) \
  X(propget, 62, CanDID, 0, "TRUE if the device can use DID number resolution", (LONG* pVal)) \
  X(propget, 63, EnableDID, 0, "Enables DID number resolution", (LONG* pVal)) \
  X(propput, 63, EnableDID, 0, "Enables DID number resolution", (LONG newVal)) \
  X(propget, 64, MaxLines, 0, "The maximum number of lines", (SHORT* pVal)) \
  X(propget, 65, MinLines, 0, "The minimum number of lines to be configured", (SHORT* pVal)) \
  X(propget, 66, HasDevices, 0, "TRUE if more devices configured", (LONG* pVal)) \
  X(propget, 67, CalledPartyNumber, 0, "The called party number for ISDN", (BSTR* pVal)) \
  X(propput, 67, CalledPartyNumber, 0, "The called party number for ISDN", (BSTR newVal)) \
  X(propget, 68, CalledPartySubaddress, 0, "The called party subaddress for ISDN", (BSTR* pVal)) \
  X(propput, 68, CalledPartySubaddress, 0, "The called party subaddress for ISDN", (BSTR newVal)) \
  X(method, 69, SetIsNew, zt::com::kMemberHidden, nullptr, (LONG bNew)) \
  X(propget, 70, ControlsAllLines, 0, "TRUE if the configuration is the same for all lines (no more Devices)", (LONG* pVal)) \
  X(propget, 71, ConfiguredLines, 0, "The number of lines to use (if ControlAllLines)", (SHORT* pVal)) \
  X(propput, 71, ConfiguredLines, 0, "The number of lines to use (if ControlAllLines)", (SHORT newVal)) \
  X(propget, 72, CanVOICE, 0, "TRUE if device can voice", (LONG* pVal)) \
  X(propget, 73, EnableVOICE, 0, "Enable voice mode", (LONG* pVal)) \
  X(propput, 73, EnableVOICE, 0, "Enable voice mode", (LONG newVal)) \
  X(propget, 74, CanSilenceCompression, 0, "TRUE if can silence compression", (LONG* pVal)) \
  X(propget, 75, EnableSilenceCompression, 0, "Enable silence compression on the device", (LONG* pVal)) \
  X(propput, 75, EnableSilenceCompression, 0, "Enable silence compression on the device", (LONG newVal)) \
  X(propget, 76, MaxRecordTime, 0, "The max. time in milliseconds to record voice", (LONG* pVal)) \
  X(propput, 76, MaxRecordTime, 0, "The max. time in milliseconds to record voice", (LONG newVal)) \
  X(propget, 77, SilenceTimeout, 0, "Time, in milliseconds of silence after recording is aborted", (LONG* pVal)) \
  X(propput, 77, SilenceTimeout, 0, "Time, in milliseconds of silence after recording is aborted", (LONG newVal)) \
  X(method, 78, Start, 0, "Start the device", ()) \
  X(method, 79, Stop, 0, "Stop the device", ()) \
  X(method, 80, Terminate, 0, "Terminate (soft) the driver", ()) \
  X(propget, 81, AutoRestart, 0, "If TRUE, restarts the device after config changes", (LONG* pVal)) \
  X(propput, 81, AutoRestart, 0, "If TRUE, restarts the device after config changes", (LONG newVal)) \
  X(propget, 82, CanSMS, 0, "SMS possible", (LONG* pVal)) \
  X(propget, 83, EnableSMS, 0, "Enable SMS", (LONG* pVal)) \
  X(propput, 83, EnableSMS, 0, "Enable SMS", (LONG newVal)) \
  X(propget, 84, CsiPrefix, 0, "property CsiPrefix", (BSTR* pVal)) \
  X(propput, 84, CsiPrefix, 0, "property CsiPrefix", (BSTR newVal)) \
  X(propget, 85, EnableFax, 0, "property EnableFax", (LONG* pVal)) \
  X(propput, 85, EnableFax, 0, "property EnableFax", (LONG newVal))

// Create passes in the administrator and the server, which COM object creation has no argument
// for, so it belongs before the first lookup. Item has DISPID 4 and not DISPID_VALUE (0), so it is
// not the default member: script has to write devices.Item(key), as devices(key) would not reach
// it. _NewEnum must keep DISPID_NEWENUM (-4), because For Each finds the enumerator by that number
// and not by name. It is typed IUnknown, and the caller asks the result for IEnumVARIANT. The
// restricted flag keeps macro languages from calling it directly, without disturbing For Each.
#define ZT_IDEVICES_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServer* pServer)) \
  X(method, 2, Add, 0, "Adds/Updates a device", (IDevice* Device)) \
  X(method, 3, Remove, 0, "Removes a device", (IDevice* Device)) \
  X(propget, 4, Item, 0, "Gets a device", (BSTR Key, IDevice** pVal)) \
  X(propget, 5, CreateView, 0, "Get a view of all devices connected to this server", (IDevicesView** pVal)) \
  X(propget, 6, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// The Get members are property readers despite their verb names, so a late-bound call has to ask
// for DISPATCH_PROPERTYGET, and none of them takes an argument. Their numbers follow this
// interface alone: here GetNext is 2, GetPrevious 3, GetFirst 4 and GetLast 5, while in
// IDeviceTypesView DISPID 4 is GetNext and in IEventsView it is GetLast. A DISPID cached from one
// kind of view must therefore never be used on another. Each device returned is a counted
// reference which the caller releases before reusing the variable, or a loop over the view leaks
// one reference for each step.
#define ZT_IDEVICESVIEW_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IDevices* pDevices)) \
  X(propget, 2, GetNext, 0, "Gets the next device in view", (IDevice** pVal)) \
  X(propget, 3, GetPrevious, 0, nullptr, (IDevice** pVal)) \
  X(propget, 4, GetFirst, 0, "Gets the first device in view", (IDevice** pVal)) \
  X(propget, 5, GetLast, 0, "Gets the last device in view", (IDevice** pVal)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IDevicesView** ppNew)) \
  X(propget, 7, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, "property _NewEnum", (IUnknown** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IDevice, IDispatch, ZT_IDEVICE_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDevices, IDispatch, ZT_IDEVICES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDevicesView, IDispatch, ZT_IDEVICESVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IDevice, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDevices, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDevicesView, IDispatch)

#endif
