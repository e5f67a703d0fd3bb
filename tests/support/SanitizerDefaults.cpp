// In the sanitizer build, LeakSanitizer's check at exit scans every
// thread's dynamic TLS as it recorded it through __tls_get_addr. For
// Mesa's drivers (TLS descriptors) that record can hold a block that does
// not exist: the scan then crashed the check ("Tracer caught signal 11")
// after every case had passed, in some programs for some lengths of their
// arguments. Not recording it only leaves those blocks out of the roots of
// the check: a leak can be reported that is none, never the other way.
// Set for the test program itself and, through its environment, for the
// game binaries it starts.
#if defined(__SANITIZE_ADDRESS__)
#include <cstdlib>
#include <string>

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace {
struct ForChildren {
    ForChildren() {
        const char* set = std::getenv("ASAN_OPTIONS");
        std::string options = set ? set : "";
        if (options.find("intercept_tls_get_addr") != std::string::npos) return;
        options += options.empty() ? "intercept_tls_get_addr=0" : ":intercept_tls_get_addr=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
} forChildren;
}  // namespace
#endif
