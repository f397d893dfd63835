// The loader control: one object per control a form places beside a list
// view. It keeps the request size and the owner's end mark, persists its
// extent and ItemsLoadCount in the 18-byte stream form (also inside a
// storage) or a property bag, and answers a container's embedding,
// activation and drawing as a windowless control invisible at run time.
#ifndef ZT_ADMIN_LOADCTL_DYNAMIC_LOAD_H
#define ZT_ADMIN_LOADCTL_DYNAMIC_LOAD_H

#include <cstdint>

#include "admin/loadctl/dynload_interface.h"
#include "platform/com/class_info.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/ole_object.h"
#include "platform/com/persist.h"

namespace zt::loadctl {

// The stream form: version, _cx, _cy, the variant type and the value of
// ItemsLoadCount, little-endian.
inline constexpr std::uint32_t kStreamVersion = 0x0B00;
inline constexpr std::uint32_t kStreamSize = 18;
// Two inches in HIMETRIC, the extent of a new control.
inline constexpr std::uint32_t kDefaultExtent = 5080;
inline constexpr LONG kDefaultLoadCount = 50;
// The object status: set-client-site-first, invisible at run time,
// activate-when-visible, inside-out, cannot-link-inside, recompose-on-resize.
inline constexpr DWORD kMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INVISIBLEATRUNTIME |
                                     OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                                     OLEMISC_RECOMPOSEONRESIZE;
inline constexpr DWORD kViewStatus = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
// The stream that IPersistStorage keeps the stream form in.
inline constexpr const OLECHAR* kContentsStream = u"Contents";

class DynamicLoad final
    : public zt::com::ComObject<DynamicLoad, zt::com::DispatchImpl<IDynamicLoad>, IPersistPropertyBag,
                                IViewObjectEx, IOleInPlaceObjectWindowless, IOleInPlaceActiveObject, IOleControl,
                                IOleObject, IQuickActivate, IPersistStorage, IPersistStreamInit,
                                IConnectionPointContainer, IDataObject, IProvideClassInfo2,
                                zt::com::SupportErrorInfoImpl<IDynamicLoad>> {
 public:
  DynamicLoad() = default;
  ~DynamicLoad() override;

  // IDynamicLoad
  HRESULT put_ListViewHandle(LONG newVal) override;
  HRESULT get_ItemsLoadCount(LONG* pVal) override;
  HRESULT put_ItemsLoadCount(LONG newVal) override;
  HRESULT get_EndItems(LONG* pVal) override;
  HRESULT put_EndItems(LONG newVal) override;
  HRESULT get_ItemsToLoad(LONG* pVal) override;
  HRESULT LoadData() override;

  // IPersist, shared by both persistence interfaces.
  HRESULT GetClassID(CLSID* pClassID) override;
  // IPersistStreamInit
  HRESULT IsDirty() override;
  HRESULT Load(IStream* pStm) override;
  HRESULT Save(IStream* pStm, BOOL fClearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override;
  HRESULT InitNew() override;
  // IPersistPropertyBag
  HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) override;
  HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;
  // IPersistStorage: the stream form in the storage's "Contents" stream.
  HRESULT InitNew(IStorage* pStg) override;
  HRESULT Load(IStorage* pStg) override;
  HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) override;
  HRESULT SaveCompleted(IStorage* pStgNew) override;
  HRESULT HandsOffStorage() override;

