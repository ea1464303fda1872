// unity: off
// What the sanitizers assume when nothing is set in the environment. Without them these are never called.

extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0:handle_abort=1"; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

/// The graphics and desktop libraries keep memory until the process ends. The driver has no name once it is unloaded.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL\nleak:libLLVM\nleak:libglapi\nleak:libdbus\nleak:libX11\nleak:libglib\n"
           "leak:<unknown module>\n";
}
