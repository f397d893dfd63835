// The types and results of the OLE interfaces by which a container embeds,
// shows and activates a control. Window, device-context, rectangle and
// message types are the window layer's own (zt::ui), named here only so
// that the interfaces keep their Windows shape; pointers to them pass
// through unread.
#ifndef ZT_PLATFORM_COM_OLE_TYPES_H
#define ZT_PLATFORM_COM_OLE_TYPES_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/com/interfaces.h"

namespace zt::ui {
struct HWND__;
struct HDC__;
struct RECT;
struct MSG;
}  // namespace zt::ui

using OLE_HWND = zt::ui::HWND__*;
using OLE_HDC = zt::ui::HDC__*;
using LPCRECT = const zt::ui::RECT*;
using LPMSG = zt::ui::MSG*;
using CLIPFORMAT = WORD;
using ULONG_PTR = std::uintptr_t;
using OLE_HACCEL = void*;
using OLE_HPALETTE = void*;
using OLE_COLOR = DWORD;

struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPCRECTL = const RECTL*;

struct POINTL {
  LONG x;
  LONG y;
};

struct SIZEL {
  LONG cx;
  LONG cy;
};

// A target device and a palette are passed on, never read here.
struct DVTARGETDEVICE;
struct LOGPALETTE;

// Aspects of a view.
inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DVASPECT_THUMBNAIL = 2;
inline constexpr DWORD DVASPECT_ICON = 4;
inline constexpr DWORD DVASPECT_DOCPRINT = 8;

// View status bits.
inline constexpr DWORD VIEWSTATUS_OPAQUE = 1;
inline constexpr DWORD VIEWSTATUS_SOLIDBKGND = 2;

// Hit test results.
inline constexpr DWORD HITRESULT_OUTSIDE = 0;
inline constexpr DWORD HITRESULT_HIT = 3;

// Media of a data transfer.
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

struct STGMEDIUM {
  DWORD tymed;
  union {
    void* hGlobal;
    LPOLESTR lpszFileName;
    IUnknown* pstm;
    IUnknown* pstg;
  };
  IUnknown* pUnkForRelease;
};

// Verbs of IOleObject::DoVerb.
inline constexpr LONG OLEIVERB_PRIMARY = 0;
inline constexpr LONG OLEIVERB_SHOW = -1;
inline constexpr LONG OLEIVERB_OPEN = -2;
inline constexpr LONG OLEIVERB_HIDE = -3;
inline constexpr LONG OLEIVERB_UIACTIVATE = -4;
inline constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;

// Object status bits a control reports (and registers as MiscStatus).
inline constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
inline constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
inline constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x400;
inline constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// Kinds of IProvideClassInfo2::GetGUID.
inline constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

inline constexpr HRESULT OLE_S_USEREG = 0x00040000;
inline constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;
inline constexpr HRESULT DATA_S_SAMEFORMATETC = 0x00040130;
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = zt_com_detail::Hr(0x80040003u);
inline constexpr HRESULT OLE_E_NOCONNECTION = zt_com_detail::Hr(0x80040004u);
inline constexpr HRESULT OLE_E_BLANK = zt_com_detail::Hr(0x80040007u);
inline constexpr HRESULT OLE_E_NOTRUNNING = zt_com_detail::Hr(0x80040005u);
inline constexpr HRESULT DV_E_FORMATETC = zt_com_detail::Hr(0x80040064u);
inline constexpr HRESULT DV_E_LINDEX = zt_com_detail::Hr(0x80040068u);
inline constexpr HRESULT DV_E_DVASPECT = zt_com_detail::Hr(0x8004006Bu);
inline constexpr HRESULT OLEOBJ_E_NOVERBS = zt_com_detail::Hr(0x80040180u);
inline constexpr HRESULT INPLACE_E_NOTUNDOABLE = zt_com_detail::Hr(0x800401A0u);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = zt_com_detail::Hr(0x80040200u);

#pragma GCC visibility pop
#endif
