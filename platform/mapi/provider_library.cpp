/*
 * Turns a provider's DLL name into the absolute path of a shared library, opens it, and lets the
 * holders in the process share that one handle. Load resolves the path, then looks it up under a
 * lock in a map of weak references: a live entry is shared, otherwise the library is opened and
 * recorded. Strong references lie only in the ProviderLibrary objects, so the handle closes when
 * the last of them lets go.
 */
#include "platform/mapi/provider_library.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/base/dynamic_library.h"
#include "platform/base/system_folders.h"

namespace zt::mapi {

struct ProviderLibrary::State {
  std::string path;
  void* handle = nullptr;
  ~State();
};

namespace {

std::mutex& LibrariesLock() {
  static std::mutex lock;
  return lock;
}
// The loads alive, by path: the same library is loaded once per process.
std::map<std::string, std::weak_ptr<ProviderLibrary::State>>& Libraries() {
  static auto* libraries = new std::map<std::string, std::weak_ptr<ProviderLibrary::State>>;
  return *libraries;
}

}  // namespace

ProviderLibrary::State::~State() {
  if (handle) DynamicLibraryClose(handle);
}

std::string ProviderLibraryFolder() { return InstallationLibraryFolder(); }

HRESULT ProviderLibraryPath(const std::string& dllName, std::string* path, const std::string& folder) {
  if (path == nullptr) return MAPI_E_INVALID_PARAMETER;
  path->clear();
  // The name is joined to folder below, so a separator or ".." is refused before it could lead
  // elsewhere.
  if (dllName.empty() || dllName.find_first_of("/\\") != std::string::npos ||
      dllName.find("..") != std::string::npos)
    return MAPI_E_INVALID_PARAMETER;
  std::string stem = dllName;
  // Only the last extension is cut: a.b.dll becomes liba.b32.so, while ".dll" leaves an empty stem
  // and is refused.
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem = stem.substr(0, dot);
  if (stem.empty()) return MAPI_E_INVALID_PARAMETER;
  std::filesystem::path file = std::filesystem::path(folder) / ("lib" + stem + "32.so");
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec || !std::filesystem::is_regular_file(absolute, ec)) return MAPI_E_NOT_FOUND;
  *path = absolute.lexically_normal().string();
  return S_OK;
}

HRESULT ProviderLibrary::Load(const std::string& dllName, ProviderLibrary* out, const std::string& folder) {
  if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
  out->state_.reset();
  std::string path;
  HRESULT hr = ProviderLibraryPath(dllName, &path, folder);
  if (FAILED(hr)) return hr;
  // Held across the open, so two threads asking for one path cannot both miss the entry and open
  // it twice.
  std::lock_guard<std::mutex> hold(LibrariesLock());
  auto& libraries = Libraries();
  auto found = libraries.find(path);
  if (found != libraries.end()) {
    // An expired entry fails lock() and falls through to a fresh open, which replaces it in the
    // map.
    if (auto alive = found->second.lock()) {
      out->state_ = alive;
      return S_OK;
    }
  }
  auto state = std::make_shared<State>();
  state->path = path;
  state->handle = DynamicLibraryOpen(path.c_str());  // absolute: no search path
  if (state->handle == nullptr) return MAPI_E_NOT_FOUND;
  libraries[path] = state;
  out->state_ = state;
  return S_OK;
}

const std::string& ProviderLibrary::Path() const {
  static const std::string none;
  return state_ ? state_->path : none;
}

void* ProviderLibrary::Handle() const { return state_ ? state_->handle : nullptr; }

void* ProviderLibrary::Symbol(const char* name) const {
  return state_ ? DynamicLibrarySymbol(state_->handle, name) : nullptr;
}

void* ProviderLibrary::SymbolByOrdinal(ULONG ordinal) const {
  return DynamicLibraryExportByOrdinal(Handle(), ordinal);
}

int ProviderLibrary::LoadCount(const std::string& path) {
  std::lock_guard<std::mutex> hold(LibrariesLock());
  auto found = Libraries().find(path);
  // The map's weak reference adds nothing to the count, and an expired entry gives 0.
  return found == Libraries().end() ? 0 : static_cast<int>(found->second.use_count());
}

}  // namespace zt::mapi
