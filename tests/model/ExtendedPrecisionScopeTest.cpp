// A click must give the same report to the last bit whatever floating-point state its thread
// starts in. The cases below are ones that such a state changes: each differs when the model is
// computed in double precision instead of extended.

#include "model/ExtendedPrecisionScope.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"
#include "search/TargetKind.h"

#include "../support/FieldTexts.h"
#include "../support/InheritedFloatingPointState.h"

#include <QtTest>

#include <cstring>
#include <optional>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

struct StartState
{
    const char* name;
    X87Precision precision;
    Rounding rounding;
};

constexpr StartState kAlteredStates[] = {
    {"53-bit precision", X87Precision::Double, Rounding::Nearest},
    {"24-bit precision", X87Precision::Single, Rounding::Nearest},
    {"rounding down", X87Precision::Extended, Rounding::Down},
    {"rounding up", X87Precision::Extended, Rounding::Up},
    {"rounding toward zero", X87Precision::Extended, Rounding::TowardZero},
};

struct Outcome
{
    QString report;
    // The ten bytes of the x87 value; the rest of a long double is padding.
    QByteArray finalFactorBits;
};

enum class Guard
{
    WithScope,
    WithoutScope,
};

void quietDebugOutput(QtMsgType, const QMessageLogContext&, const QString&) {}

// Parses the fields, searches and builds the report, as a click does.
Outcome compute(Guard guard, TargetKind target, const QString& fields)
{
    std::optional<ExtendedPrecisionScope> scope;
    if (guard == Guard::WithScope)
        scope.emplace();
    const StatInputs inputs = parseStatInputs(fieldTexts(fields));
    const SearchResult result =
        target == TargetKind::Boss ? runBossSearch(inputs) : runNormalSearch(inputs);
    return {searchResultText(result),
            QByteArray(reinterpret_cast<const char*>(&result.finalFactor), 10)};
}

Outcome computeStartingIn(Guard guard, TargetKind target, const QString& fields,
                          X87Precision precision, Rounding rounding,
                          std::uint16_t unmaskedExceptions = 0)
{
    const InheritedFloatingPointState state(precision, rounding, unmaskedExceptions);
    return compute(guard, target, fields);
}

struct Case
{
    const char* name;
    TargetKind target;
    const char* fields;
    QString report;
};

// The reports as they are in extended precision rounding to nearest.
QList<Case> casesThatTheStateChanges()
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

} // namespace

Q_DECLARE_METATYPE(TargetKind)

class ExtendedPrecisionScopeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(quietDebugOutput); }
    void sameReportWhateverStateItStartsIn_data();
    void sameReportWhateverStateItStartsIn();
    void givesBackTheCallersStateWithItsFlags();
    void unmaskedExceptionsDoNotTrap_data();
    void unmaskedExceptionsDoNotTrap();
};

void ExtendedPrecisionScopeTest::sameReportWhateverStateItStartsIn_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");
    QTest::addColumn<X87Precision>("precision");
    QTest::addColumn<Rounding>("rounding");

    for (const Case& c : casesThatTheStateChanges()) {
        for (const StartState& state : kAlteredStates) {
            QTest::addRow("%s, %s", c.name, state.name)
                << c.target << QString(c.fields) << c.report << state.precision << state.rounding;
        }
    }
}

void ExtendedPrecisionScopeTest::sameReportWhateverStateItStartsIn()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);
    QFETCH(QString, report);
    QFETCH(X87Precision, precision);
    QFETCH(Rounding, rounding);

    const Outcome expected = computeStartingIn(Guard::WithScope, target, fields,
                                               X87Precision::Extended, Rounding::Nearest);
    const Outcome outcome =
        computeStartingIn(Guard::WithScope, target, fields, precision, rounding);
    QCOMPARE(expected.report, report);
    QCOMPARE(outcome.report, report);
    QCOMPARE(outcome.finalFactorBits.toHex(), expected.finalFactorBits.toHex());

    // Without the scope the same start changes the result: the case is one that the state
    // decides, and the state really was changed.
    const Outcome unguarded =
        computeStartingIn(Guard::WithoutScope, target, fields, precision, rounding);
    QVERIFY(unguarded.finalFactorBits != expected.finalFactorBits);
    if (precision == X87Precision::Double)
        QVERIFY(unguarded.report != report);
}

void ExtendedPrecisionScopeTest::givesBackTheCallersStateWithItsFlags()
{
    FloatingPointControl before{};
    FloatingPointControl inside{};
    FloatingPointControl after{};
    std::uint16_t flagsBefore = 0;
    std::uint16_t flagsAfter = 0;
    {
        const InheritedFloatingPointState state(X87Precision::Double, Rounding::Up);
        // One inexact division raises the precision flag, which the caller keeps.
        volatile long double third = 1.0L;
        third = third / 3;
        flagsBefore = x87Flags();
        before = currentControl();
        {
            const ExtendedPrecisionScope scope;
            inside = currentControl();
            volatile long double zero = 0.0L;
            zero = zero / zero; // raises the invalid flag, inside only
        }
        after = currentControl();
        flagsAfter = x87Flags();
    }
    QCOMPARE(inside.x87 & 0x1f3f, 0x033f);
    QCOMPARE(inside.sse & 0xffc0u, 0x1f80u);
    QCOMPARE(after.x87, before.x87);
    QCOMPARE(after.sse, before.sse);
    QCOMPARE(flagsAfter, flagsBefore);
}

void ExtendedPrecisionScopeTest::unmaskedExceptionsDoNotTrap_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");

    const QString fields[] = {"Cri=nan CDmg=nan StatPoint=100", "Dmg=inf Boss=-inf StatPoint=50",
                              "Def=1e38 CDmg=3e38 TDef=-3e38 StatPoint=2000000000"};
    for (const QString& typed : fields) {
        QTest::addRow("boss, %s", qPrintable(typed)) << TargetKind::Boss << typed;
        QTest::addRow("normal, %s", qPrintable(typed)) << TargetKind::Normal << typed;
    }
}

// A library that unmasks invalid operation, division by zero or overflow must not make a typed
// NaN, infinity or huge total end the program with a floating-point trap.
void ExtendedPrecisionScopeTest::unmaskedExceptionsDoNotTrap()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);

    const Outcome expected = computeStartingIn(Guard::WithScope, target, fields,
                                               X87Precision::Extended, Rounding::Nearest);
    const Outcome outcome =
        computeStartingIn(Guard::WithScope, target, fields, X87Precision::Extended,
                          Rounding::Nearest, kInvalidDivideOverflow);
    QCOMPARE(outcome.report, expected.report);
    QCOMPARE(outcome.finalFactorBits.toHex(), expected.finalFactorBits.toHex());
}

QTEST_GUILESS_MAIN(ExtendedPrecisionScopeTest)
#include "ExtendedPrecisionScopeTest.moc"
