// The root's secret side, never in the type library: the administrator
// password for the calls that must present it to a user server (a user's
// password change), without the public getter, which answers the empty text.
#ifndef ZT_ADMIN_MODEL_PATTERN_ROOT_SECRET_H
#define ZT_ADMIN_MODEL_PATTERN_ROOT_SECRET_H

#include <cstddef>

#include "admin/model/interfaces/guid_literal.h"
#include "platform/com/interfaces.h"

namespace zt::admin {

struct IAdministratorSecret : IUnknown {
  // Copies the password in the ANSI code page into field, cut to width - 1
  // characters and ended with NUL; the caller wipes it after use.
  virtual HRESULT CopyPassword(char* field, size_t width) = 0;

 protected:
  ~IAdministratorSecret() = default;
};

inline constexpr IID IID_IAdministratorSecret = GuidLiteral("{5D0B3E21-7A4C-4F0E-9C61-2B8E4D7F1A93}");

}  // namespace zt::admin

ZT_COM_INTERFACE_TRAITS(zt::admin::IAdministratorSecret, zt::admin::IID_IAdministratorSecret, IUnknown)

#endif
