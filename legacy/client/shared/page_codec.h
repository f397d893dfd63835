// The page codec of the client: the base library's compressor under the
// name and result the client's code calls it by.
#ifndef ZT_LEGACY_CLIENT_SHARED_PAGE_CODEC_H
#define ZT_LEGACY_CLIENT_SHARED_PAGE_CODEC_H

// Compresses length bytes into a new buffer (the caller frees it with
// free()); 0 on success, 1 on failure with nothing handed out.
int compress_mem_2_mem(const void* data, long length, char** out, long* out_length);

#endif
