#pragma once
// A variable of the process's environment set (or removed) for a scope and
// put back as it was at the scope's end, also when a failed assertion leaves
// the test part way: a later test in the same program never sees it.
#include <stdlib.h>

#include <optional>
#include <string>

namespace krv_test {

class ScopedEnvironment {
 public:
  // `value` nullptr: the variable is removed for the scope.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedEnvironment(const char* name, const std::string& value) : ScopedEnvironment(name, value.c_str()) {}
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace krv_test
