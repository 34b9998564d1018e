// Preloaded into the tool by the date tests (LD_PRELOAD): time() starts at 2024-03-05 12:00 UTC,
// and each call is a day later than the one before, as if every reading of the clock came after
// another midnight. No header: <ctime>'s declaration of time() would clash with this one.

extern "C" __attribute__((visibility("default"))) long time(long* result) {
    static long calls = 0;
    const long now = 1709640000L + 86400L * __atomic_fetch_add(&calls, 1, __ATOMIC_RELAXED);
    if (result) *result = now;
    return now;
}
