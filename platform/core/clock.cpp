#include "platform/core/clock.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {
long long steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : start_ns_(steady_ns()) {}

double SystemClock::now() const {
    return static_cast<double>(steady_ns() - start_ns_) * 1e-9;
}

double MillisecondClock::now() const {
    return static_cast<double>(std::llround(source_.now() * 1000.0)) / 1000.0;
}

}  // namespace platform
