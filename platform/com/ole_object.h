// The interfaces by which a container embeds and activates a control: the
// OLE object itself, its window (a windowless control has none), in-place
// activation, the control's keyboard and ambient properties, and quick
// activation. Slot order of their Windows declarations.
#ifndef ZT_PLATFORM_COM_OLE_OBJECT_H
#define ZT_PLATFORM_COM_OLE_OBJECT_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/com/view_object.h"

// What a container hands over and the control only keeps or passes back.
struct IOleContainer;
// Only pointers to these types appear below, so incomplete types are enough. Code that calls one,
// even just AddRef, needs its full declaration, because until then the compiler does not know that
// it derives from IUnknown.
struct IDataObject;
struct IEnumOLEVERB;
struct IEnumSTATDATA;
struct IOleInPlaceUIWindow;
struct IDropTarget;
struct IPropertyNotifySink;
struct IFont;
struct IOleUndoManager;
struct IBindHost;
struct IOleControlSite;
struct IServiceProvider;

inline constexpr IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000,
                                           {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000,
                                              {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceObjectWindowless = {0x1C2056CC, 0x5EF4, 0x101B,
                                                        {0x8B, 0xC8, 0x00, 0xAA, 0x00, 0x3E, 0x3B, 0x29}};
inline constexpr IID IID_IOleInPlaceActiveObject = {0x00000117, 0x0000, 0x0000,
                                                    {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleControl = {0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IQuickActivate = {0xCF51ED10, 0x62FE, 0x11CF,
                                           {0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36}};

// The container's site of one embedded object.
struct IOleClientSite : IUnknown {
  // Callers reach a method by its vtable position: the three IUnknown slots come first, so
  // SaveObject is the fourth. Adding, removing or reordering methods breaks binaries built against
  // this layout.
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
  virtual HRESULT GetContainer(IOleContainer** ppContainer) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL fShow) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;

 protected:
  // Non-virtual, so it adds no vtable slot that the Windows layout lacks; protected, so that code
  // holding only an interface pointer cannot delete the object.
  ~IOleClientSite() = default;
};

// IOleInPlaceObject and IOleInPlaceActiveObject both derive from this, non-virtually. A class that
// implements both has two IOleWindow bases: one GetWindow override serves both, but a cast to
// IOleWindow or IUnknown must name the path it takes.
struct IOleWindow : IUnknown {
  // The object's own window; a windowless object has none (E_FAIL).
  virtual HRESULT GetWindow(OLE_HWND* phwnd) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;

 protected:
  ~IOleWindow() = default;
};

struct IOleInPlaceObject : IOleWindow {
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  // Position and clip are separate: with a position from 0 to 100 and a clip from 0 to 60, the
  // object keeps its width of 100 and shows only the first 60.
  virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
  virtual HRESULT ReactivateAndUndo() = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

// Extends a single chain: 3 slots of IUnknown, 2 of IOleWindow and 4 of IOleInPlaceObject put
// OnWindowMessage in the tenth. A pointer to this interface therefore also serves as any of its
// bases.
struct IOleInPlaceObjectWindowless : IOleInPlaceObject {
  // S_FALSE when the object did not handle the message.
  virtual HRESULT OnWindowMessage(UINT msg, std::uintptr_t wParam, std::intptr_t lParam,
                                  std::intptr_t* plResult) = 0;
  virtual HRESULT GetDropTarget(IDropTarget** ppDropTarget) = 0;

 protected:
  ~IOleInPlaceObjectWindowless() = default;
};

struct IOleInPlaceActiveObject : IOleWindow {
  // S_FALSE when the message is no accelerator of the object.
  virtual HRESULT TranslateAccelerator(LPMSG lpmsg) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL fActivate) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL fActivate) = 0;
  virtual HRESULT ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow) = 0;
  virtual HRESULT EnableModeless(BOOL fEnable) = 0;

 protected:
  ~IOleInPlaceActiveObject() = default;
};

// A control's keyboard mnemonics.
struct CONTROLINFO {
  ULONG cb;
  OLE_HACCEL hAccel;
  USHORT cAccel;
  DWORD dwFlags;
};

struct IOleControl : IUnknown {
  virtual HRESULT GetControlInfo(CONTROLINFO* pCI) = 0;
  virtual HRESULT OnMnemonic(LPMSG pMsg) = 0;
  virtual HRESULT OnAmbientPropertyChange(DISPID dispID) = 0;
  // Calls nest: after TRUE, TRUE, FALSE events are still frozen, so an implementation needs a
  // counter rather than a flag.
  virtual HRESULT FreezeEvents(BOOL bFreeze) = 0;

 protected:
  ~IOleControl() = default;
};

struct IOleObject : IUnknown {
  // The object holds a reference on its site while the container holds one on the object. Passing
  // null breaks that cycle, so a container does this before it lets go of the object. A control
  // that reports OLEMISC_SETCLIENTSITEFIRST expects the site before its state is loaded.
  virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
  virtual HRESULT Close(DWORD dwSaveOption) = 0;
  virtual HRESULT SetMoniker(DWORD dwWhichMoniker, IMoniker* pmk) = 0;
  virtual HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
  virtual HRESULT InitFromData(IDataObject* pDataObject, BOOL fCreation, DWORD dwReserved) = 0;
  virtual HRESULT GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) = 0;
  // Negative verbs are the predefined OLEIVERB_* ones, 0 is the primary verb, and positive numbers
  // are the object's own, as listed by EnumVerbs.
  virtual HRESULT DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex, OLE_HWND hwndParent,
                         LPCRECT lprcPosRect) = 0;
  virtual HRESULT EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT IsUpToDate() = 0;
  virtual HRESULT GetUserClassID(CLSID* pClsid) = 0;
  // OLE_S_USEREG: the registry holds the type names.
  virtual HRESULT GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) = 0;
  // The extent of an aspect in HIMETRIC.
  virtual HRESULT SetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
  // One HIMETRIC unit is 0.01 mm, so an inch is 2540 units: a control 96 pixels wide at 96 dpi has
  // cx = 2540.
  virtual HRESULT GetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
  // The value stored in *pdwConnection is the only handle to the connection; the caller keeps it
  // for Unadvise, since the sink pointer cannot be used to disconnect.
  virtual HRESULT Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
  virtual HRESULT Unadvise(DWORD dwConnection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** ppenumAdvise) = 0;
  // OLEMISC_* bits of the aspect.
  virtual HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
  virtual HRESULT SetColorScheme(LOGPALETTE* pLogpal) = 0;

 protected:
  ~IOleObject() = default;
};

