// INumberMapping, INumberMappings and INumberMappingsView: one dialling rule,
// the installation's list of them and its view, in slot order with their
// DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_NUMBER_MAPPING_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_NUMBER_MAPPING_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// Describes the dialling rules as one list, which is stored as a whole: INumberMappings has the
// Save, while a single INumberMapping has none. Clients find a rule with Item by its match string,
// change Replace, pass the rule to Add and then call Save. The hidden _Count and _Item offer a
// second way in, by LONG position instead of by string, and INumberMappingsView steps through the
// rules from either end.
struct INumberMapping;
struct INumberMappings;
struct INumberMappingsView;

// clang-format off
#define ZT_INUMBERMAPPINGS_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 2, _Count, zt::com::kMemberHidden, nullptr, (LONG* pVal)) \
  X(propget, 3, _Item, zt::com::kMemberHidden, nullptr, (LONG Index, INumberMapping** pVal)) \
  X(method, 4, Add, 0, "Adds/Updates a number mapping", (INumberMapping* Mapping)) \
  X(method, 5, Remove, 0, "Removes a number mapping", (INumberMapping* Mapping)) \
  X(propget, 6, Item, 0, "Gets a number mapping (key is the matching string)", (BSTR Key, INumberMapping** pVal)) \
  X(propget, 7, CreateView, 0, "Gets a view of all number mappings", (INumberMappingsView** pVal)) \
  X(method, 8, Save, 0, "Saves the modifications to the server", ())

// Match has a get but no put, because it is the key that INumberMappings looks rules up by; it is
// passed to Create together with the replacement text. To match another string, a client needs
// another rule and not an edit of this one. Clients can only read IsNew, and the hidden SetNew is
// the call that changes it.
#define ZT_INUMBERMAPPING_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (BSTR Match, BSTR Subst, IAdministrator* pAdm)) \
  X(propget, 2, Match, 0, "The string to match at the beginning of the number", (BSTR* pVal)) \
  X(propget, 3, Replace, 0, "The string to replace the match", (BSTR* pVal)) \
  X(propput, 3, Replace, 0, "The string to replace the match", (BSTR newVal)) \
  X(propget, 4, IsNew, 0, "TRUE if it is a new NumberMapping", (LONG* pVal)) \
  X(method, 5, SetNew, zt::com::kMemberHidden, nullptr, (LONG bNew))

// Create takes the root as well as the INumberMappings to show. The three lists place _NewEnum or
// Create first and number the rest in row order, so a new member belongs at the end with the next
// free DISPID.
#define ZT_INUMBERMAPPINGSVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, INumberMappings* pMappings)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (INumberMappingsView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first mapping rule", (INumberMapping** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last mapping rule", (INumberMapping** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next mapping rule", (INumberMapping** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous mapping rule", (INumberMapping** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(INumberMappings, IDispatch, ZT_INUMBERMAPPINGS_MEMBERS)
ZT_COM_DUAL_INTERFACE(INumberMapping, IDispatch, ZT_INUMBERMAPPING_MEMBERS)
ZT_COM_DUAL_INTERFACE(INumberMappingsView, IDispatch, ZT_INUMBERMAPPINGSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(INumberMappings, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(INumberMapping, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(INumberMappingsView, IDispatch)

#endif
