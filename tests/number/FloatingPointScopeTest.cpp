// A click must give the same report to the last bit whatever floating-point state its thread
// starts in. The extended arithmetic and the number conversions are software and ignore the
// hardware's state altogether; the little hardware floating point that remains (a few float
// comparisons and conversions) depends on the rounding and flushing of MXCSR or FPCR, which the
// scope fixes.

#include "number/FloatingPointScope.h"
#include "model/TargetKind.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"

#include "../support/FieldTexts.h"
#include "../support/InheritedFloatingPointState.h"
#include "../support/Utf16Text.h"

#include <QtTest>

#include <cstring>
#include <optional>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

struct Outcome
{
    QString report;
    // The parsed values and the 80-bit image of the final factor.
    QByteArray bits;
};

enum class Guard
{
    WithScope,
    WithoutScope,
};

// Parses the fields, searches and builds the report, as a click does.
Outcome compute(Guard guard, TargetKind target, const QString& fields)
{
    std::optional<FloatingPointScope> scope;
    if (guard == Guard::WithScope)
        scope.emplace();
    const StatInputs inputs = parseStatInputs(fieldTexts(fields));
    const SearchResult result =
        target == TargetKind::Boss ? runBossSearch(inputs) : runNormalSearch(inputs);
    const std::uint64_t significand = result.finalFactor.significand();
    const std::uint16_t signAndExponent = result.finalFactor.signAndExponent();
    QByteArray bits(reinterpret_cast<const char*>(&inputs), sizeof inputs);
    bits.append(reinterpret_cast<const char*>(&significand), sizeof significand);
    bits.append(reinterpret_cast<const char*>(&signAndExponent), sizeof signAndExponent);
    return {qString(searchResultText(result)), bits};
}

Outcome computeStartingIn(Guard guard, TargetKind target, const QString& fields,
                          const HardwareState& state)
{
    const InheritedFloatingPointState inherited(state);
    return compute(guard, target, fields);
}

struct Case
{
    const char* name;
    TargetKind target;
    const char* fields;
    QString report;
};

// The reports as they are in the default state. Each one's field texts parse differently in
// hardware double arithmetic (as Qt's parsing computes) when the hardware rounds in another
// direction.
QList<Case> casesThatRoundingChanges()
{
    return {
        {"normal, defence over 100", TargetKind::Normal,
         "Dmg=157.8 Boss=30.2 Def=67.6 Cri=53.2 CDmg=185.3 TDef=308.1 HCri=5 HCDmg=6 HDef=1 "
         "HDmg=5 HBoss=1 StatPoint=307",
         reportText("9 6 10 7 1", "33", "17352.9")},
        {"normal, a tie between crit rate and crit damage", TargetKind::Normal,
         "Dmg=258.7 Boss=158.9 Def=61.2 Cri=70.0 CDmg=2.4 TDef=1.2 HCri=1 HCDmg=0 HDef=3 HDmg=4 "
         "HBoss=3 StatPoint=245",
         reportText("6 7 3 10 3", "11", "10.95")},
        {"boss, crit rate near its cap", TargetKind::Boss,
         "Dmg=133.7 Boss=156.7 Def=39.0 Cri=99.8 CDmg=109.6 TDef=162.3 HCri=10 HCDmg=5 HDef=3 "
         "HDmg=0 HBoss=9 StatPoint=70",
         reportText("10 5 7 0 9", "17", "1309.46")},
    };
}

// A subnormal float total, which parsing in hardware reads as zero when the hardware flushes
// subnormals.
const Case kSubnormalCase{"boss, a subnormal crit rate", TargetKind::Boss, "Cri=1e-40 StatPoint=5",
                          reportText("0 0 0 2 1", "1", "9")};

HardwareState rounding(Rounding direction)
{
    HardwareState state;
    state.rounding = direction;
    return state;
}

HardwareState flushing()
{
    HardwareState state;
    state.flushSubnormals = true;
    return state;
}

HardwareState trapping()
{
    HardwareState state;
    state.trapping = true;
    return state;
}

} // namespace

Q_DECLARE_METATYPE(TargetKind)

class FloatingPointScopeTest : public QObject
{
    Q_OBJECT

private slots:
    void sameReportWhateverStateItStartsIn_data();
    void sameReportWhateverStateItStartsIn();
#if defined(__x86_64__)
    void x87StateChangesNothingEvenWithoutTheScope_data();
    void x87StateChangesNothingEvenWithoutTheScope();
#endif
    void givesBackTheCallersStateWithItsFlags();
    void unmaskedExceptionsDoNotTrap_data();
    void unmaskedExceptionsDoNotTrap();
};

void FloatingPointScopeTest::sameReportWhateverStateItStartsIn_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");
    QTest::addColumn<HardwareState>("state");

    const std::pair<const char*, Rounding> directions[] = {
        {"rounding down", Rounding::Down},
        {"rounding up", Rounding::Up},
        {"rounding toward zero", Rounding::TowardZero},
    };
    for (const Case& c : casesThatRoundingChanges()) {
        for (const auto& [name, direction] : directions) {
            QTest::addRow("%s, %s", c.name, name)
                << c.target << QString(c.fields) << c.report << rounding(direction);
        }
    }
    QTest::addRow("%s, flushing subnormals", kSubnormalCase.name)
        << kSubnormalCase.target << QString(kSubnormalCase.fields) << kSubnormalCase.report
        << flushing();
}

