// Catalog files for tests, written into a folder of their own.
#ifndef ZT_TESTS_COMMON_CATALOG_CATALOG_FILES_H
#define ZT_TESTS_COMMON_CATALOG_CATALOG_FILES_H

#include "tests/platform/base/scratch_folder.h"

class CatalogFiles : public ScratchFolder {
 protected:
  CatalogFiles() : ScratchFolder("zt_catalog") {}
};

#endif
