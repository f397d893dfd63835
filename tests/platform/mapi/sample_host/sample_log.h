// What the sample service exports for the tests that load it: its call log,
// one line per call, and its load and unload counts.
#ifndef ZT_TESTS_PLATFORM_MAPI_SAMPLE_HOST_SAMPLE_LOG_H
#define ZT_TESTS_PLATFORM_MAPI_SAMPLE_HOST_SAMPLE_LOG_H

extern "C" {
using SampleLogFn = const char* (*)();  // "SampleLog": the lines so far
using SampleResetFn = void (*)();       // "SampleReset": clears the log
using SampleCountFn = int (*)();        // "SampleLoads", "SampleUnloads"
}

#endif
