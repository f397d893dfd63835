// The library's build identification, filled in by the build: the build
// number comes from the ZT_BUILD_NUMBER setting, the date and time from the
// time of configuration (SOURCE_DATE_EPOCH when set, for repeatable builds).
#ifndef ZT_COMMON_FILES_BUILD_ID_H
#define ZT_COMMON_FILES_BUILD_ID_H

// "@(#)" what-string naming the product with build number, date and time.
extern const char kBuildWhatString[];
// "BUILD: <number>; DATE: <date and time>", traced by the providers at start.
extern const char kBuildLine[];
// The bare build number.
extern const char kBuildNumber[];
// "Version <number>".
extern const char kBuildVersion[];

#endif
