#pragma once

namespace platform {

// Seconds on a monotonic clock. Handed to everything that measures time, so that tests can
// run on a fake clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// The real clock: seconds since the program started.
class SystemClock : public Clock {
  public:
    SystemClock();
    double now() const override;

  private:
    long long start_ns_;
};

// Another clock in whole milliseconds: every reading is exactly k / 1000.0 for a whole k.
// A recorded battle reads it, so that a replay keeps each reading in a byte or two; a
// millisecond is far finer than any time a rule measures.
class MillisecondClock : public Clock {
  public:
    explicit MillisecondClock(const Clock& source) : source_(source) {}
    double now() const override;

  private:
    const Clock& source_;
};

// A clock that moves only when told to.
class FakeClock : public Clock {
  public:
    explicit FakeClock(double start = 1000.0) : t_(start) {}
    double now() const override { return t_; }
    void set(double t) { t_ = t; }
    void advance(double seconds) { t_ += seconds; }

  private:
    double t_;
};

}  // namespace platform
