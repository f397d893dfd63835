#include "common/files/build_id.h"

#include "common/files/build_id_values.h"

// Kept in the library's data so that what(1) and strings(1) find them.
__attribute__((used)) const char kBuildWhatString[] =
    "@(#)Zentra client base library, build " ZT_BUILD_NUMBER_TEXT ", " ZT_BUILD_DATE_TEXT;
__attribute__((used)) const char kBuildLine[] = "BUILD: " ZT_BUILD_NUMBER_TEXT "; DATE: " ZT_BUILD_DATE_TEXT;
__attribute__((used)) const char kBuildNumber[] = ZT_BUILD_NUMBER_TEXT;
__attribute__((used)) const char kBuildVersion[] = "Version " ZT_BUILD_NUMBER_TEXT;