void FloatingPointScopeTest::sameReportWhateverStateItStartsIn()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);
    QFETCH(QString, report);
    QFETCH(HardwareState, state);

    const Outcome expected = computeStartingIn(Guard::WithScope, target, fields, HardwareState{});
    const Outcome outcome = computeStartingIn(Guard::WithScope, target, fields, state);
    QCOMPARE(expected.report, report);
    QCOMPARE(outcome.report, report);
    QCOMPARE(outcome.bits.toHex(), expected.bits.toHex());

    // The texts are ones that parsing in hardware double arithmetic reads differently in that
    // state; the core's conversions compute in integers, so even without the scope they give the
    // same values.
    const Outcome unguarded = computeStartingIn(Guard::WithoutScope, target, fields, state);
    QCOMPARE(unguarded.bits.toHex(), expected.bits.toHex());
}

#if defined(__x86_64__)
void FloatingPointScopeTest::x87StateChangesNothingEvenWithoutTheScope_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");
    QTest::addColumn<X87Precision>("precision");
    QTest::addColumn<Rounding>("rounding");

    struct X87State
    {
        const char* name;
        X87Precision precision;
        Rounding rounding;
    };
    // With the x87 unit doing the arithmetic, each of these changed every case below.
    const X87State states[] = {
        {"53-bit precision, as Windows starts a thread", X87Precision::Double, Rounding::Nearest},
        {"24-bit precision", X87Precision::Single, Rounding::Nearest},
        {"rounding down", X87Precision::Extended, Rounding::Down},
        {"rounding up", X87Precision::Extended, Rounding::Up},
        {"rounding toward zero", X87Precision::Extended, Rounding::TowardZero},
    };
    for (const Case& c : casesThatRoundingChanges()) {
        for (const X87State& state : states) {
            QTest::addRow("%s, x87 at %s", c.name, state.name)
                << c.target << QString(c.fields) << c.report << state.precision << state.rounding;
        }
    }
}

void FloatingPointScopeTest::x87StateChangesNothingEvenWithoutTheScope()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);
    QFETCH(QString, report);
    QFETCH(X87Precision, precision);
    QFETCH(Rounding, rounding);

    const Outcome expected = compute(Guard::WithScope, target, fields);
    std::uint16_t controlInside = 0;
    Outcome unguarded;
    {
        const InheritedX87State state(precision, rounding);
        controlInside = x87Control();
        unguarded = compute(Guard::WithoutScope, target, fields);
    }
    QCOMPARE(controlInside & 0x0f00, static_cast<int>(precision) | static_cast<int>(rounding)
                                                                       << 10);
    QCOMPARE(unguarded.report, report);
    QCOMPARE(unguarded.bits.toHex(), expected.bits.toHex());
}
#endif

void FloatingPointScopeTest::givesBackTheCallersStateWithItsFlags()
{
    HardwareState callers;
    callers.rounding = Rounding::Up;
    callers.flushSubnormals = true;
    std::uint64_t before = 0;
    std::uint64_t inside = 0;
    std::uint64_t after = 0;
    std::uint64_t flagsBefore = 0;
    std::uint64_t flagsInside = 0;
    std::uint64_t flagsAfter = 0;
    {
        const InheritedFloatingPointState state(callers);
        // One inexact division raises the inexact flag, which the caller keeps.
        volatile double third = 1.0;
        third = third / 3;
        flagsBefore = exceptionFlags();
        before = controlRegister();
        {
            const FloatingPointScope scope;
            inside = controlRegister();
            flagsInside = exceptionFlags();
            volatile double zero = 0.0;
            zero = zero / zero; // raises the invalid flag, inside only
        }
        after = controlRegister();
        flagsAfter = exceptionFlags();
    }
    QCOMPARE(before, controlFor(callers));
    QVERIFY(flagsBefore != 0);
    QCOMPARE(inside, kDefaultControl);
    QCOMPARE(flagsInside, std::uint64_t{0});
    QCOMPARE(after, before);
    QCOMPARE(flagsAfter, flagsBefore);
}

void FloatingPointScopeTest::unmaskedExceptionsDoNotTrap_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");

    const QString fields[] = {"Cri=nan CDmg=nan StatPoint=100", "Dmg=inf Boss=-inf StatPoint=50",
                              "Def=1e38 CDmg=3e38 TDef=-3e38 StatPoint=2000000000",
                              "Dmg=1e39 Cri=-1e300 StatPoint=1e10"};
    for (const QString& typed : fields) {
        QTest::addRow("boss, %s", qPrintable(typed)) << TargetKind::Boss << typed;
        QTest::addRow("normal, %s", qPrintable(typed)) << TargetKind::Normal << typed;
    }
}

// A library that unmasks invalid operation, division by zero or overflow must not make a typed
// NaN, infinity or huge total end the program with a floating-point trap.
void FloatingPointScopeTest::unmaskedExceptionsDoNotTrap()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);

    const Outcome expected = computeStartingIn(Guard::WithScope, target, fields, HardwareState{});
    const Outcome outcome = computeStartingIn(Guard::WithScope, target, fields, trapping());
    QCOMPARE(outcome.report, expected.report);
    QCOMPARE(outcome.bits.toHex(), expected.bits.toHex());
}

QTEST_GUILESS_MAIN(FloatingPointScopeTest)
#include "FloatingPointScopeTest.moc"
