/*
 * Encrypts byte strings with libsodium's secretbox under one key per user, held in a file.
 * SealSecret and OpenSecret both get the key from LoadKey, which reads the file, makes it if that
 * fails, and reads again. A sealed value is the nonce followed by the tag and ciphertext, and both
 * functions depend on that layout. The key is loaded for each call and its buffer wiped after use.
 */
#include "platform/mapi/profile_secret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/base/config_folder.h"

namespace zt::mapi {
namespace {

using Key = std::vector<BYTE>;

bool MakeFolders(const std::string& folder) {
  // Starts at 1 so that a leading slash is not taken as a folder of its own: "/a/b" makes "/a",
  // then "/a/b".
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool ReadKey(const std::string& path, Key* key) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  // Keep the key to its owner even when something loosened its mode.
  if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) fchmod(fd, 0600);
  key->assign(crypto_secretbox_KEYBYTES, 0);
  ssize_t got = read(fd, key->data(), key->size());
  close(fd);
  return got == static_cast<ssize_t>(key->size());
}

// Made beside its final name and linked into place, so two processes that
// make it at once agree on the one that won.
bool MakeKey(const std::string& path) {
  std::string folder = path.substr(0, path.rfind('/'));
  if (!MakeFolders(folder)) return false;
  std::string temp = path + ".new." + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  Key key(crypto_secretbox_KEYBYTES);
  crypto_secretbox_keygen(key.data());
  bool ok = write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  sodium_memzero(key.data(), key.size());
  ok = close(fd) == 0 && ok;
  // A file already at the path counts as success and is never replaced, since values sealed under
  // its key would become unreadable.
  if (ok && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
  unlink(temp.c_str());
  return ok;
}

HRESULT LoadKey(Key* key) {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = sodium_init() >= 0; });
  if (!ready) return MAPI_E_NO_ACCESS;
  std::string path = ProfileKeyPath();
  if (ReadKey(path, key)) return S_OK;
  // The second read takes the file that now stands at the path, perhaps another process's key. A
  // file too short for a key stays there and gives MAPI_E_NO_ACCESS.
  if (!MakeKey(path) || !ReadKey(path, key)) return MAPI_E_NO_ACCESS;
  return S_OK;
}

}  // namespace

std::string ProfileKeyPath() { return ConfigFolder("ZT_MAPI_KEY_DIR", "mapi") + "/profile.key"; }

HRESULT SealSecret(const std::vector<BYTE>& plain, std::vector<BYTE>* sealed) {
  Key key;
  if (HRESULT hr = LoadKey(&key); FAILED(hr)) return hr;
  sealed->assign(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), 0);
  // A nonce must not repeat under one key, so each value draws its own and carries it in front for
  // OpenSecret.
  randombytes_buf(sealed->data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed->data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(),
                        sealed->data(), key.data());
  sodium_memzero(key.data(), key.size());
  return S_OK;
}

HRESULT OpenSecret(const BYTE* sealed, size_t size, std::vector<BYTE>* plain) {
  if (size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return MAPI_E_CORRUPT_DATA;
  Key key;
  if (HRESULT hr = LoadKey(&key); FAILED(hr)) return hr;
  // With a 24-byte nonce and a 16-byte tag, 50 sealed bytes hold 26 boxed and 10 plain ones; 40
  // open as an empty value.
  size_t boxed = size - crypto_secretbox_NONCEBYTES;
  plain->assign(boxed - crypto_secretbox_MACBYTES, 0);
  int bad = crypto_secretbox_open_easy(plain->data(), sealed + crypto_secretbox_NONCEBYTES, boxed,
                                       sealed, key.data());
  sodium_memzero(key.data(), key.size());
  if (bad != 0) {
    plain->clear();
    return MAPI_E_CORRUPT_DATA;
  }
  return S_OK;
}

}  // namespace zt::mapi
