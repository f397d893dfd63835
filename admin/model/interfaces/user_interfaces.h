// IUser, IUsers and IUsersView: one fax user of a user server, the users of
// one server and their paged view; IUserConfig, IUserConfigs and
// IUserConfigsView: one named value of a user, the values of one user and
// their paged view. In slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_USER_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_USER_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "admin/model/interfaces/pending_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/dispatch.h"

// A getter and its setter share a DISPID, so the number does not give the slot: Comment fills rows
// 7 and 8, which puts the Substitute getter, DISPID 8, on row 9. Substitute, Printer and Scanner
// refer to other objects and are set with propputref. Background is an indexed property: Index
// precedes the value in the put row, because automation passes the assigned value as the last
// argument. ChangePassword is a method without a getter, so a password can be set but not read
// back through this interface.
struct IUser;
// A client gets this collection from IServer.Users. Create receives the server along with the
// administrator, so one object is tied to one server and a client that needs the users of two
// servers works with two collections.
struct IUsers;
// Unlike the other views declared here and in the server, route and process headers, this one also
// has a Server getter, so a client that was given only the view can still ask which server its
// users belong to.
struct IUsersView;
// Through this interface the name is given only in Create, since Name has no put row. Moving a
// value to another name therefore means adding a new object and removing the old one, while a new
// value can be assigned to Value directly.
struct IUserConfig;
// A client gets this collection from IUser.UserConfigs. Item takes the key that the help text of
// IUserConfig.Name equates with the name, and UserName tells whose values these are without going
// back to the user object.
struct IUserConfigs;
// The way here leads from IUser.UserConfigs through IUserConfigs.CreateView, and the navigation
// getters then yield the single IUserConfig objects. The collection itself has no count, so a full
// pass has to go through this view or through _NewEnum.
struct IUserConfigsView;

