/* A second name for an existing file. */
#ifndef ZT_COMMON_UTIL_LINK_FILE_H
#define ZT_COMMON_UTIL_LINK_FILE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Makes link_path a hard link to the existing file at path; 0 on success, -1
 * when path does not exist, link_path exists already or the link fails. */
int BackupLinkFile(const char* path, const char* link_path);

#ifdef __cplusplus
}
#endif

#endif
