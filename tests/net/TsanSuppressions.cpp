// ThreadSanitizer reads these when the test binary starts. OpenSSL is not
// built with TSan: its reference counts and locks are atomics TSan cannot
// see, so freeing a context or certificate another thread released looks
// like a race. Our own code is still checked.

extern "C" const char* __tsan_default_suppressions() {
    return "race:libcrypto.so\n"
           "race:libssl.so\n";
}
