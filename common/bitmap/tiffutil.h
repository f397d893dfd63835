// The fax-TIFF test and the libtiff message handlers it installs.
#ifndef ZT_COMMON_BITMAP_TIFFUTIL_H
#define ZT_COMMON_BITMAP_TIFFUTIL_H

#include <cstdarg>
#include <cstdint>

#include "platform/com/hresult.h"

// *isFaxTiff = 1 when every page of the file is 1728 pixels wide and none
// carries an image annotation (tag 32932), else 0. A file that cannot be
// opened gives the system error as an HRESULT and *isFaxTiff = 0.
HRESULT CheckFaxTiff(const char* path, int32_t* isFaxTiff);

// libtiff's message handlers: "module:message" as a plain trace line, at
// level 0 for errors and 1 for warnings. A warning about an unknown tag
// 32932 marks the page as annotated.
void TiffErrorHandler(const char* module, const char* format, va_list args);
void TiffWarningHandler(const char* module, const char* format, va_list args);

#endif
