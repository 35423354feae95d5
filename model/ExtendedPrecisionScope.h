#pragma once

#include <array>
#include <cstdint>

namespace statcalc {

// Runs the code in its lifetime with the floating-point state that the results are defined in:
// the x87 unit at 64-bit precision and both the x87 and the SSE unit rounding to nearest, with
// every exception masked and no flushing of subnormals. The thread's own state is not to be
// trusted: Windows starts threads at 53-bit precision, and any library loaded into the process
// (drivers, input methods, overlays) may change precision, rounding or exception masks. On
// destruction the state found at construction comes back whole, flags included.
class ExtendedPrecisionScope
{
public:
    ExtendedPrecisionScope();
    ~ExtendedPrecisionScope();
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

private:
    // The 28-byte environment that fnstenv stores: control, status and tag words and the last
    // instruction's pointers.
    std::array<std::uint8_t, 28> savedX87Environment{};
    std::uint32_t savedSseControl = 0;
};

} // namespace statcalc
