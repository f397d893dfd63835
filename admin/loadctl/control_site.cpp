// The loader control as a container embeds it: a windowless control,
// invisible at run time, that keeps the client site and the view sink the
// container gives, reports its extent and object status, and answers what
// it has not (a window, verbs, events, data formats, type information)
// with the refusal each interface documents for it.
#include <new>

#include "admin/loadctl/dynamic_load.h"

namespace zt::loadctl {
namespace {

// An empty list of connection points: the class has no event interface.
class NoConnectionPoints final : public zt::com::ComObject<NoConnectionPoints, IEnumConnectionPoints> {
 public:
  // The count is set before the argument check, so it is 0 even when the call fails. S_FALSE means
  // fewer items than asked for: a request for 3 gets none, while a request for 0 is fully met and
  // may pass a null array.
  HRESULT Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) override {
    if (pcFetched) *pcFetched = 0;
    if (!ppCP && cConnections) return E_POINTER;
    return cConnections == 0 ? S_OK : S_FALSE;
  }
  // Skipping 0 items succeeds; any larger count runs past the end of the empty list.
  HRESULT Skip(ULONG cConnections) override { return cConnections == 0 ? S_OK : S_FALSE; }
  HRESULT Reset() override { return S_OK; }
  // The enumerator has no position to copy, so a new one is already an exact clone.
  HRESULT Clone(IEnumConnectionPoints** ppEnum) override {
    if (!ppEnum) return E_POINTER;
    *ppEnum = New();
    return *ppEnum ? S_OK : E_OUTOFMEMORY;
  }
};

// The control has only the content aspect; the extent methods refuse icon, thumbnail and print
// aspects by this test.
bool ContentAspect(DWORD aspect) { return aspect == DVASPECT_CONTENT; }

}  // namespace

// Tells the container to redraw the whole content, -1 being the index for all of it. The sink
// comes from QuickActivate or SetAdvise; before either, or after Close, the call does nothing.
void DynamicLoad::ViewChanged() {
  if (view_sink_) view_sink_->OnViewChange(DVASPECT_CONTENT, -1);
}

// ------------------------------------------------------------- the window

HRESULT DynamicLoad::GetWindow(OLE_HWND* phwnd) {
  // The out pointer is cleared even though the call fails, so a caller that overlooks the result
  // finds null and no stale handle. Other refusing methods below do the same.
  if (!phwnd) return E_POINTER;
  *phwnd = nullptr;
  return E_FAIL;  // windowless
}

HRESULT DynamicLoad::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// ---------------------------------------------------- in-place activation

HRESULT DynamicLoad::InPlaceDeactivate() { return S_OK; }
HRESULT DynamicLoad::UIDeactivate() { return S_OK; }

HRESULT DynamicLoad::SetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
  // Invisible at run time: the position changes nothing it draws.
  return lprcPosRect ? S_OK : E_INVALIDARG;
}

// No undo state is kept, so there is nothing to go back to.
HRESULT DynamicLoad::ReactivateAndUndo() { return INPLACE_E_NOTUNDOABLE; }

HRESULT DynamicLoad::OnWindowMessage(UINT, std::uintptr_t, std::intptr_t, std::intptr_t* plResult) {
  // S_FALSE tells the container that the message was not handled and its default processing should
  // go on; the zeroed result keeps the caller from reading an unset value.
  if (plResult) *plResult = 0;
  return S_FALSE;  // the control handles no message of its container's
}

HRESULT DynamicLoad::GetDropTarget(IDropTarget** ppDropTarget) {
  if (!ppDropTarget) return E_POINTER;
  *ppDropTarget = nullptr;
  return E_NOTIMPL;
}

// S_FALSE hands the keystroke back to the container as not translated.
HRESULT DynamicLoad::TranslateAccelerator(LPMSG) { return S_FALSE; }
HRESULT DynamicLoad::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT DynamicLoad::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT DynamicLoad::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
HRESULT DynamicLoad::EnableModeless(BOOL) { return S_OK; }

// ---------------------------------------------------------- the control

HRESULT DynamicLoad::GetControlInfo(CONTROLINFO* pCI) {
  // A null table with a count of 0 tells the container that no key belongs to this control;
  // OnMnemonic is therefore left unimplemented.
  if (!pCI) return E_POINTER;
  // No mnemonics.
  pCI->hAccel = nullptr;
  pCI->cAccel = 0;
  pCI->dwFlags = 0;
  return S_OK;
}

HRESULT DynamicLoad::OnMnemonic(LPMSG) { return E_NOTIMPL; }
HRESULT DynamicLoad::OnAmbientPropertyChange(DISPID) { return S_OK; }
HRESULT DynamicLoad::FreezeEvents(BOOL) { return S_OK; }

