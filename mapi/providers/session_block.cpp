// The session mutex of a user and server and the shared block: a named file
// mapping over a backing file in the user's own runtime folder, which only
// that user may enter. The file is opened without following links and only
// when the user owns it, and the names in its file name are escaped so that
// none leads out of the folder.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/trace/trace.h"
#include "mapi/providers/session.h"
#include "platform/base/object_folder.h"

namespace {

// The stub's total time-out: a login holding the mutex never takes longer.
constexpr DWORD kLockWaitMs = 25000;


std::string ObjectName(const char* kind, const char* server, const char* user) {
  return std::string("zentra.mapi.") + kind + "." + server + "." + user;
}

unsigned long LastHr() { return static_cast<unsigned long>(HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()))); }

}  // namespace

bool CSession::Lock() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_hLockMutex == nullptr) {
    m_hLockMutex = CreateMutex(nullptr, FALSE, ObjectName("mutex", m_szServer, m_szUser).c_str());
    if (m_hLockMutex == nullptr) {
      TracePrintf(__FILE__, __LINE__, 1, "CreateMutex() failed, hRes = %lx\n", LastHr());
      return false;
    }
  }
  if (m_fLockOwned) return true;
  const DWORD waited = WaitForSingleObject(m_hLockMutex, kLockWaitMs);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    TracePrintf(__FILE__, __LINE__, 0, "session mutex of %s.%s not had, wait = %lx\n", m_szServer, m_szUser,
                static_cast<unsigned long>(waited));
    CloseHandle(m_hLockMutex);
    m_hLockMutex = nullptr;
    return false;
  }
  m_fLockOwned = true;
  return true;
}

void CSession::Unlock() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_hLockMutex == nullptr) return;
  if (m_fLockOwned) ReleaseMutex(m_hLockMutex);
  m_fLockOwned = false;
  CloseHandle(m_hLockMutex);
  m_hLockMutex = nullptr;
}

int CSession::DoMap() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  std::string folder;
  if (!UserRuntimeFolder(&folder)) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateFile(%s) failed, hRes = %lx\n", "<runtime folder>", LastHr());
    return 2;
  }
  const std::string path = folder + "/zentra.mapi.shm." + zt_kernel::EscapedFileName(m_szServer) + "." +
                           zt_kernel::EscapedFileName(m_szUser) + ".tmp";
  if (path.size() >= sizeof m_szShmPath) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateFile(%s) failed, hRes = %lx\n", path.c_str(),
                static_cast<unsigned long>(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)));
    return 2;
  }
  std::snprintf(m_szShmPath, sizeof m_szShmPath, "%s", path.c_str());
  m_hFile = CreateFile(m_szShmPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    m_hFile = nullptr;
    TracePrintf(__FILE__, __LINE__, 0, "CreateFile(%s) failed, hRes = %lx\n", m_szShmPath, LastHr());
    return 2;
  }
  uid_t owner = 0;
  if (!GetFileOwner(m_hFile, &owner) || owner != geteuid()) {
    // Another account's file holds nothing of ours, and stays as it is.
    TracePrintf(__FILE__, __LINE__, 0, "CreateFile(%s) failed, hRes = %lx\n", m_szShmPath,
                static_cast<unsigned long>(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)));
    CloseHandle(m_hFile);
    m_hFile = nullptr;
    return 2;
  }
  m_hMapping = CreateFileMapping(m_hFile, nullptr, PAGE_READWRITE, 0, sizeof(SessionShared),
                                 ObjectName("filemap", m_szServer, m_szUser).c_str());
  if (m_hMapping == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateFileMapping() failed, hRes = %lx\n", LastHr());
    CloseHandle(m_hFile);
    m_hFile = nullptr;
    unlink(m_szShmPath);
    return 2;
  }
  const int again = GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
  TracePrintf(__FILE__, __LINE__, 2, "Again: %d\n", again);
  m_pShared = static_cast<SessionShared*>(MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SessionShared)));
  if (m_pShared == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "MapViewOfFile() failed, hRes = %lx\n", LastHr());
    DoUnMap();
    unlink(m_szShmPath);
    return 2;
  }
  return again;
}

void CSession::DoUnMap() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_pShared) UnmapViewOfFile(m_pShared);
  if (m_hMapping) CloseHandle(m_hMapping);
  if (m_hFile) CloseHandle(m_hFile);
  m_pShared = nullptr;
  m_hMapping = nullptr;
  m_hFile = nullptr;
}
