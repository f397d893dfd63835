// HRESULT: bit 31 failure, bits 16-26 facility, bits 0-15 code. The codes
// below are the ones callers compare against; their values are the Windows
// values, so traced numbers read the same as on the original platform.
#ifndef ZT_PLATFORM_COM_HRESULT_H
#define ZT_PLATFORM_COM_HRESULT_H
#pragma GCC visibility push(default)

#include "platform/com/types.h"

// Tests only the sign, so S_FALSE (1) counts as success. Code that must tell S_OK from S_FALSE has
// to compare the value itself.
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr LONG SEVERITY_SUCCESS = 0;
inline constexpr LONG SEVERITY_ERROR = 1;
inline constexpr LONG FACILITY_NULL = 0;
inline constexpr LONG FACILITY_RPC = 1;
inline constexpr LONG FACILITY_DISPATCH = 2;
inline constexpr LONG FACILITY_STORAGE = 3;
inline constexpr LONG FACILITY_ITF = 4;
inline constexpr LONG FACILITY_WIN32 = 7;

// Masks the facility to 11 bits and the code to 16, so neither can spill into the neighbouring
// field. Severity 1, facility 7 and code 5 give 0x80000000 | 0x00070000 | 0x0005 = 0x80070005,
// which is E_ACCESSDENIED.
inline constexpr HRESULT MAKE_HRESULT(LONG severity, LONG facility, LONG code) {
  return static_cast<HRESULT>((static_cast<ULONG>(severity) << 31) |
                              (static_cast<ULONG>(facility & 0x7FF) << 16) |
                              (static_cast<ULONG>(code) & 0xFFFFu));
}
inline constexpr LONG HRESULT_CODE(HRESULT hr) { return hr & 0xFFFF; }
// Shifting a negative value copies the sign bit downwards; the mask removes those copies. For
// 0x80030005 the result is 3, FACILITY_STORAGE.
inline constexpr LONG HRESULT_FACILITY(HRESULT hr) { return (hr >> 16) & 0x1FFF; }
// Yields 0 or 1, matching SEVERITY_SUCCESS and SEVERITY_ERROR.
inline constexpr LONG HRESULT_SEVERITY(HRESULT hr) {
  return static_cast<LONG>((static_cast<ULONG>(hr) >> 31) & 1u);
}
// A Win32 error code as an HRESULT; 0 stays S_OK, values that already are
// HRESULTs (negative) pass through.
inline constexpr HRESULT HRESULT_FROM_WIN32(LONG error) {
  // Error 5 becomes 0x80070005. Converting that result again changes nothing, because it is
  // already negative.
  return error <= 0 ? static_cast<HRESULT>(error)
                    : MAKE_HRESULT(SEVERITY_ERROR, FACILITY_WIN32, error);
}

namespace zt_com_detail {
// The failure values below have bit 31 set and so lie above the positive range of a signed 32-bit
// number; the cast turns them into the negative values that FAILED looks for.
inline constexpr HRESULT Hr(ULONG value) { return static_cast<HRESULT>(value); }
}  // namespace zt_com_detail

