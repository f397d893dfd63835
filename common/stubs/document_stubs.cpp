/*
 * Generates the stub bodies for document_procedures.def, each with a per-thread result.
 */
#include "common/stubs/document_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/document_procedures.def"
#undef ROW
