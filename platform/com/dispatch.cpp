/*
 * Implements the name lookup and call dispatch of IDispatch over a static member table. A client
 * first turns a name into a DISPID with DispatchGetIDsOfNames, then DispatchInvoke picks the row
 * whose kind fits the call flags and runs its thunk, which converts the arguments. If the member
 * itself fails, the thread's error information is turned into an EXCEPINFO.
 */
#include "platform/com/dispatch.h"

#include "platform/com/error_info.h"

namespace zt::com {
namespace {

// Folds ASCII letters only; other characters must match exactly.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool NameEquals(const char* name, LPCOLESTR wide) {
  size_t i = 0;
  for (; name[i] && wide[i]; ++i)
    if (Fold(static_cast<unsigned char>(name[i])) != Fold(wide[i])) return false;
  // The loop stops at the shorter name, so both must have ended here: "Name" does not match
  // "Names".
  return name[i] == 0 && wide[i] == 0;
}

// Moves the thread's error information (if any) into excepInfo.
void FillExcepInfo(HRESULT hr, EXCEPINFO* excepInfo) {
  *excepInfo = EXCEPINFO{};
  // Set before the lookup, so the caller gets the failure code even when the thread has no error
  // object.
  excepInfo->scode = hr;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return;
  info->GetSource(&excepInfo->bstrSource);
  info->GetDescription(&excepInfo->bstrDescription);
  info->GetHelpFile(&excepInfo->bstrHelpFile);
  info->GetHelpContext(&excepInfo->dwHelpContext);
  info->Release();
}

}  // namespace

// The kind is needed because a property's get and put rows can share one DISPID.
const DispatchMember* FindMember(const InterfaceInfo& info, DISPID id, MemberKind kind) {
  for (size_t i = 0; i < info.count; ++i)
    if (info.members[i].id == id && info.members[i].kind == kind) return &info.members[i];
  return nullptr;
}

HRESULT DispatchGetIDsOfNames(const InterfaceInfo& info, REFIID riid, LPOLESTR* names,
                              UINT count, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (!names[0]) return DISP_E_UNKNOWNNAME;
  for (size_t m = 0; m < info.count; ++m) {
    if (NameEquals(info.members[m].name, names[0])) {
      // Stored even when more names were asked for; those stay DISPID_UNKNOWN and the call reports
      // DISP_E_UNKNOWNNAME.
      ids[0] = info.members[m].id;
      // Parameter names are not part of the table.
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchInvoke(const InterfaceInfo& info, IDispatch* self, DISPID id, REFIID riid,
                       WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                       UINT* argErr) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!params) return E_INVALIDARG;
  if (params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
  bool known = false;
  for (size_t i = 0; i < info.count && !known; ++i) known = info.members[i].id == id;
  if (!known) return DISP_E_MEMBERNOTFOUND;

  const DispatchMember* member = nullptr;
  bool put = false;
  // Tested before a plain put, so putref wins when both flags are set.
  if (flags & DISPATCH_PROPERTYPUTREF) {
    member = FindMember(info, id, MemberKind::propputref);
    put = true;
  } else if (flags & DISPATCH_PROPERTYPUT) {
    member = FindMember(info, id, MemberKind::propput);
    // A plain put falls back to a putref row, but a putref never falls back to a put row.
    if (!member) member = FindMember(info, id, MemberKind::propputref);
    put = true;
  } else {
    // Clients may set the method and get flags together; a method row is then preferred.
    if (flags & DISPATCH_METHOD) member = FindMember(info, id, MemberKind::method);
    if (!member && (flags & DISPATCH_PROPERTYGET)) member = FindMember(info, id, MemberKind::propget);
  }
  if (!member) return DISP_E_MEMBERNOTFOUND;

  // The value of a put may come as the one named argument DISPID_PROPERTYPUT.
  if (put) {
    if (params->cNamedArgs > 1 ||
        (params->cNamedArgs == 1 &&
         (!params->rgdispidNamedArgs || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)))
      return DISP_E_PARAMNOTFOUND;
  } else if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }

  bool called = false;
  HRESULT hr = member->call(self, params, put ? nullptr : result, argErr, &called);
  // With called still false, an argument was refused and the thunk's own code is returned, not
  // DISP_E_EXCEPTION.
  if (FAILED(hr) && called && excepInfo) {
    FillExcepInfo(hr, excepInfo);
    return DISP_E_EXCEPTION;
  }
  return hr;
}

}  // namespace zt::com
