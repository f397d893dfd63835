// The label lookup as seen from inside a shared library.
#include <cstdint>

#include "admin/model/errors/labels.h"

extern "C" const char* ZtTestLabel(const char* key, const char* defaultText) {
  return zt::admin::LookupLabel(key, defaultText);
}

extern "C" const char* ZtTestLabelFormat(const char* key, const char* defaultFormat) {
  return zt::admin::LookupLabelFormat(key, defaultFormat);
}

extern "C" const char* ZtTestServerErrorText(int32_t code) {
  return zt::admin::ServerErrorText(code);
}
