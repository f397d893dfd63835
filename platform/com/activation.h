// Finding and creating classes the Windows way: a class's CLSID names, in
// the registry (HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32), the shared
// library that serves it; the library is loaded once per process and its
// DllGetClassObject hands out the class object. Only in-process servers
// exist; apartments and marshalling do not.
#ifndef ZT_PLATFORM_COM_ACTIVATION_H
#define ZT_PLATFORM_COM_ACTIVATION_H
#pragma GCC visibility push(default)

#include <cstddef>

#include "platform/com/interfaces.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// The exports of an in-process server.
using DllGetClassObjectFunc = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using DllCanUnloadNowFunc = HRESULT (*)();
using DllRegisterServerFunc = HRESULT (*)();

// Accepted for the callers' sake; there is nothing to set up (S_OK).
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();

// The class object of clsid as interface riid. REGDB_E_CLASSNOTREG when the
// class is not registered (or not in process), REGDB_E_READREGDB when the
// registry cannot be read, CO_E_DLLNOTFOUND when its library does not load,
// CO_E_ERRORINDLL when the library has no DllGetClassObject; otherwise what
// DllGetClassObject answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, void* serverInfo, REFIID riid,
                         void** ppv);
// A new object of clsid through its class object's CreateInstance.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         void** ppv);
// The CLSID registered for a ProgID (HKEY_CLASSES_ROOT\<ProgID>\CLSID, else
// that of the ProgID its CurVer names);
// CO_E_CLASSSTRING when there is none or it is malformed.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The class's ProgID, allocated with CoTaskMemAlloc; REGDB_E_CLASSNOTREG
// when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
// Unloads the loaded servers whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

void* CoTaskMemAlloc(std::size_t bytes);
void CoTaskMemFree(void* block);

#pragma GCC visibility pop
#endif