// ------------------------------------------------------- the OLE object

HRESULT DynamicLoad::SetClientSite(IOleClientSite* pClientSite) {
  // A null site is accepted too and leaves the control without one.
  client_site_ = pClientSite;
  return S_OK;
}

HRESULT DynamicLoad::GetClientSite(IOleClientSite** ppClientSite) {
  if (!ppClientSite) return E_POINTER;
  *ppClientSite = client_site_.Get();
  // Get only lends the pointer, while the caller will release what it receives, so it needs a
  // reference of its own. Without a site the caller gets null and S_OK.
  if (*ppClientSite) (*ppClientSite)->AddRef();
  return S_OK;
}

HRESULT DynamicLoad::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

// Closing lets the container go: the site and the sink hold it.
HRESULT DynamicLoad::Close(DWORD) {
  // The save option is ignored and Close writes nothing itself; storing a changed state is up to
  // the container's calls to the Save methods. Once the sink is dropped, ViewChanged stays silent.
  client_site_.Reset();
  view_sink_.Reset();
  return S_OK;
}

HRESULT DynamicLoad::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }

HRESULT DynamicLoad::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
  if (!ppmk) return E_POINTER;
  *ppmk = nullptr;
  return E_NOTIMPL;
}

HRESULT DynamicLoad::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }

HRESULT DynamicLoad::GetClipboardData(DWORD, IDataObject** ppDataObject) {
  if (!ppDataObject) return E_POINTER;
  *ppDataObject = nullptr;
  return E_NOTIMPL;
}

// Showing and activating are all one for a windowless control that draws
// nothing at run time; it has no window of its own to open.
HRESULT DynamicLoad::DoVerb(LONG iVerb, LPMSG, IOleClientSite*, LONG, OLE_HWND, LPCRECT) {
  // The verbs listed succeed without any action. A positive verb that is not known, such as 5,
  // gets OLEOBJ_S_INVALIDVERB, which is a success code; a negative one outside the list, such as
  // OLEIVERB_OPEN, gets E_NOTIMPL.
  switch (iVerb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_HIDE:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
      return S_OK;
    default:
      return iVerb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
  }
}

HRESULT DynamicLoad::EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) {
  if (!ppEnumOleVerb) return E_POINTER;
  *ppEnumOleVerb = nullptr;
  return OLEOBJ_E_NOVERBS;
}

HRESULT DynamicLoad::Update() { return S_OK; }
HRESULT DynamicLoad::IsUpToDate() { return S_OK; }
// GetClassID makes the null check.
HRESULT DynamicLoad::GetUserClassID(CLSID* pClsid) { return GetClassID(pClsid); }

HRESULT DynamicLoad::GetUserType(DWORD, LPOLESTR* pszUserType) {
  if (!pszUserType) return E_POINTER;
  *pszUserType = nullptr;
  // OLE_S_USEREG sends the caller to the registry for the name, so null is the expected text here.
  return OLE_S_USEREG;  // "DynamicLoad Class" under the class key
}

// The extent belongs to the saved state, so a change marks the control dirty as well as asking for
// a redraw. Both checks come first: a refused call leaves size, dirty_ and view alone.
HRESULT DynamicLoad::SetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
  if (!psizel) return E_POINTER;
  if (!ContentAspect(dwDrawAspect)) return DV_E_DVASPECT;
  // The casts to unsigned keep the bits, and GetExtent casts them back, so each value returns as
  // it was given.
  cx_ = static_cast<std::uint32_t>(psizel->cx);
  cy_ = static_cast<std::uint32_t>(psizel->cy);
  dirty_ = true;
  ViewChanged();
  return S_OK;
}

HRESULT DynamicLoad::GetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
  if (!psizel) return E_POINTER;
  if (!ContentAspect(dwDrawAspect)) return DV_E_DVASPECT;
  psizel->cx = static_cast<LONG>(cx_);
  psizel->cy = static_cast<LONG>(cy_);
  return S_OK;
}

