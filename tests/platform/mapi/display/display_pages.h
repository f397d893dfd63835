// The pages module, loaded for a test as a host loads a provider.
#ifndef ZT_TESTS_PLATFORM_MAPI_DISPLAY_DISPLAY_PAGES_H
#define ZT_TESTS_PLATFORM_MAPI_DISPLAY_DISPLAY_PAGES_H

#include <gtest/gtest.h>

#include "platform/base/dynamic_library.h"
#include "platform/mapi/mapi_spi.h"

namespace zttest {

class PagesModule {
 public:
  PagesModule() : handle_(DynamicLibraryOpen(ZT_DISPLAY_PAGES)) {
    EXPECT_NE(handle_, nullptr) << DynamicLibraryError();
  }
  ~PagesModule() { DynamicLibraryClose(handle_); }
  PagesModule(const PagesModule&) = delete;
  PagesModule& operator=(const PagesModule&) = delete;
  HINSTANCE Handle() const { return handle_; }

 private:
  void* handle_;
};

}  // namespace zttest

#endif
