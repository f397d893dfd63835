// Error information: one IErrorInfo per thread, set by a failing method and
// taken by its caller, as automation clients expect.
#ifndef ZT_PLATFORM_COM_ERROR_INFO_H
#define ZT_PLATFORM_COM_ERROR_INFO_H
#pragma GCC visibility push(default)

#include "platform/com/interfaces.h"

// A new error object (one reference) whose ICreateErrorInfo side fills it and
// whose IErrorInfo side (reached by QueryInterface) reads it.
HRESULT CreateErrorInfo(ICreateErrorInfo** ppCreateErrorInfo);
// Makes perrinfo (may be null) the calling thread's error information,
// releasing the one it held. reserved must be 0.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* perrinfo);
// Hands the thread's error information to the caller and clears it: S_OK
// with the object, or S_FALSE and null when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** pperrinfo);

#pragma GCC visibility pop
#endif
