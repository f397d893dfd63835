// How objects hold the root. Most hold a counted reference. The collections
// the root caches cannot (the root holds them: a counted reference back
// would keep both alive for ever), so they hold the root's link instead: a
// small counted block that the root empties when it dies. A cached
// collection kept by a client after the root was released then finds the
// root gone and answers "not logged on" instead of calling freed memory.
#ifndef ZT_ADMIN_MODEL_PATTERN_ROOT_LINK_H
#define ZT_ADMIN_MODEL_PATTERN_ROOT_LINK_H

#include <atomic>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/guid_literal.h"
#include "platform/com/interfaces.h"

namespace zt::admin {

class RootLink {
 public:
  // A link to root with one reference.
  static RootLink* Create(IAdministrator* root);
  void AddRef() { ++refs_; }
  void Release();
  // The root, or null once it is gone.
  IAdministrator* Root() const { return root_; }
  // Called by the root as it dies.
  void Detach() { root_ = nullptr; }

 private:
  explicit RootLink(IAdministrator* root) : root_(root) {}
  std::atomic<long> refs_{1};
  IAdministrator* root_;
};

// The root's private side, never in the type library: its link.
struct IAdministratorLink : IUnknown {
  // The link without an added reference; it lives at least as long as the root.
  virtual RootLink* GetRootLink() = 0;

 protected:
  ~IAdministratorLink() = default;
};

inline constexpr IID IID_IAdministratorLink = GuidLiteral("{92C648DA-8E26-4C1B-960D-C8783750C98D}");

}  // namespace zt::admin

ZT_COM_INTERFACE_TRAITS(zt::admin::IAdministratorLink, zt::admin::IID_IAdministratorLink, IUnknown)

namespace zt::admin {

// The root as an object of the model keeps it: counted, or (for the root's
// cached collections) uncounted through its link.
class AdminRef {
 public:
  AdminRef() = default;
  ~AdminRef() { Reset(); }
  AdminRef(const AdminRef&) = delete;
  AdminRef& operator=(const AdminRef&) = delete;

  // Keeps a counted reference to adm (null forgets).
  void Hold(IAdministrator* adm);
  // Keeps adm without a count: through its link when adm is our root, else
  // as a plain pointer (the owner then answers for its life).
  void HoldUncounted(IAdministrator* adm);
  // A copy of other's hold, counted when other's was counted.
  void CopyFrom(const AdminRef& other);
  void Reset();

  // Whether a root was ever handed over (and not reset).
  bool HandedOver() const { return counted_ || link_ || plain_; }
  // The root; null when none was handed over or the root is gone.
  IAdministrator* Get() const;

 private:
  IAdministrator* counted_ = nullptr;
  RootLink* link_ = nullptr;
  IAdministrator* plain_ = nullptr;
};

}  // namespace zt::admin

#endif
