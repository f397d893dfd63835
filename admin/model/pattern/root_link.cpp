/*
 * An AdminRef holds its root in one of three ways, never two at once: a counted pointer, a counted
 * link that may outlive the root, or a plain pointer. Each new hold first passes through Reset,
 * which drops the old one.
 */
#include "admin/model/pattern/root_link.h"

#include <new>

namespace zt::admin {

RootLink* RootLink::Create(IAdministrator* root) { return new (std::nothrow) RootLink(root); }

void RootLink::Release() {
  if (--refs_ == 0) delete this;
}

void AdminRef::Hold(IAdministrator* adm) {
  // Counted before Reset, so handing in the root already held cannot drop its last reference
  // midway.
  if (adm) adm->AddRef();
  Reset();
  counted_ = adm;
}

void AdminRef::HoldUncounted(IAdministrator* adm) {
  Reset();
  if (!adm) return;
  IAdministratorLink* side = nullptr;
  if (SUCCEEDED(adm->QueryInterface(IID_IAdministratorLink, reinterpret_cast<void**>(&side))) &&
      side) {
    link_ = side->GetRootLink();
    side->Release();
    if (link_) {
      link_->AddRef();
      return;
    }
  }
  plain_ = adm;
}

void AdminRef::CopyFrom(const AdminRef& other) {
  if (&other == this) return;
  if (other.counted_) {
    Hold(other.counted_);
  } else if (other.link_) {
    other.link_->AddRef();
    Reset();
    link_ = other.link_;
  } else {
    Reset();
    plain_ = other.plain_;
  }
}

void AdminRef::Reset() {
  // The field is emptied before Release, so a destructor that comes back here finds nothing left
  // to release.
  if (IAdministrator* c = counted_) {
    counted_ = nullptr;
    c->Release();
  }
  if (RootLink* l = link_) {
    link_ = nullptr;
    l->Release();
  }
  plain_ = nullptr;
}

IAdministrator* AdminRef::Get() const {
  if (counted_) return counted_;
  if (link_) return link_->Root();
  return plain_;
}

}  // namespace zt::admin
