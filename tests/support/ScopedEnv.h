#pragma once
// Sets (or, with nullopt, unsets) an environment variable for one scope and
// puts back what was there before, so a test leaves the environment as it
// found it.
#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class ScopedEnv {
public:
    // Remembers the variable as it is; Set changes it.
    explicit ScopedEnv(std::string name) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
    }
    ScopedEnv(std::string name, std::optional<std::string> value) : ScopedEnv(std::move(name)) { Set(value); }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const std::optional<std::string>& value) const { Apply(value); }

private:
    void Apply(const std::optional<std::string>& value) const {
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace testing_support
