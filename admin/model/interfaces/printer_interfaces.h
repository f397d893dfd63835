// IPrinter, IPrinters and IPrintersView: one printer of the installation,
// the printers of one printer server and their view, in slot order with
// their DISPIDs; and the type library's printer enumerations.
#ifndef ZT_ADMIN_MODEL_INTERFACES_PRINTER_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_PRINTER_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// Describes printers per server: IPrinters is created for one IServer, and the collection, each
// printer and the view all offer a read-only Server property leading back to it. Clients find a
// printer by name key with Item, edit it and pass it to Add. Loading, saving and deleting are
// hidden members of IPrinter that take the root as an argument. The two value lists become
// enumerations whose numbers give meaning to the SHORT properties PrinterType and PaperSize.
struct IServer;
struct IPrinter;
struct IPrinters;
struct IPrintersView;

// clang-format off
#define ZT_PRINTERTYPE_VALUES(X) \
  X(ztPT_ASCII, 0, "A normal text printer") \
  X(ztPT_FAX, 1, "A fax device which can print") \
  X(ztPT_HPLJ, 2, "A HP LaserJet") \
  X(ztPT_HPLJ_COMP, 3, "A HP LaserJet with compression") \
  X(ztPT_HPLJ_IIP, 4, "A HP LaserJet II") \
  X(ztPT_HPLJ_III, 5, "A HP LaserJet III") \
  X(ztPT_DJ, 6, "A HP DeskJet") \
  X(ztPT_DJ500, 7, "A HP DeskJet 500") \
  X(ztPT_PS, 8, "A Postscript printer") \
  X(ztPT_PS_COMP, 9, "A Postscript printer with compression") \
  X(ztPT_HPLJ_FAST, 10, "A LaserJet without headline") \
  X(ztPT_WINDOWS, 11, "A windows printer using GDI")

// The numbers are written out because clients exchange them as plain SHORT values. A new size
// needs a new number, and existing ones must keep theirs.
#define ZT_PAPERSIZE_VALUES(X) \
  X(ztPST_A4, 0, "German A4") \
  X(ztPST_LEGAL, 1, "US Legal") \
  X(ztPST_LETTER, 2, "US Letter")

// Create receives the server along with the root, so the string key of Item is looked up among one
// server's printers. _NewEnum stands last here, after Server, and its reserved DISPID is
// independent of that place.
#define ZT_IPRINTERS_MEMBERS(X) \
  X(method, 1, Add, 0, "Adds/Updates a printer", (IPrinter* Printer)) \
  X(method, 2, Remove, 0, "Removes a printer", (IPrinter* Printer)) \
  X(propget, 3, Item, 0, "Gets a printer", (BSTR Key, IPrinter** pVal)) \
  X(propget, 4, CreateView, 0, "Gets a PrinterViews", (IPrintersView** pVal)) \
  X(method, 5, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServer* pServer)) \
  X(propget, 6, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// PrinterName has no put, so a printer can't be renamed through this interface. Load needs a host
// besides the key, where a group's Load needs only the key. PrinterType and PaperSize are declared
// as SHORT and not as the enumerations, so the interface itself doesn't keep a caller from passing
// a number outside the lists, such as 12 when the printer types end at 11. FilterCommand is one
// string whose meaning depends on the server's platform, as its help text says.
#define ZT_IPRINTER_MEMBERS(X) \
  X(propget, 1, PrinterName, 0, "The unique Name of the printer", (BSTR* pVal)) \
  X(propget, 2, Comment, 0, "The description of the printer", (BSTR* pVal)) \
  X(propput, 2, Comment, 0, "The description of the printer", (BSTR newVal)) \
  X(propget, 3, PrinterType, 0, "The type of printer", (SHORT* pVal)) \
  X(propput, 3, PrinterType, 0, "The type of printer", (SHORT newVal)) \
  X(propget, 4, FilterCommand, 0, "UNIX: The command to pipe to\r\nWINDOWS: The name of the printer", (BSTR* pVal)) \
  X(propput, 4, FilterCommand, 0, "UNIX: The command to pipe to\r\nWINDOWS: The name of the printer", (BSTR newVal)) \
  X(propget, 5, PaperSize, 0, "UNIX: The size of the paper", (SHORT* pVal)) \
  X(propput, 5, PaperSize, 0, "UNIX: The size of the paper", (SHORT newVal)) \
  X(propget, 6, SplitPage, 0, "Make new printjob at SplitPage", (SHORT* pVal)) \
  X(propput, 6, SplitPage, 0, "Make new printjob at SplitPage", (SHORT newVal)) \
  X(method, 7, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, BSTR Host, IAdministrator* pAdm)) \
  X(method, 8, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 9, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 10, IsNew, 0, "TRUE is this is a new printer", (LONG* pVal)) \
  X(propget, 11, Server, 0, "The server we belong to", (IServer** pVal))

// The list starts with the hidden Create and Clone, so GetFirst has DISPID 3 here but 1 in
// IGroupsView. Late-bound callers should look ids up by name and not carry them over from another
// view.
#define ZT_IPRINTERSVIEW_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IPrinters* pPrinters)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IPrintersView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first printer", (IPrinter** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last printer", (IPrinter** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next printer", (IPrinter** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous printer", (IPrinter** pVal)) \
  X(propget, 7, Server, 0, "The server we belong to", (IServer** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))
// clang-format on

ZT_COM_ENUM(PrinterType, "A enumeration describing the type of a printer", ZT_PRINTERTYPE_VALUES)
ZT_COM_ENUM(PaperSize, "A enumeration describing the size of the paper", ZT_PAPERSIZE_VALUES)

ZT_COM_DUAL_INTERFACE(IPrinters, IDispatch, ZT_IPRINTERS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IPrinter, IDispatch, ZT_IPRINTER_MEMBERS)
ZT_COM_DUAL_INTERFACE(IPrintersView, IDispatch, ZT_IPRINTERSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IPrinters, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IPrinter, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IPrintersView, IDispatch)

#endif
