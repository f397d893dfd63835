// The file-backed store behind the registry functions: one file per root key
// in the registry folder. The folder is $ZT_REGISTRY_DIR when set (tests
// always set it), else $XDG_CONFIG_HOME/zentra/registry, else
// $HOME/.config/zentra/registry. Every change is written at once (a new file
// renamed over the old one, under a lock file, so other processes see either
// the old or the new state); reads use a cached copy while the file is
// unchanged (its generation and its stat).
#ifndef ZT_PLATFORM_REGISTRY_REGISTRY_STORE_H
#define ZT_PLATFORM_REGISTRY_REGISTRY_STORE_H
#pragma GCC visibility push(default)

#include <functional>
#include <string>

#include "platform/com/types.h"
#include "platform/registry/registry_tree.h"

namespace zt::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users };

// The folder the files live in (not created here).
std::string StoreFolder();
// The file of one root: "<folder>/HKEY_CLASSES_ROOT.reg" and so on.
std::string RootFile(Root root);

// Runs read on the root's current tree. Returns read's result, or
// ERROR_BADDB (the file cannot be parsed) / ERROR_CANTREAD.
LONG ReadRoot(Root root, const std::function<LONG(const Key&)>& read);
// Runs change on the root's tree under the lock; when it returns
// ERROR_SUCCESS and sets *changed, the tree is written back
// (ERROR_CANTWRITE when that fails; nothing is lost: the old file stays).
// A file that cannot be parsed is never overwritten (ERROR_BADDB).
LONG UpdateRoot(Root root, const std::function<LONG(Key&, bool* changed)>& change);

// Many changes as one write: while a batch lives, each root that a change
// touches stays locked and every change is made in memory; Finish (or the
// end of the batch) writes each changed root once, as one file renamed over
// the old one, and lets the locks go. Other processes see the roots as they
// were before the batch until then. Batches nest: the outermost writes.
class UpdateBatch {
 public:
  UpdateBatch();
  ~UpdateBatch();
  UpdateBatch(const UpdateBatch&) = delete;
  UpdateBatch& operator=(const UpdateBatch&) = delete;
  // ERROR_SUCCESS, or ERROR_CANTWRITE when a root could not be written (or
  // a change of it failed in the batch: that root keeps its old file).
  // An inner batch's Finish writes nothing and answers ERROR_SUCCESS.
  LONG Finish();

 private:
  bool finished_ = false;
};

}  // namespace zt::registry

#pragma GCC visibility pop
#endif
