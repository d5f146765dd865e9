#pragma once

#include <stdlib.h>

#include <string>

namespace formicor::test {

// An environment variable that holds the value while this lives; the
// programs a test starts meanwhile inherit it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char *name, const std::string &value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

  private:
    const char *name_;
};

} // namespace formicor::test
