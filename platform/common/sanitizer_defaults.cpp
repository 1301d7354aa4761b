// Sanitizer defaults of the runner program, read by the address sanitizer's runtime before
// main (the ASAN_OPTIONS environment variable still overrides them flag by flag).
//
// The leak checker's walk over dynamic thread-local blocks crashes its own tracer thread now and
// then at exit ("Tracer caught signal 11") once the software GL driver, loaded at run time, has
// given threads such blocks; how often depends on the program's list of shared libraries, and
// the runner's list (with the physics library) makes it frequent. Leaving those blocks out of
// the walk keeps the leak check working; nothing of the game lives in them.
#if defined(__SANITIZE_ADDRESS__)
#define NAILART_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NAILART_ASAN 1
#endif
#endif
#if defined(NAILART_ASAN)
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
