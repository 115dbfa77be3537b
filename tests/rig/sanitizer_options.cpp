// The sanitizers' options of every test program, built in so that no environment has to carry
// them. Without the sanitizers nothing asks for them.
extern "C" {

__attribute__((visibility("default"))) const char *__asan_default_options()
{
    // umockdev's preloaded library comes before the runtime in some tests.
    return "detect_leaks=1:verify_asan_link_order=0";
}

__attribute__((visibility("default"))) const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Allocations that the system libraries keep for the life of the process.
__attribute__((visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus-1\nleak:libX11\nleak:libxcb\n";
}
}