  // IViewObject, IViewObject2, IViewObjectEx (design_view.cpp): a white
  // rectangle with "Dynamic ListView" centred in it.
  HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, OLE_HDC hdcTargetDev,
               OLE_HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL lprcWBounds, BOOL (*pfnContinue)(ULONG_PTR),
               ULONG_PTR dwContinue) override;
  HRESULT GetColorSet(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, OLE_HDC hicTargetDev,
                      LOGPALETTE** ppColorSet) override;
  HRESULT Freeze(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) override;
  HRESULT Unfreeze(DWORD dwFreeze) override;
  HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) override;
  HRESULT GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) override;
  HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd, SIZEL* lpsizel) override;
  HRESULT GetRect(DWORD dwAspect, RECTL* pRect) override;
  HRESULT GetViewStatus(DWORD* pdwStatus) override;
  HRESULT QueryHitPoint(DWORD dwAspect, LPCRECTL pRectBounds, POINTL ptlLoc, LONG lCloseHint,
                        DWORD* pHitResult) override;
  HRESULT QueryHitRect(DWORD dwAspect, LPCRECTL pRectBounds, LPCRECTL pRectLoc, LONG lCloseHint,
                       DWORD* pHitResult) override;
  HRESULT GetNaturalExtent(DWORD dwAspect, LONG lindex, DVTARGETDEVICE* ptd, OLE_HDC hicTargetDev,
                           void* pExtentInfo, SIZEL* pSizel) override;

  // IOleWindow, IOleInPlaceObject(Windowless), IOleInPlaceActiveObject,
  // IOleControl, IOleObject, IQuickActivate (control_site.cpp).
  HRESULT GetWindow(OLE_HWND* phwnd) override;
  HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
  HRESULT InPlaceDeactivate() override;
  HRESULT UIDeactivate() override;
  HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
  HRESULT ReactivateAndUndo() override;
  HRESULT OnWindowMessage(UINT msg, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t* plResult) override;
  HRESULT GetDropTarget(IDropTarget** ppDropTarget) override;
  HRESULT TranslateAccelerator(LPMSG lpmsg) override;
  HRESULT OnFrameWindowActivate(BOOL fActivate) override;
  HRESULT OnDocWindowActivate(BOOL fActivate) override;
  HRESULT ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow) override;
  HRESULT EnableModeless(BOOL fEnable) override;
  HRESULT GetControlInfo(CONTROLINFO* pCI) override;
  HRESULT OnMnemonic(LPMSG pMsg) override;
  HRESULT OnAmbientPropertyChange(DISPID dispID) override;
  HRESULT FreezeEvents(BOOL bFreeze) override;
  HRESULT SetClientSite(IOleClientSite* pClientSite) override;
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override;
  HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) override;
  HRESULT Close(DWORD dwSaveOption) override;
  HRESULT SetMoniker(DWORD dwWhichMoniker, IMoniker* pmk) override;
  HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
  HRESULT InitFromData(IDataObject* pDataObject, BOOL fCreation, DWORD dwReserved) override;
  HRESULT GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) override;
  HRESULT DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex, OLE_HWND hwndParent,
                 LPCRECT lprcPosRect) override;
  HRESULT EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) override;
  HRESULT Update() override;
  HRESULT IsUpToDate() override;
  HRESULT GetUserClassID(CLSID* pClsid) override;
  HRESULT GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) override;
  HRESULT SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
  HRESULT GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
  HRESULT Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
  HRESULT Unadvise(DWORD dwConnection) override;
  HRESULT EnumAdvise(IEnumSTATDATA** ppenumAdvise) override;
  HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
  HRESULT SetColorScheme(LOGPALETTE* pLogpal) override;
  HRESULT QuickActivate(QACONTAINER* pQaContainer, QACONTROL* pQaControl) override;
  HRESULT SetContentExtent(SIZEL* pSizel) override;
  HRESULT GetContentExtent(SIZEL* pSizel) override;

  // IConnectionPointContainer, IDataObject, IProvideClassInfo(2)
  // (control_site.cpp): the class has no event interface and no data
  // formats.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;
  HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
  HRESULT GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
  HRESULT QueryGetData(FORMATETC* pformatetc) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
  HRESULT SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
  HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
  HRESULT DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
  HRESULT DUnadvise(DWORD dwConnection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;
  HRESULT GetClassInfo(ITypeInfo** ppTI) override;
  HRESULT GetGUID(DWORD dwGuidKind, GUID* pGUID) override;

  // What the list view's subclass procedure reads and sets.
  LONG LoadCount() const { return items_load_count_; }
  bool Ended() const { return end_items_ != 0; }
  void SetItemsToLoad(LONG count) { items_to_load_ = count; }

 private:
  // The container's view of the control is stale: its advise sink hears of
  // it (the control has no window of its own to invalidate).
  void ViewChanged();

  LONG items_load_count_ = kDefaultLoadCount;
  LONG end_items_ = 0;
  LONG list_view_handle_ = 0;
  LONG items_to_load_ = 0;
  std::uint32_t cx_ = kDefaultExtent;
  std::uint32_t cy_ = kDefaultExtent;
  bool dirty_ = false;
  zt::com::ComPtr<IOleClientSite> client_site_;
  zt::com::ComPtr<IAdviseSink> view_sink_;
  DWORD view_aspects_ = 0;
  DWORD view_advf_ = 0;
};

}  // namespace zt::loadctl

#endif
