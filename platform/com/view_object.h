// The view of an embedded object: drawing into a container's device context,
// its extent, view status and hit tests, and the advise sink a container
// gives to hear of view changes. Slot order of their Windows declarations.
#ifndef ZT_PLATFORM_COM_VIEW_OBJECT_H
#define ZT_PLATFORM_COM_VIEW_OBJECT_H
#pragma GCC visibility push(default)

#include "platform/com/ole_types.h"

struct IMoniker;

inline constexpr IID IID_IAdviseSink = {0x0000010F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IAdviseSinkEx = {0x3AF24290, 0x0C96, 0x11CE, {0xA0, 0xCF, 0x00, 0xAA, 0x00, 0x60, 0x0A, 0xB8}};
inline constexpr IID IID_IViewObject = {0x0000010D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IViewObject2 = {0x00000127, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IViewObjectEx = {0x3AF24292, 0x0C96, 0x11CE, {0xA0, 0xCF, 0x00, 0xAA, 0x00, 0x60, 0x0A, 0xB8}};

struct IAdviseSink : IUnknown {
  virtual void OnDataChange(FORMATETC* pFormatetc, STGMEDIUM* pStgmed) = 0;
  // The view of aspect dwAspect changed (lindex -1: all of it).
  virtual void OnViewChange(DWORD dwAspect, LONG lindex) = 0;
  virtual void OnRename(IMoniker* pmk) = 0;
  virtual void OnSave() = 0;
  virtual void OnClose() = 0;

 protected:
  ~IAdviseSink() = default;
};

struct IAdviseSinkEx : IAdviseSink {
  virtual void OnViewStatusChange(DWORD dwViewStatus) = 0;

 protected:
  ~IAdviseSinkEx() = default;
};

struct IViewObject : IUnknown {
  // Draws the aspect into hdcDraw within lprcBounds.
  virtual HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, OLE_HDC hdcTargetDev,
                       OLE_HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL lprcWBounds, BOOL (*pfnContinue)(ULONG_PTR),
                       ULONG_PTR dwContinue) = 0;
  // S_FALSE (and null) when the object draws with no palette of its own.
  virtual HRESULT GetColorSet(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                              OLE_HDC hicTargetDev, LOGPALETTE** ppColorSet) = 0;
  virtual HRESULT Freeze(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) = 0;
  virtual HRESULT Unfreeze(DWORD dwFreeze) = 0;
  // The sink told of view changes of the aspects (one sink; null: none).
  virtual HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) = 0;
  virtual HRESULT GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) = 0;

 protected:
  ~IViewObject() = default;
};

struct IViewObject2 : IViewObject {
  // The extent of the aspect in HIMETRIC.
  virtual HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd, SIZEL* lpsizel) = 0;

 protected:
  ~IViewObject2() = default;
};

struct IViewObjectEx : IViewObject2 {
  virtual HRESULT GetRect(DWORD dwAspect, RECTL* pRect) = 0;
  // VIEWSTATUS_* bits.
  virtual HRESULT GetViewStatus(DWORD* pdwStatus) = 0;
  virtual HRESULT QueryHitPoint(DWORD dwAspect, LPCRECTL pRectBounds, POINTL ptlLoc, LONG lCloseHint,
                                DWORD* pHitResult) = 0;
  virtual HRESULT QueryHitRect(DWORD dwAspect, LPCRECTL pRectBounds, LPCRECTL pRectLoc, LONG lCloseHint,
                               DWORD* pHitResult) = 0;
  virtual HRESULT GetNaturalExtent(DWORD dwAspect, LONG lindex, DVTARGETDEVICE* ptd, OLE_HDC hicTargetDev,
                                   void* pExtentInfo, SIZEL* pSizel) = 0;

 protected:
  ~IViewObjectEx() = default;
};

ZT_COM_INTERFACE_TRAITS(IAdviseSink, IID_IAdviseSink, IUnknown)
ZT_COM_INTERFACE_TRAITS(IAdviseSinkEx, IID_IAdviseSinkEx, IAdviseSink)
ZT_COM_INTERFACE_TRAITS(IViewObject, IID_IViewObject, IUnknown)
ZT_COM_INTERFACE_TRAITS(IViewObject2, IID_IViewObject2, IViewObject)
ZT_COM_INTERFACE_TRAITS(IViewObjectEx, IID_IViewObjectEx, IViewObject2)

#pragma GCC visibility pop
#endif
