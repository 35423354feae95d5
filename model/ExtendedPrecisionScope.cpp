#include "model/ExtendedPrecisionScope.h"

#include <xmmintrin.h>

namespace statcalc {

namespace {

// x87 control word: all six exceptions masked (bits 0-5), precision control 64-bit (bits 8-9
// set), rounding control to nearest (bits 10-11 clear).
constexpr std::uint16_t kX87Control = 0x037f;

// MXCSR: all six exceptions masked (bits 7-12), rounding to nearest (bits 13-14 clear), no
// flush-to-zero (bit 15) and no denormals-are-zero (bit 6), no flags raised.
constexpr std::uint32_t kSseControl = 0x1f80;

} // namespace

// Both functions stay out of line: the x86-64 calling conventions leave the x87 register stack
// empty across a call, so reloading the tag word here cannot discard a value in use.
ExtendedPrecisionScope::ExtendedPrecisionScope() : savedSseControl(_mm_getcsr())
{
    // fnstenv also masks every x87 exception, so loading the new control word cannot trap on a
    // flag the caller left raised.
    asm volatile("fnstenv %0" : "=m"(savedX87Environment) : : "memory");
    asm volatile("fldcw %0" : : "m"(kX87Control) : "memory");
    _mm_setcsr(kSseControl);
}

ExtendedPrecisionScope::~ExtendedPrecisionScope()
{
    // Brings back the caller's control and status words as they were, so that no flag raised
    // in between can trap later under the caller's exception masks.
    asm volatile("fldenv %0" : : "m"(savedX87Environment) : "memory");
    _mm_setcsr(savedSseControl);
}

} // namespace statcalc
