// What a platform library shows the process. Each platform library is one
// shared library per process (windows, registry, kernel objects, MAPI, trace
// and clock are the process's, whichever module calls them) and builds with
// hidden visibility: what its headers declare is its interface, so every
// platform header declares under "#pragma GCC visibility push(default)" and
// nothing else leaves the library. ZT_EXPORT marks a single declaration
// outside such a header (the entry points of a loadable library).
#ifndef ZT_PLATFORM_EXPORT_H
#define ZT_PLATFORM_EXPORT_H

#define ZT_EXPORT __attribute__((visibility("default")))

#endif
