#include "number/FloatingPointScope.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace statcalc {

#if defined(__x86_64__)

namespace {

// MXCSR: all six exceptions masked (bits 7-12), rounding to nearest (bits 13-14 clear), no
// flush-to-zero (bit 15) and no denormals-are-zero (bit 6), no flags raised. MXCSR holds the
// flags too, so the saved value brings them back.
constexpr unsigned kDefaultMxcsr = 0x1f80;

} // namespace

FloatingPointScope::FloatingPointScope() : savedControl(_mm_getcsr())
{
    _mm_setcsr(kDefaultMxcsr);
}

FloatingPointScope::~FloatingPointScope()
{
    _mm_setcsr(static_cast<unsigned>(savedControl));
}

#elif defined(__aarch64__)

// FPCR zero: rounding to nearest (RMode, bits 22-23), no flush to zero (FZ, bit 24), NaNs
// propagated rather than replaced by the default NaN (DN, bit 25), no exception traps (bits 8-15)
// and none of the alternative behaviours of newer cores (AH, FIZ, NEP, bits 0-2). The flags live
// in FPSR and are cleared inside and restored afterwards.
FloatingPointScope::FloatingPointScope()
{
    asm volatile("mrs %0, fpcr" : "=r"(savedControl));
    asm volatile("mrs %0, fpsr" : "=r"(savedStatus));
    asm volatile("msr fpcr, %0" : : "r"(std::uint64_t{0}) : "memory");
    asm volatile("msr fpsr, %0" : : "r"(std::uint64_t{0}) : "memory");
}

FloatingPointScope::~FloatingPointScope()
{
    asm volatile("msr fpcr, %0" : : "r"(savedControl) : "memory");
    asm volatile("msr fpsr, %0" : : "r"(savedStatus) : "memory");
}

#elif defined(__wasm__)

FloatingPointScope::FloatingPointScope() = default;
FloatingPointScope::~FloatingPointScope() = default;

#else
#error "FloatingPointScope knows the floating-point state of x86-64, ARM64 and WebAssembly only"
#endif

} // namespace statcalc
