#pragma once

namespace platform {

// A monotonic clock in milliseconds and a way to let it pass: what the
// display services' timing needs of the platform, and what its tests replace.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double monotonic_ms() = 0;
  virtual void sleep_ms(double ms) = 0;
};

}  // namespace platform
