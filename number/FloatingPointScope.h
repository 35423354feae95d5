#pragma once

#include <cstdint>

namespace statcalc {

// Runs the code in its lifetime with the hardware floating point in its default state: rounding
// to nearest, no flushing of subnormals to zero, every exception masked. The extended arithmetic
// and the number conversions are done in software and need none of this, but a little hardware
// floating point remains: a few float comparisons and conversions in the search and the report,
// whose results subnormals flushed to zero would change. The thread's own state is not to be
// trusted: any library loaded into the process (drivers, input methods, overlays) may change
// rounding, flushing or exception masks. On destruction the state found at construction comes back
// whole, flags included.
//
// On x86-64 that state is MXCSR; on ARM64 FPCR, with the flags in FPSR. WebAssembly has no
// floating-point state: it always rounds to nearest and never traps, so there is nothing to do.
class FloatingPointScope
{
public:
    FloatingPointScope();
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    [[maybe_unused]] std::uint64_t savedControl = 0;
    [[maybe_unused]] std::uint64_t savedStatus = 0;
};

} // namespace statcalc