// The connection number is set to 0 so that the caller holds no number that looks valid. DAdvise
// does the same for data connections.
HRESULT DynamicLoad::Advise(IAdviseSink*, DWORD* pdwConnection) {
  if (pdwConnection) *pdwConnection = 0;
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT DynamicLoad::Unadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT DynamicLoad::EnumAdvise(IEnumSTATDATA** ppenumAdvise) {
  if (ppenumAdvise) *ppenumAdvise = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// Other aspects are no error here, unlike in GetExtent: they get status 0 and S_OK.
HRESULT DynamicLoad::GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) {
  if (!pdwStatus) return E_POINTER;
  *pdwStatus = ContentAspect(dwAspect) ? kMiscStatus : 0;
  return S_OK;
}

HRESULT DynamicLoad::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// ------------------------------------------------------ quick activation

HRESULT DynamicLoad::QuickActivate(QACONTAINER* pQaContainer, QACONTROL* pQaControl) {
  if (!pQaContainer || !pQaControl) return E_POINTER;
  // A larger cbSize is accepted, a smaller one refused. Both structures are checked before the
  // members change, so a refusal keeps the former site and sink.
  if (pQaContainer->cbSize < sizeof(QACONTAINER) || pQaControl->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
  client_site_ = pQaContainer->pClientSite;
  view_sink_ = pQaContainer->pAdviseSink;
  // The same members that SetAdvise fills, so GetAdvise afterwards reports the content aspect and
  // no flags.
  view_aspects_ = DVASPECT_CONTENT;
  view_advf_ = 0;
  // The size belongs to the caller and would be wiped when the structure is cleared, so it is
  // saved first and put back. The fields not filled below stay zero.
  const ULONG size = pQaControl->cbSize;
  *pQaControl = QACONTROL{};
  pQaControl->cbSize = size;
  pQaControl->dwMiscStatus = kMiscStatus;
  pQaControl->dwViewStatus = kViewStatus;
  return S_OK;
}

// Goes through SetExtent, so it also marks the control dirty and notifies the sink.
HRESULT DynamicLoad::SetContentExtent(SIZEL* pSizel) { return SetExtent(DVASPECT_CONTENT, pSizel); }
HRESULT DynamicLoad::GetContentExtent(SIZEL* pSizel) { return GetExtent(DVASPECT_CONTENT, pSizel); }

// ---------------------------------------- events, data and type information

HRESULT DynamicLoad::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
  if (!ppEnum) return E_POINTER;
  *ppEnum = NoConnectionPoints::New();
  return *ppEnum ? S_OK : E_OUTOFMEMORY;
}

HRESULT DynamicLoad::FindConnectionPoint(REFIID, IConnectionPoint** ppCP) {
  if (!ppCP) return E_POINTER;
  *ppCP = nullptr;
  // The same answer for every interface asked for, in line with the empty list from
  // EnumConnectionPoints.
  return CONNECT_E_NOCONNECTION;
}

// No format is offered, so any request with valid pointers is refused as an unknown format.
// GetDataHere and QueryGetData answer alike.
HRESULT DynamicLoad::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
  if (!pformatetcIn || !pmedium) return E_POINTER;
  return DV_E_FORMATETC;
}

HRESULT DynamicLoad::GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) {
  if (!pformatetc || !pmedium) return E_POINTER;
  return DV_E_FORMATETC;
}

HRESULT DynamicLoad::QueryGetData(FORMATETC* pformatetc) { return pformatetc ? DV_E_FORMATETC : E_POINTER; }

HRESULT DynamicLoad::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut) {
  if (!pformatetcOut) return E_POINTER;
  // Only ptd is written. DATA_S_SAMEFORMATETC tells the caller that the format it passed in
  // already stands for the output, so the other fields need no copy.
  pformatetcOut->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT DynamicLoad::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT DynamicLoad::EnumFormatEtc(DWORD, IEnumFORMATETC** ppenumFormatEtc) {
  if (!ppenumFormatEtc) return E_POINTER;
  *ppenumFormatEtc = nullptr;
  return E_NOTIMPL;
}

HRESULT DynamicLoad::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* pdwConnection) {
  if (pdwConnection) *pdwConnection = 0;
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT DynamicLoad::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT DynamicLoad::EnumDAdvise(IEnumSTATDATA** ppenumAdvise) {
  if (ppenumAdvise) *ppenumAdvise = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// Type information is not carried here.
HRESULT DynamicLoad::GetClassInfo(ITypeInfo** ppTI) {
  if (!ppTI) return E_POINTER;
  *ppTI = nullptr;
  return E_NOTIMPL;
}

HRESULT DynamicLoad::GetGUID(DWORD dwGuidKind, GUID* pGUID) {
  if (!pGUID) return E_POINTER;
  *pGUID = GUID_NULL;
  // GUID_NULL was stored beforehand, so a caller asking for the default event interface learns
  // that there is none, and one asking for another kind still finds a defined value.
  return dwGuidKind == GUIDKIND_DEFAULT_SOURCE_DISP_IID ? S_OK : E_INVALIDARG;
}

}  // namespace zt::loadctl
