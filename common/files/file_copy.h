// Copies of whole files.
#ifndef ZT_COMMON_FILES_FILE_COPY_H
#define ZT_COMMON_FILES_FILE_COPY_H

#include <cstdint>

// Copies source to destination in reads of 8192 bytes; the destination is
// created or truncated (owner read and write). *ok = every byte was copied
// and the destination closed. A destination that is the source itself is
// refused before anything is truncated.
void CopyFileRaw(const char* source, const char* destination, int32_t* ok);

// Copies source to destination through buffered streams ("rb" to "wb") in
// pieces of 32768 bytes. errno afterwards is 0 on success, else the error of
// the failed step: that of the copy, or that of flushing and closing the
// destination when only that failed. Also returns whether the copy succeeded.
bool CopyFileStdio(const char* source, const char* destination);

#endif
