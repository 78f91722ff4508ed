#pragma once

#include <chrono>

namespace kelvane {

// Seconds from a monotonic source. Elapsed times are differences of two
// readings, so they never jump when the system clock is set or at midnight.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace kelvane