inline constexpr HRESULT S_OK = 0;
// Success with a "no" or "less than asked" answer: GetErrorInfo returns it when the thread has no
// error, and IEnumVARIANT::Next when fewer items were left.
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_UNEXPECTED = zt_com_detail::Hr(0x8000FFFFu);
inline constexpr HRESULT E_NOTIMPL = zt_com_detail::Hr(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = zt_com_detail::Hr(0x80004002u);
inline constexpr HRESULT E_POINTER = zt_com_detail::Hr(0x80004003u);
inline constexpr HRESULT E_ABORT = zt_com_detail::Hr(0x80004004u);
inline constexpr HRESULT E_FAIL = zt_com_detail::Hr(0x80004005u);
// This value and the three after it are in facility 7, so they equal converted Win32 errors:
// HRESULT_FROM_WIN32 of 5, 6, 14 and 87 gives exactly these constants.
inline constexpr HRESULT E_ACCESSDENIED = zt_com_detail::Hr(0x80070005u);
inline constexpr HRESULT E_HANDLE = zt_com_detail::Hr(0x80070006u);
inline constexpr HRESULT E_OUTOFMEMORY = zt_com_detail::Hr(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = zt_com_detail::Hr(0x80070057u);

// The values in this group carry facility 4, FACILITY_ITF, where the meaning of a code depends on
// the interface that returned it. Compare the whole HRESULT, not just HRESULT_CODE.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = zt_com_detail::Hr(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = zt_com_detail::Hr(0x80040111u);
inline constexpr HRESULT SELFREG_E_CLASS = zt_com_detail::Hr(0x80040201u);
inline constexpr HRESULT SELFREG_E_TYPELIB = zt_com_detail::Hr(0x80040200u);
inline constexpr HRESULT REGDB_E_READREGDB = zt_com_detail::Hr(0x80040150u);
inline constexpr HRESULT REGDB_E_WRITEREGDB = zt_com_detail::Hr(0x80040151u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = zt_com_detail::Hr(0x80040154u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = zt_com_detail::Hr(0x800401F0u);
inline constexpr HRESULT CO_E_CLASSSTRING = zt_com_detail::Hr(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = zt_com_detail::Hr(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = zt_com_detail::Hr(0x800401F9u);

// Facility 2, FACILITY_DISPATCH: results of IDispatch calls, chiefly GetIDsOfNames and Invoke.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = zt_com_detail::Hr(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = zt_com_detail::Hr(0x80020003u);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = zt_com_detail::Hr(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = zt_com_detail::Hr(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = zt_com_detail::Hr(0x80020006u);
inline constexpr HRESULT DISP_E_NONAMEDARGS = zt_com_detail::Hr(0x80020007u);
inline constexpr HRESULT DISP_E_BADVARTYPE = zt_com_detail::Hr(0x80020008u);
// Tells the caller of Invoke that the member itself failed and that the details are in the
// EXCEPINFO it passed.
inline constexpr HRESULT DISP_E_EXCEPTION = zt_com_detail::Hr(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = zt_com_detail::Hr(0x8002000Au);
inline constexpr HRESULT DISP_E_BADINDEX = zt_com_detail::Hr(0x8002000Bu);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = zt_com_detail::Hr(0x8002000Eu);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = zt_com_detail::Hr(0x8002000Fu);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = zt_com_detail::Hr(0x8002802Bu);

// Facility 3, FACILITY_STORAGE. Many low codes repeat Win32 error numbers, but the facility keeps
// the values apart: STG_E_FILENOTFOUND is 0x80030002 while HRESULT_FROM_WIN32(2) is 0x80070002, so
// a check for one does not catch the other.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = zt_com_detail::Hr(0x80030001u);
inline constexpr HRESULT STG_E_FILENOTFOUND = zt_com_detail::Hr(0x80030002u);
inline constexpr HRESULT STG_E_PATHNOTFOUND = zt_com_detail::Hr(0x80030003u);
inline constexpr HRESULT STG_E_TOOMANYOPENFILES = zt_com_detail::Hr(0x80030004u);
inline constexpr HRESULT STG_E_ACCESSDENIED = zt_com_detail::Hr(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDHANDLE = zt_com_detail::Hr(0x80030006u);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = zt_com_detail::Hr(0x80030008u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = zt_com_detail::Hr(0x80030009u);
inline constexpr HRESULT STG_E_NOMOREFILES = zt_com_detail::Hr(0x80030012u);
inline constexpr HRESULT STG_E_SEEKERROR = zt_com_detail::Hr(0x80030019u);
inline constexpr HRESULT STG_E_WRITEFAULT = zt_com_detail::Hr(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = zt_com_detail::Hr(0x8003001Eu);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = zt_com_detail::Hr(0x80030050u);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = zt_com_detail::Hr(0x80030057u);
inline constexpr HRESULT STG_E_MEDIUMFULL = zt_com_detail::Hr(0x80030070u);
inline constexpr HRESULT STG_E_INVALIDFLAG = zt_com_detail::Hr(0x800300FFu);

#pragma GCC visibility pop
#endif
