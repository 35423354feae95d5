#pragma once

#include <QMetaType>

#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace statcalc::testing {

enum class Rounding
{
    Nearest,
    Down,
    Up,
    TowardZero,
};

// What a caller may leave changed in the hardware floating point that a click still uses.
struct HardwareState
{
    Rounding rounding = Rounding::Nearest;
    // SSE flush-to-zero and denormals-are-zero; ARM64 flush-to-zero.
    bool flushSubnormals = false;
    // Traps on invalid operation, division by zero and overflow.
    bool trapping = false;
};

#if defined(__x86_64__)

// MXCSR without its flags (bits 0-5), which exceptionFlags gives.
inline constexpr std::uint64_t kDefaultControl = 0x1f80;

inline std::uint64_t controlRegister()
{
    return _mm_getcsr() & ~0x3fu;
}

inline std::uint64_t exceptionFlags()
{
    return _mm_getcsr() & 0x3fu;
}

// Clears the flags too, so that an unmasked exception whose flag is raised cannot trap.
inline void setControlRegister(std::uint64_t control)
{
    _mm_setcsr(static_cast<unsigned>(control & ~0x3fu));
}

inline std::uint64_t controlFor(const HardwareState& state)
{
    constexpr std::uint64_t kRoundingCodes[] = {0x0000, 0x2000, 0x4000, 0x6000};
    std::uint64_t control = kDefaultControl | kRoundingCodes[static_cast<int>(state.rounding)];
    if (state.flushSubnormals)
        control |= 0x8040;
    if (state.trapping)
        control &= ~std::uint64_t{0x0080 | 0x0200 | 0x0400};
    return control;
}

#elif defined(__aarch64__)

// FPCR; the flags are in FPSR.
inline constexpr std::uint64_t kDefaultControl = 0;

inline std::uint64_t controlRegister()
{
    std::uint64_t control = 0;
    asm volatile("mrs %0, fpcr" : "=r"(control) : : "memory");
    return control;
}

inline std::uint64_t exceptionFlags()
{
    std::uint64_t status = 0;
    asm volatile("mrs %0, fpsr" : "=r"(status) : : "memory");
    return status & 0x9f;
}

inline void setControlRegister(std::uint64_t control)
{
    asm volatile("msr fpsr, %0" : : "r"(std::uint64_t{0}) : "memory");
    asm volatile("msr fpcr, %0" : : "r"(control) : "memory");
}

inline std::uint64_t controlFor(const HardwareState& state)
{
    // RMode, bits 22-23: to nearest, toward plus infinity, toward minus infinity, toward zero.
    constexpr std::uint64_t kRoundingCodes[] = {0, 2u << 22, 1u << 22, 3u << 22};
    std::uint64_t control = kRoundingCodes[static_cast<int>(state.rounding)];
    if (state.flushSubnormals)
        control |= 1u << 24;
    if (state.trapping)
        control |= 0x0700; // IOE, DZE, OFE; cores without trapping ignore them
    return control;
}

#else
#error "the floating-point state tests know x86-64 and ARM64 only (WebAssembly has no such state)"
#endif

// Puts the hardware floating point into a state that a caller might leave it in, and brings the
// previous state back at the end of its life.
class InheritedFloatingPointState
{
public:
    explicit InheritedFloatingPointState(const HardwareState& state) : previous(controlRegister())
    {
        setControlRegister(controlFor(state));
    }
    ~InheritedFloatingPointState() { setControlRegister(previous); }
    InheritedFloatingPointState(const InheritedFloatingPointState&) = delete;
    InheritedFloatingPointState& operator=(const InheritedFloatingPointState&) = delete;

private:
    std::uint64_t previous;
};

#if defined(__x86_64__)

// x87 precision control, bits 8-9 of the control word.
enum class X87Precision : std::uint16_t
{
    Single = 0x0000,
    Double = 0x0200,
    Extended = 0x0300,
};

inline std::uint16_t x87Control()
{
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}

inline void setX87Control(std::uint16_t control)
{
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control) : "memory");
}

// The x87 unit's precision and rounding as Windows (53 bits) or a loaded library may leave them.
class InheritedX87State
{
public:
    InheritedX87State(X87Precision precision, Rounding rounding) : previous(x87Control())
    {
        constexpr std::uint16_t kPrecisionAndRounding = 0x0f00;
        const auto roundingCode = static_cast<std::uint16_t>(static_cast<int>(rounding) << 10);
        setX87Control(static_cast<std::uint16_t>((previous & ~kPrecisionAndRounding) |
                                                 static_cast<std::uint16_t>(precision) |
                                                 roundingCode));
    }
    ~InheritedX87State() { setX87Control(previous); }
    InheritedX87State(const InheritedX87State&) = delete;
    InheritedX87State& operator=(const InheritedX87State&) = delete;

private:
    std::uint16_t previous;
};

#endif

} // namespace statcalc::testing

Q_DECLARE_METATYPE(statcalc::testing::Rounding)
Q_DECLARE_METATYPE(statcalc::testing::HardwareState)
#if defined(__x86_64__)
Q_DECLARE_METATYPE(statcalc::testing::X87Precision)
#endif
