// The thread priority map: level -> the original system's priority -> the
// nice value a Linux thread gets for it.
#ifndef ZT_COMMON_OS_OS_PRIORITY_H
#define ZT_COMMON_OS_OS_PRIORITY_H

// -15 idle, -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest,
// 15 time critical; levels outside 0..6 are normal.
int OsSystemPriorityOfLevel(int level);

// The nice value standing in for a system priority (19 for idle up to -20
// for time critical; 0 for normal and anything unknown).
int OsNiceOfSystemPriority(int priority);

#endif
