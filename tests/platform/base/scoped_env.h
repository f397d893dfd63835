// An environment variable set for a test and put back afterwards.
#ifndef ZT_TESTS_PLATFORM_BASE_SCOPED_ENV_H
#define ZT_TESTS_PLATFORM_BASE_SCOPED_ENV_H

#include <stdlib.h>

#include <string>

// Sets name to value (or removes it) for its lifetime; then restores the
// value it had, or removes it when it had none.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  // A null value removes the variable for the lifetime.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) {
      had_ = true;
      saved_ = old;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), saved_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string saved_;
  bool had_ = false;
};

#endif
