/* The class of a finished send job's outcome, for delivery reports. */
#ifndef ZT_COMMON_UTIL_REPORT_KIND_H
#define ZT_COMMON_UTIL_REPORT_KIND_H

#ifdef __cplusplus
extern "C" {
#endif

/* 4 for a delivered job (status 5); 1, 2 or 3 for the three kinds of failure
 * (1: 0, 1, 13, 14, 16, 17; 2: 2, 12, 15; 3: 3, 4, 6 to 11); 0 for any other
 * status. */
int ReportKindClass(int error_status);

#ifdef __cplusplus
}
#endif

#endif