// clang-format off
// CopyPinCode (43) is this library's own: it carries the user's PIN to
// another user object without handing it to the caller.
#define ZT_IUSER_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, IAdministrator* pAdm, IUsers* pUsers)) \
  X(method, 2, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IUsers* pUsers)) \
  X(method, 3, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IUsers* pUsers)) \
  X(propget, 4, UserName, 0, "The userid", (BSTR* pVal)) \
  X(propget, 5, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(propget, 6, IsRemote, 0, "TRUE if it is a remote user", (LONG* pVal)) \
  X(propget, 7, Comment, 0, "The description of the user", (BSTR* pVal)) \
  X(propput, 7, Comment, 0, "The description of the user", (BSTR newVal)) \
  X(propget, 8, Substitute, 0, "The substitute (out-of-office) user", (IUser** pVal)) \
  X(propputref, 8, Substitute, 0, "The substitute (out-of-office) user", (IUser* newVal)) \
  X(propget, 9, KeepCopy, 0, "Keep copy (out-of-office)", (LONG* pVal)) \
  X(propput, 9, KeepCopy, 0, "Keep copy (out-of-office)", (LONG newVal)) \
  X(propget, 10, Barcode, 0, "The barcode of the user", (BSTR* pVal)) \
  X(propput, 10, Barcode, 0, "The barcode of the user", (BSTR newVal)) \
  X(propget, 11, AdminPriority, 0, "The administrative priority of the user", (SHORT* pVal)) \
  X(propput, 11, AdminPriority, 0, "The administrative priority of the user", (SHORT newVal)) \
  X(propget, 12, Printer, 0, "The printer which will be used for automatic actions", (IPrinter** pVal)) \
  X(propputref, 12, Printer, 0, "The printer which will be used for automatic actions", (IPrinter* newVal)) \
  X(propget, 13, Scanner, 0, "The default scanner", (IDevice** pVal)) \
  X(propputref, 13, Scanner, 0, "The default scanner", (IDevice* newVal)) \
  X(propget, 14, Resolution, 0, "The default resolution for scanning documents (0=normal,1=fine,2=halftone)", (SHORT* pVal)) \
  X(propput, 14, Resolution, 0, "The default resolution for scanning documents (0=normal,1=fine,2=halftone)", (SHORT newVal)) \
  X(propget, 15, Background, 0, "The id of a document which will be used as background when creating documents", (SHORT Index, LONG* pVal)) \
  X(propput, 15, Background, 0, "The id of a document which will be used as background when creating documents", (SHORT Index, LONG newVal)) \
  X(propget, 16, Priority, 0, "The default priority when sending documents", (SHORT* pVal)) \
  X(propput, 16, Priority, 0, "The default priority when sending documents", (SHORT newVal)) \
  X(propget, 17, MailAddress, 0, "The mail address for sending notifications", (BSTR* pVal)) \
  X(propput, 17, MailAddress, 0, "The mail address for sending notifications", (BSTR newVal)) \
  X(propget, 18, PhoneSignalNumber, 0, "The number for telephone equipment notifications (lights, voice, ...)", (BSTR* pVal)) \
  X(propput, 18, PhoneSignalNumber, 0, "The number for telephone equipment notifications (lights, voice, ...)", (BSTR newVal)) \
  X(method, 19, ChangePassword, 0, "Changes the password of the user", (BSTR Password)) \
  X(propget, 20, PrintIfSendFailed, 0, "Automatic print if sending of a document failed", (LONG* pVal)) \
  X(propput, 20, PrintIfSendFailed, 0, "Automatic print if sending of a document failed", (LONG newVal)) \
  X(propget, 21, PrintIfSendSucceeded, 0, "Automatic print if sending of a document succeeded", (LONG* pVal)) \
  X(propput, 21, PrintIfSendSucceeded, 0, "Automatic print if sending of a document succeeded", (LONG newVal)) \
  X(propget, 22, PrintIfNewReceived, 0, "Automatic print if a new document received", (LONG* pVal)) \
  X(propput, 22, PrintIfNewReceived, 0, "Automaitc print if a new document received", (LONG newVal)) \
  X(propget, 23, MailIfSendFailed, 0, "Send mail notification if sending of a document failed", (LONG* pVal)) \
  X(propput, 23, MailIfSendFailed, 0, "Send mail notification if sending of a document failed", (LONG newVal)) \
  X(propget, 24, MailIfSendSucceeded, 0, "Send mail if sending of a document succeeded", (LONG* pVal)) \
  X(propput, 24, MailIfSendSucceeded, 0, "Send mail if sending of a document succeeded", (LONG newVal)) \
  X(propget, 25, MailIfNewReceived, 0, "Send mail if a new document received", (LONG* pVal)) \
  X(propput, 25, MailIfNewReceived, 0, "Send mail if a new document received", (LONG newVal)) \
  X(propget, 26, EquipIfSendFailed, 0, "Telephone equipment (voice/light) notification if sending of a document failed", (LONG* pVal)) \
  X(propput, 26, EquipIfSendFailed, 0, "Telephone equipment (voice/light) notification if sending of a document failed", (LONG newVal)) \
  X(propget, 27, EquipIfSendSucceeded, 0, "Telephone equipment (voice/light) notification if sending of a document succeeded", (LONG* pVal)) \
  X(propput, 27, EquipIfSendSucceeded, 0, "Telephone equipment (voice/light) notification if sending of a document succeeded", (LONG newVal)) \
  X(propget, 28, EquipIfNewReceived, 0, "Telephone equipment (voice/light) notification if a new document received", (LONG* pVal)) \
  X(propput, 28, EquipIfNewReceived, 0, "Telephone equipment (voice/light) notification if a new document received", (LONG newVal)) \
  X(propget, 29, IsNew, 0, "TRUE if it is a new user", (LONG* pVal)) \
  X(propget, 30, HostName, 0, "The hostname where the user resides", (BSTR* pVal)) \
  X(propget, 31, TSI, 0, "Personal TSI of the user", (BSTR* pVal)) \
  X(propput, 31, TSI, 0, "Personal TSI of the user", (BSTR newVal)) \
  X(propget, 32, Headline, 0, "Personal headline of the user", (BSTR* pVal)) \
  X(propput, 32, Headline, 0, "Personal headline of the user", (BSTR newVal)) \
  X(propget, 33, CPI, 0, "Calling party identification (for ISDN only)", (BSTR* pVal)) \
  X(propput, 33, CPI, 0, "Calling party identification (for ISDN only)", (BSTR newVal)) \
  X(propget, 34, PinCode, 0, "The pincode of the user", (BSTR* pVal)) \
  X(propput, 34, PinCode, 0, "The pincode of the user", (BSTR newVal)) \
  X(propget, 35, VoiceIfSendFailed, 0, "Telephone voice notification if sending of a document failed", (LONG* pVal)) \
  X(propput, 35, VoiceIfSendFailed, 0, "Telephone voice notification if sending of a document failed", (LONG newVal)) \
  X(propget, 36, VoiceIfSendSucceeded, 0, "Telephone voice notification if sending of a document succeeded", (LONG* pVal)) \
  X(propput, 36, VoiceIfSendSucceeded, 0, "Telephone voice notification if sending of a document succeeded", (LONG newVal)) \
  X(propget, 37, VoiceIfNewReceived, 0, "Telephone voice notification if new document received", (LONG* pVal)) \
  X(propput, 37, VoiceIfNewReceived, 0, "Telephone voice notification if new document received", (LONG newVal)) \
  X(propget, 38, LightIfSendFailed, 0, "Telephone light notification if sending of a document failed", (LONG* pVal)) \
  X(propput, 38, LightIfSendFailed, 0, "Telephone light notification if sending of a document failed", (LONG newVal)) \
  X(propget, 39, LightIfSendSucceeded, 0, "Telephone light notification if sending of a document succeeded", (LONG* pVal)) \
  X(propput, 39, LightIfSendSucceeded, 0, "Telephone light notification if sending of a document succeeded", (LONG newVal)) \
  X(propget, 40, LightIfNewReceived, 0, "Telephone light notification if new document received", (LONG* pVal)) \
  X(propput, 40, LightIfNewReceived, 0, "Telephone light notification if new document received", (LONG newVal)) \
  X(method, 41, GetClient, zt::com::kMemberHidden, nullptr, (LONG* pClnt)) \
  X(propget, 42, UserConfigs, 0, "The user config values", (IUserConfigs** pVal)) \
  X(method, 43, CopyPinCode, zt::com::kMemberHidden, nullptr, (IUser* pTarget))

// No property here has a put row, so each member takes one row and the row number equals the
// DISPID from Add, 1, to GetClient, 7. _NewEnum follows as row 8 with its reserved number. A new
// member goes below it as row 9 and can take the free DISPID 8.
#define ZT_IUSERS_MEMBERS(X) \
  X(method, 1, Add, 0, "Adds/Updates a user", (IUser* User)) \
  X(method, 2, Remove, 0, "Deletes a user", (IUser* User)) \
  X(propget, 3, Item, 0, "Gets a user", (BSTR Key, IUser** pVal)) \
  X(propget, 4, CreateView, 0, "Gets a UsersView", (IUsersView** pVal)) \
  X(method, 5, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServer* pServer)) \
  X(propget, 6, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(method, 7, GetClient, zt::com::kMemberHidden, nullptr, (LONG* pClnt)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// DISPID 5 is not used: Create is row 5 with DISPID 6, Clone is row 6 with 7, and Server is row 7
// with 8. The gap has to stay, because closing it would renumber members that late-bound clients
// may have compiled in. The next free number at the end is 9.
#define ZT_IUSERSVIEW_MEMBERS(X) \
  X(propget, 1, GetFirst, 0, "Gets the first user", (IUser** pVal)) \
  X(propget, 2, GetLast, 0, "Gets the last user", (IUser** pVal)) \
  X(propget, 3, GetNext, 0, "Gets the next user", (IUser** pVal)) \
  X(propget, 4, GetPrevious, 0, "Gets the previous user", (IUser** pVal)) \
  X(method, 6, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IUsers* pUsers)) \
  X(method, 7, Clone, zt::com::kMemberHidden, nullptr, (IUsersView** ppView)) \
  X(propget, 8, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// Create takes char pointers where the properties use BSTR. BSTR is the string type of automation,
// so a script could not pass these arguments, and the row is flagged hidden. Value fills rows 3
// and 4 under the one DISPID 3.
#define ZT_IUSERCONFIG_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (char* Name, char* Value)) \
  X(propget, 2, Name, 0, "The name (Key)", (BSTR* pVal)) \
  X(propget, 3, Value, 0, "The value", (BSTR* pVal)) \
  X(propput, 3, Value, 0, "The value", (BSTR newVal))

// _NewEnum is row 1, so the numbered members sit one row below their DISPID: Item has DISPID 2 and
// is row 3. Create takes the user alone, without the IAdministrator that IUsers.Create asks for.
// Rows flagged hidden or restricted pass nullptr as help text, and rows with flag 0 pass a string;
// a new row should do the same.
#define ZT_IUSERCONFIGS_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IUser* pUser)) \
  X(propget, 2, Item, 0, "Get a UserConfig object", (BSTR Key, IUserConfig** pVal)) \
  X(method, 3, Add, 0, "Adds/updates a UserConfig object", (IUserConfig* pVal)) \
  X(method, 4, Remove, 0, "Removes a UserConfig object", (IUserConfig* pVal)) \
  X(propget, 5, CreateView, 0, "Creates a view of all UserConfig objects", (IUserConfigsView** pVal)) \
  X(method, 6, GetClient, zt::com::kMemberHidden, nullptr, (LONG* pClnt)) \
  X(propget, 7, UserName, 0, "The user name to which this configs belong", (BSTR* pVal))

// GetNext and GetPrevious are property getters, yet they take no argument, so reading one has to
// move the view. A client must store the result instead of reading the property twice, and a tool
// that evaluates properties for display can disturb a walk. As in IUserConfigs, Create takes no
// IAdministrator.
#define ZT_IUSERCONFIGSVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IUserConfigs* pConfs)) \
  X(propget, 2, GetFirst, 0, "Gets the first UserConfig object", (IUserConfig** pVal)) \
  X(propget, 3, GetLast, 0, "Gets the last UserConfig objectt", (IUserConfig** pVal)) \
  X(propget, 4, GetNext, 0, "Gets the next UserConfig object", (IUserConfig** pVal)) \
  X(propget, 5, GetPrevious, 0, "Gets the previous UserConfig object", (IUserConfig** pVal)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IUserConfigsView** ppView))
// clang-format on

ZT_COM_DUAL_INTERFACE(IUser, IDispatch, ZT_IUSER_MEMBERS)
ZT_COM_DUAL_INTERFACE(IUsers, IDispatch, ZT_IUSERS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IUsersView, IDispatch, ZT_IUSERSVIEW_MEMBERS)
ZT_COM_DUAL_INTERFACE(IUserConfig, IDispatch, ZT_IUSERCONFIG_MEMBERS)
ZT_COM_DUAL_INTERFACE(IUserConfigs, IDispatch, ZT_IUSERCONFIGS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IUserConfigsView, IDispatch, ZT_IUSERCONFIGSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IUser, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IUsers, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IUsersView, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IUserConfig, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IUserConfigs, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IUserConfigsView, IDispatch)

#endif
