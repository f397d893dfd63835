/*
 * Implements the Win32 registry calls on trees of keys held by the registry store, one tree for
 * each root. A handle records only a root and a path; each call turns it into a fresh lookup
 * inside ReadRoot or UpdateRoot, so a handle can outlive its key and then reports an error. The
 * set of live handles has its own mutex, which is released before a root is entered. Update
 * callbacks tell UpdateRoot through their changed flag whether they altered the tree. The older
 * calls without Ex are built on the newer ones.
 */
#include "platform/registry/registry.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"

// Holds no pointer into the tree, so deleting a key under an open handle leaves nothing dangling.
struct HKEY__ {
  zt::registry::Root root;
  std::vector<std::string> path;
};

namespace {

using zt::registry::Key;
using zt::registry::Root;
using Path = std::vector<std::string>;

// Limits each part of a path, not the path as a whole.
constexpr size_t kMaxKeyName = 255;

// Guards LiveHandles and the contents of every handle in it. As a function-local static it exists
// on first use, whatever the order of static initialisation.
std::mutex& HandleMutex() {
  static std::mutex m;
  return m;
}

std::set<HKEY>& LiveHandles() {
  static std::set<HKEY> live;
  return live;
}

// Compares the handle's value without dereferencing it: predefined keys are constants, not HKEY__
// objects, and are not in LiveHandles. root is left alone when the answer is false.
bool Predefined(HKEY key, Root* root) {
  if (key == HKEY_CLASSES_ROOT) *root = Root::ClassesRoot;
  else if (key == HKEY_CURRENT_USER) *root = Root::CurrentUser;
  else if (key == HKEY_LOCAL_MACHINE) *root = Root::LocalMachine;
  else if (key == HKEY_USERS) *root = Root::Users;
  else return false;
  return true;
}

// The root and full path a handle names.
LONG Resolve(HKEY key, Root* root, Path* path) {
  path->clear();
  if (Predefined(key, root)) return ERROR_SUCCESS;
  // Held while root and path are copied, because RegCloseKey on another thread deletes the handle
  // under the same mutex.
  std::lock_guard<std::mutex> guard(HandleMutex());
  // Membership is tested before the handle is dereferenced, so a closed or made-up value gives an
  // error instead of a read of freed memory.
  if (!key || !LiveHandles().count(key)) return ERROR_INVALID_HANDLE;
  *root = key->root;
  *path = key->path;
  return ERROR_SUCCESS;
}

// Appends the parts of subKey to the handle's path: a handle on {"Software"} and the parts "A" and
// "B" give {"Software", "A", "B"}. A null subKey counts as empty and names the handle's own key.
// Nothing is looked up yet, so the key need not exist.
LONG ResolveSub(HKEY key, const char* subKey, Root* root, Path* path) {
  LONG rc = Resolve(key, root, path);
  if (rc != ERROR_SUCCESS) return rc;
  for (std::string& part : zt::registry::SplitPath(subKey ? subKey : "")) {
    if (part.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
    path->push_back(std::move(part));
  }
  return ERROR_SUCCESS;
}

LONG NewHandle(Root root, Path path, PHKEY result) {
  HKEY h = new (std::nothrow) HKEY__{root, std::move(path)};
  if (!h) return ERROR_OUTOFMEMORY;
  std::lock_guard<std::mutex> guard(HandleMutex());
  LiveHandles().insert(h);
  *result = h;
  return ERROR_SUCCESS;
}

// Copies a name into a character buffer; sizes as RegEnumKeyEx has them.
LONG CopyName(const std::string& name, char* out, DWORD* chars) {
  if (!out || !chars) return ERROR_INVALID_PARAMETER;
  // The count includes the terminator when the buffer is too small but not on success. For "Run",
  // a buffer of 3 gives ERROR_MORE_DATA and 4, while a buffer of 4 is filled and gives 3.
  if (name.size() + 1 > *chars) {
    *chars = static_cast<DWORD>(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(out, name.c_str(), name.size() + 1);
  *chars = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const zt::registry::Value& v, DWORD* type, BYTE* data, DWORD* size) {
  // Set before the size checks, so the caller learns the type even when the data does not fit.
  if (type) *type = v.type;
  // Without a size only the type can be asked for.
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD need = static_cast<DWORD>(v.data.size());
  // A null data pointer makes this a size query. With a buffer of 4 for an 8-byte value, size
  // becomes 8 and the buffer is not touched.
  if (data) {
    if (*size < need) {
      *size = need;
      return ERROR_MORE_DATA;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (need) std::memcpy(data, v.data.data(), need);
  }
  *size = need;
  return ERROR_SUCCESS;
}

// A handle whose key has gone reports ERROR_KEY_DELETED, a missing subkey
// ERROR_FILE_NOT_FOUND.
LONG MissingKey(HKEY key, const char* subKey) {
  // A predefined key counts as not found rather than deleted, since a root is never removed.
  Root r;
  return (subKey && *subKey) || Predefined(key, &r) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
}

// Runs read on the key an open handle names, under its root's lock; the
// handle's error, or MissingKey's when the key has gone.
LONG ReadOpenKey(HKEY key, const std::function<LONG(const Key&)>& read) {
  Root root;
  Path path;
  // The handle mutex is free again once this returns. The key may vanish before the root is
  // entered, which the null check on FindKey covers.
  LONG rc = Resolve(key, &root, &path);
  if (rc != ERROR_SUCCESS) return rc;
  return zt::registry::ReadRoot(root, [&](const Key& tree) {
    const Key* k = zt::registry::FindKey(tree, path);
    return k ? read(*k) : MissingKey(key, nullptr);
  });
}

// Runs change on the key an open handle names, as UpdateRoot runs it.
LONG UpdateOpenKey(HKEY key, const std::function<LONG(Key&, bool* changed)>& change) {
  Root root;
  Path path;
  LONG rc = Resolve(key, &root, &path);
  if (rc != ERROR_SUCCESS) return rc;
  return zt::registry::UpdateRoot(root, [&](Key& tree, bool* changed) {
    Key* k = zt::registry::FindKey(tree, path);
    return k ? change(*k, changed) : MissingKey(key, nullptr);
  });
}

}  // namespace

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM, void*,
                    PHKEY result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Root root;
  Path path;
  LONG rc = ResolveSub(key, subKey, &root, &path);
  if (rc != ERROR_SUCCESS) return rc;
  bool created = false;
  rc = zt::registry::UpdateRoot(root, [&](Key& tree, bool* changed) {
    // Creates every missing level on the way down. If only A exists, the path A, B, C adds B and C
    // and reports a new key; if all exist, nothing changes and the key is reported as opened.
    Key* k = &tree;
    for (const std::string& part : path) {
      auto it = k->subkeys.find(part);
      if (it == k->subkeys.end()) {
        it = k->subkeys.emplace(part, Key{}).first;
        created = true;
      }
      k = &it->second;
    }
    *changed = created;
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return NewHandle(root, std::move(path), result);
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Root root;
  Path path;
  LONG rc = ResolveSub(key, subKey, &root, &path);
  if (rc != ERROR_SUCCESS) return rc;
  // Only proves that the key exists now. The new handle does not hold it in place, so later calls
  // check again.
  rc = zt::registry::ReadRoot(root, [&](const Key& tree) {
    return zt::registry::FindKey(tree, path) ? ERROR_SUCCESS : MissingKey(key, subKey);
  });
  if (rc != ERROR_SUCCESS) return rc;
  return NewHandle(root, std::move(path), result);
}

LONG RegCloseKey(HKEY key) {
  Root root;
  // Closing a predefined key succeeds and does nothing.
  if (Predefined(key, &root)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> guard(HandleMutex());
  // The erase is also the validity check: a handle already taken out of the set is not deleted
  // twice.
  if (!key || !LiveHandles().erase(key)) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  return UpdateOpenKey(key, [&](Key& k, bool* changed) -> LONG {
    // Creates the value or overwrites the one there. A null name means the unnamed default value,
    // stored under the empty name.
    zt::registry::Value& v = k.values[name ? name : ""];
    v.type = type;
    // Null data with size 0 is an empty range and stores an empty value; null with any other size
    // was turned away above.
    v.data.assign(data, data + size);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  return ReadOpenKey(key, [&](const Key& k) -> LONG {
    auto it = k.values.find(name ? name : "");
    if (it == k.values.end()) return ERROR_FILE_NOT_FOUND;
    return CopyData(it->second, type, data, size);
  });
}

namespace {

// The RRF_RT_ bit of a value type; 0 for the types no bit takes.
DWORD TypeFlag(DWORD type) {
  switch (type) {
    case REG_NONE: return RRF_RT_REG_NONE;
    case REG_SZ: return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ: return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY: return RRF_RT_REG_BINARY;
    case REG_DWORD: return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ: return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD: return RRF_RT_REG_QWORD;
    default: return 0;
  }
}

}  // namespace

LONG RegGetValue(HKEY key, const char* subKey, const char* name, DWORD flags, DWORD* type, void* data,
                 DWORD* size) {
  if ((data && !size) || !(flags & RRF_RT_ANY)) return ERROR_INVALID_PARAMETER;
  // Asking for REG_EXPAND_SZ alone makes sense only unexpanded, so RRF_NOEXPAND must come with it.
  if ((flags & RRF_RT_ANY) == RRF_RT_REG_EXPAND_SZ && !(flags & RRF_NOEXPAND)) return ERROR_INVALID_PARAMETER;
  Root root;
  Path path;
  LONG rc = ResolveSub(key, subKey, &root, &path);
  if (rc != ERROR_SUCCESS) return rc;
  return zt::registry::ReadRoot(root, [&](const Key& tree) -> LONG {
    const Key* k = zt::registry::FindKey(tree, path);
    if (!k) return MissingKey(key, subKey);
    auto it = k->values.find(name ? name : "");
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    const zt::registry::Value& v = it->second;
    // The full mask skips the test, so a type for which TypeFlag has no bit can be read only with
    // RRF_RT_ANY.
    if ((flags & RRF_RT_ANY) != RRF_RT_ANY && !(TypeFlag(v.type) & flags)) return ERROR_UNSUPPORTED_TYPE;
    if (v.type == REG_EXPAND_SZ && !(flags & RRF_NOEXPAND)) return ERROR_INVALID_PARAMETER;  // never expanded
    const bool text = v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ;
    if (!text || (!v.data.empty() && v.data.back() == 0)) return CopyData(v, type, static_cast<BYTE*>(data), size);
    // Text stored without a final NUL gets one in a copy, leaving the tree as it is. The two bytes
    // "ab" are reported as three, in size queries as well, so both calls of a caller agree.
    // REG_MULTI_SZ also gets just one.
    zt::registry::Value ended = v;
    ended.data.push_back(0);
    return CopyData(ended, type, static_cast<BYTE*>(data), size);
  });
}

LONG RegDeleteValue(HKEY key, const char* name) {
  // A missing value leaves changed false, so the update counts as no change.
  return UpdateOpenKey(key, [&](Key& k, bool* changed) -> LONG {
    *changed = k.values.erase(name ? name : "") > 0;
    return *changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

namespace {

// Serves RegDeleteKey and, with tree set, RegDeleteTree. An empty but non-null subKey on a handle
// below a root names the handle's own key, which is then removed itself.
LONG DeleteKey(HKEY key, const char* subKey, bool tree) {
  Root root;
  Path path;
  LONG rc = ResolveSub(key, subKey, &root, &path);
  if (rc != ERROR_SUCCESS) return rc;
  return zt::registry::UpdateRoot(root, [&](Key& top, bool* changed) -> LONG {
    Key* target = zt::registry::FindKey(top, path);
    if (!target) return MissingKey(key, subKey);
    if (tree && (!subKey || path.empty())) {
      // Empties the key but keeps it (and never removes a root).
      *changed = !target->subkeys.empty() || !target->values.empty();
      target->subkeys.clear();
      target->values.clear();
      return ERROR_SUCCESS;
    }
    // A root has no parent to be erased from.
    if (path.empty()) return ERROR_ACCESS_DENIED;
    // Without tree only subkeys stand in the way; the key's values go with it.
    if (!tree && !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
    Path parentPath(path.begin(), path.end() - 1);
    // The parent must exist, because the target was just found beneath it under the same lock;
    // hence no null check.
    zt::registry::FindKey(top, parentPath)->subkeys.erase(path.back());
    *changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG RegDeleteKey(HKEY key, const char* subKey) {
  // Null is refused here, while RegDeleteTree takes it as an order to empty the handle's key.
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, const char* subKey) { return DeleteKey(key, subKey, true); }

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameChars, DWORD*, char* keyClass,
                  DWORD* classChars, FILETIME* lastWrite) {
  return ReadOpenKey(key, [&](const Key& k) -> LONG {
    // The index is a position in the current set, not a stable identity. After the key at 0 is
    // deleted, the former 1 answers to 0, so a loop that deletes as it goes should keep asking for
    // 0.
    if (index >= k.subkeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = std::next(k.subkeys.begin(), index);
    LONG r = CopyName(it->first, name, nameChars);
    if (r != ERROR_SUCCESS) return r;
    // No class or write time is kept for keys, so the class comes back empty and the time zero.
    if (keyClass && classChars && *classChars) keyClass[0] = '\0';
    if (classChars) *classChars = 0;
    if (lastWrite) *lastWrite = FILETIME{};
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameChars, DWORD*, DWORD* type,
                  BYTE* data, DWORD* dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  return ReadOpenKey(key, [&](const Key& k) -> LONG {
    if (index >= k.values.size()) return ERROR_NO_MORE_ITEMS;
    auto it = std::next(k.values.begin(), index);
    // The name is copied before the data, and nameChars then holds its length without the
    // terminator. If the data does not fit, the caller must restore nameChars before retrying: for
    // "Path" it is now 4, but 5 are needed.
    LONG r = CopyName(it->first, name, nameChars);
    if (r != ERROR_SUCCESS) return r;
    return CopyData(it->second, type, data, dataSize);
  });
}

LONG RegQueryInfoKey(HKEY key, char* keyClass, DWORD* classChars, DWORD*, DWORD* subKeys,
                     DWORD* maxSubKeyChars, DWORD* maxClassChars, DWORD* values,
                     DWORD* maxValueNameChars, DWORD* maxValueBytes, DWORD* securityBytes,
                     FILETIME* lastWrite) {
  return ReadOpenKey(key, [&](const Key& k) -> LONG {
    // The longest names are counted without a terminator, so a caller sizing a buffer adds one:
    // with subkeys "Run" and "Setup" the answer is 5 and the buffer needs 6. Value data is
    // measured as stored.
    size_t maxKey = 0, maxName = 0, maxData = 0;
    for (const auto& [n, sub] : k.subkeys) maxKey = std::max(maxKey, n.size());
    for (const auto& [n, v] : k.values) {
      maxName = std::max(maxName, n.size());
      maxData = std::max(maxData, v.data.size());
    }
    if (keyClass && classChars && *classChars) keyClass[0] = '\0';
    if (classChars) *classChars = 0;
    if (subKeys) *subKeys = static_cast<DWORD>(k.subkeys.size());
    if (maxSubKeyChars) *maxSubKeyChars = static_cast<DWORD>(maxKey);
    if (maxClassChars) *maxClassChars = 0;
    if (values) *values = static_cast<DWORD>(k.values.size());
    if (maxValueNameChars) *maxValueNameChars = static_cast<DWORD>(maxName);
    if (maxValueBytes) *maxValueBytes = static_cast<DWORD>(maxData);
    if (securityBytes) *securityBytes = 0;
    if (lastWrite) *lastWrite = FILETIME{};
    return ERROR_SUCCESS;
  });
}

LONG RegOpenKey(HKEY key, const char* subKey, PHKEY result) {
  return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKey(HKEY key, const char* subKey, PHKEY result) {
  return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        result, nullptr);
}

// The last parameter, the caller's size, is ignored: the length comes from the string, which must
// be NUL-terminated. A missing subkey is created.
LONG RegSetValue(HKEY key, const char* subKey, DWORD type, const char* data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY sub = nullptr;
  LONG rc = RegCreateKey(key, subKey, &sub);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetValueEx(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                     static_cast<DWORD>(std::strlen(data) + 1));
  RegCloseKey(sub);
  return rc;
}

LONG RegQueryValue(HKEY key, const char* subKey, char* data, LONG* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  HKEY sub = nullptr;
  LONG rc = RegOpenKey(key, subKey, &sub);
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<BYTE> buf;
  DWORD type = 0, n = 0;
  // Asks for the size first, then for the data. If the value grows between the two calls, the
  // second returns ERROR_MORE_DATA, which is passed on below.
  rc = RegQueryValueEx(sub, nullptr, nullptr, &type, nullptr, &n);
  if (rc == ERROR_SUCCESS) {
    buf.resize(n);
    rc = RegQueryValueEx(sub, nullptr, nullptr, &type, buf.data(), &n);
  }
  RegCloseKey(sub);
  std::string text;
  if (rc == ERROR_SUCCESS) {
    // Data that is not text is reported as if there were no value.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_FILE_NOT_FOUND;
    text.assign(reinterpret_cast<const char*>(buf.data()), buf.size());
    text = text.c_str();  // up to the first NUL
  } else if (rc != ERROR_FILE_NOT_FOUND) {
    return rc;
  }
  // A key without a default value arrives here with empty text and succeeds with a size of 1.
  // Unlike CopyName, the terminator is counted on success too.
  LONG need = static_cast<LONG>(text.size() + 1);
  // data is null as well in this case, so the call only tells whether the key can be opened and
  // its value read as text.
  if (!size) return ERROR_SUCCESS;
  if (data) {
    if (*size < need) {
      *size = need;
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, text.c_str(), text.size() + 1);
  }
  *size = need;
  return ERROR_SUCCESS;
}