// What a container hands a control at quick activation, and what the
// control answers.
struct QACONTAINER {
  // The caller sets cbSize in this structure and in QACONTROL before the call. The interface
  // pointers are lent for the duration of the call, so the control must AddRef those it keeps.
  ULONG cbSize;
  IOleClientSite* pClientSite;
  IAdviseSinkEx* pAdviseSink;
  IPropertyNotifySink* pPropertyNotifySink;
  IUnknown* pUnkEventSink;
  DWORD dwAmbientFlags;
  OLE_COLOR colorFore;
  OLE_COLOR colorBack;
  IFont* pFont;
  IOleUndoManager* pUndoMgr;
  DWORD dwAppearance;
  LONG lcid;
  OLE_HPALETTE hpal;
  IBindHost* pBindHost;
  IOleControlSite* pOleControlSite;
  IServiceProvider* pServiceProvider;
};

struct QACONTROL {
  ULONG cbSize;
  DWORD dwMiscStatus;
  DWORD dwViewStatus;
  DWORD dwEventCookie;
  DWORD dwPropNotifyCookie;
  DWORD dwPointerActivationPolicy;
};

// One QuickActivate call stands in for a series of separate ones, such as SetClientSite, the
// advise connections and GetMiscStatus, and has to leave the control in the same state as they
// would. Loading or initialising the persistent state remains a separate step after it.
struct IQuickActivate : IUnknown {
  virtual HRESULT QuickActivate(QACONTAINER* pQaContainer, QACONTROL* pQaControl) = 0;
  virtual HRESULT SetContentExtent(SIZEL* pSizel) = 0;
  virtual HRESULT GetContentExtent(SIZEL* pSizel) = 0;

 protected:
  ~IQuickActivate() = default;
};

// The third argument repeats the direct base from the declaration above; when an interface gets
// another base, both places have to change together.
ZT_COM_INTERFACE_TRAITS(IOleClientSite, IID_IOleClientSite, IUnknown)
ZT_COM_INTERFACE_TRAITS(IOleWindow, IID_IOleWindow, IUnknown)
ZT_COM_INTERFACE_TRAITS(IOleInPlaceObject, IID_IOleInPlaceObject, IOleWindow)
ZT_COM_INTERFACE_TRAITS(IOleInPlaceObjectWindowless, IID_IOleInPlaceObjectWindowless, IOleInPlaceObject)
ZT_COM_INTERFACE_TRAITS(IOleInPlaceActiveObject, IID_IOleInPlaceActiveObject, IOleWindow)
ZT_COM_INTERFACE_TRAITS(IOleControl, IID_IOleControl, IUnknown)
ZT_COM_INTERFACE_TRAITS(IOleObject, IID_IOleObject, IUnknown)
ZT_COM_INTERFACE_TRAITS(IQuickActivate, IID_IQuickActivate, IUnknown)

#pragma GCC visibility pop
#endif
