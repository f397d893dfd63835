// The loader control's automation interface IDynamicLoad and its identities,
// as its hosts see them: the owner form puts its list view's handle, answers
// key code 1 by appending ItemsToLoad rows (all when 0) and sets EndItems
// once its data is exhausted.
#ifndef ZT_ADMIN_LOADCTL_DYNLOAD_INTERFACE_H
#define ZT_ADMIN_LOADCTL_DYNLOAD_INTERFACE_H

#include "platform/com/dispatch.h"
#include "platform/com/interfaces.h"

// {F8C2344E-44AD-11D2-BD12-008048EEF097}
inline constexpr CLSID CLSID_DynamicLoad = {0xF8C2344E, 0x44AD, 0x11D2,
                                            {0xBD, 0x12, 0x00, 0x80, 0x48, 0xEE, 0xF0, 0x97}};
// {F8C2344D-44AD-11D2-BD12-008048EEF097}
inline constexpr IID IID_IDynamicLoad = {0xF8C2344D, 0x44AD, 0x11D2,
                                         {0xBD, 0x12, 0x00, 0x80, 0x48, 0xEE, 0xF0, 0x97}};
// {F8C23440-44AD-11D2-BD12-008048EEF097}
inline constexpr GUID LIBID_ZTDYNLOADLib = {0xF8C23440, 0x44AD, 0x11D2,
                                            {0xBD, 0x12, 0x00, 0x80, 0x48, 0xEE, 0xF0, 0x97}};

#define ZT_IDYNAMICLOAD_MEMBERS(X)                                                \
  X(propput, 1, ListViewHandle, 0, "property ListViewHandle", (LONG newVal))      \
  X(propget, 2, ItemsLoadCount, 0, "property ItemsLoadCount", (LONG * pVal))      \
  X(propput, 2, ItemsLoadCount, 0, "property ItemsLoadCount", (LONG newVal))      \
  X(propget, 3, EndItems, 0, "property EndItems", (LONG * pVal))                  \
  X(propput, 3, EndItems, 0, "property EndItems", (LONG newVal))                  \
  X(propget, 4, ItemsToLoad, 0, "property ItemsToLoad", (LONG * pVal))            \
  X(method, 5, LoadData, 0, "method LoadData", ())

ZT_COM_DUAL_INTERFACE(IDynamicLoad, IDispatch, ZT_IDYNAMICLOAD_MEMBERS)
ZT_COM_INTERFACE_INFO(IDynamicLoad, IID_IDynamicLoad, IDispatch, "IDynamicLoad Interface",
                      ZT_IDYNAMICLOAD_MEMBERS)

#endif
