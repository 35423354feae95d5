#pragma once

#include <QMetaType>

#include <cstdint>

#include <xmmintrin.h>

namespace statcalc::testing {

// x87 precision control, bits 8-9 of the control word.
enum class X87Precision : std::uint16_t
{
    Single = 0x0000,
    Double = 0x0200,
    Extended = 0x0300,
};

// Rounding direction, as bits 10-11 of the x87 control word; MXCSR holds the same code in bits
// 13-14.
enum class Rounding : std::uint16_t
{
    Nearest = 0x0000,
    Down = 0x0400,
    Up = 0x0800,
    TowardZero = 0x0c00,
};

struct FloatingPointControl
{
    std::uint16_t x87;
    std::uint32_t sse;
};

inline FloatingPointControl currentControl()
{
    FloatingPointControl control{};
    asm volatile("fnstcw %0" : "=m"(control.x87) : : "memory");
    control.sse = _mm_getcsr();
    return control;
}

// Clears the x87 flags first, so that unmasking an exception whose flag is raised cannot trap.
inline void setControl(const FloatingPointControl& control)
{
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control.x87) : "memory");
    _mm_setcsr(control.sse);
}

// The six exception flags of the x87 status word.
inline std::uint16_t x87Flags()
{
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status & 0x3f;
}

// x87 and SSE exception masks share their bit order: invalid, denormal, divide by zero,
// overflow, underflow, precision.
inline constexpr std::uint16_t kInvalidDivideOverflow = 0x01 | 0x04 | 0x08;

// Puts the thread into the state that a caller might leave it in, as Windows or a loaded
// library does, and brings the previous state back at the end of its life.
class InheritedFloatingPointState
{
public:
    InheritedFloatingPointState(X87Precision precision, Rounding rounding,
                                std::uint16_t unmaskedExceptions = 0)
        : previous(currentControl())
    {
        constexpr std::uint16_t kPrecisionAndRounding = 0x0f00;
        constexpr std::uint32_t kSseRounding = 0x6000;
        const auto mode = static_cast<std::uint16_t>(rounding);
        FloatingPointControl control = previous;
        control.x87 = static_cast<std::uint16_t>(
            (control.x87 & ~kPrecisionAndRounding & ~unmaskedExceptions) |
            static_cast<std::uint16_t>(precision) | mode);
        control.sse = (control.sse & ~kSseRounding & ~(std::uint32_t{unmaskedExceptions} << 7)) |
                      (std::uint32_t{mode} << 3);
        setControl(control);
    }
    ~InheritedFloatingPointState() { setControl(previous); }
    InheritedFloatingPointState(const InheritedFloatingPointState&) = delete;
    InheritedFloatingPointState& operator=(const InheritedFloatingPointState&) = delete;

private:
    FloatingPointControl previous;
};

} // namespace statcalc::testing

Q_DECLARE_METATYPE(statcalc::testing::X87Precision)
Q_DECLARE_METATYPE(statcalc::testing::Rounding)
