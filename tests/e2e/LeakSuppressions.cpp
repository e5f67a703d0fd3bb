// Allocations that the system's graphics, sound and bus libraries keep to the
// end of the process are theirs, not ours: LeakSanitizer leaves them out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libdbus\n"
           "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libopenal\n"
           "leak:libX11\n";
}
