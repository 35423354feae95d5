#include "model/LevelRules.h"

#include "../support/ExactValue.h"

#include <QtTest>

#include <limits>
#include <numeric>

using namespace statcalc;
using statcalc::testing::exact;

Q_DECLARE_METATYPE(statcalc::StatKind)

class LevelRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void costOfNextLevel_data();
    void costOfNextLevel();
    void tenLevelsCost150InAll();
    void countsOutsideTheTableHaveNoPrice_data();
    void countsOutsideTheTableHaveNoPrice();
    void stepOfOneLevel_data();
    void stepOfOneLevel();
    void ignoreDefenceFromBaseZeroClimbsByThree();
    void ignoreDefenceCombinesMultiplicatively_data();
    void ignoreDefenceCombinesMultiplicatively();
    void ignoreDefenceBelowTheLevelsShareGivesNegativeBase();
};

void LevelRulesTest::costOfNextLevel_data()
{
    QTest::addColumn<int>("levelsHeld");
    QTest::addColumn<int>("cost");
    const int costs[] = {1, 2, 4, 8, 10, 15, 20, 25, 30, 35, 9999};
    for (int held = 0; held <= 10; ++held)
        QTest::addRow("%d levels held", held) << held << costs[held];
}

void LevelRulesTest::costOfNextLevel()
{
    QFETCH(int, levelsHeld);
    QFETCH(int, cost);
    QCOMPARE(nextLevelCost(levelsHeld), std::optional<std::int32_t>(cost));
}

void LevelRulesTest::tenLevelsCost150InAll()
{
    QCOMPARE(std::accumulate(LevelCostTable.begin(), LevelCostTable.begin() + 10, 0), 150);
}

void LevelRulesTest::countsOutsideTheTableHaveNoPrice_data()
{
    QTest::addColumn<int>("levelsHeld");
    QTest::newRow("one below zero") << -1;
    QTest::newRow("eleven, bought past the top") << 11;
    QTest::newRow("int minimum") << std::numeric_limits<int>::min();
    QTest::newRow("int maximum") << std::numeric_limits<int>::max();
}

void LevelRulesTest::countsOutsideTheTableHaveNoPrice()
{
    QFETCH(int, levelsHeld);
    QVERIFY(!nextLevelCost(levelsHeld).has_value());
}

void LevelRulesTest::stepOfOneLevel_data()
{
    QTest::addColumn<StatKind>("stat");
    QTest::addColumn<float>("total");
    QTest::addColumn<int>("levelsHeld");
    QTest::addColumn<double>("expected"); // exact in double, compared exactly

    QTest::newRow("crit rate, 5 held, adds 1") << StatKind::CritRate << 40.0f << 5 << 41.0;
    QTest::newRow("crit rate, 6 held, adds 2") << StatKind::CritRate << 40.0f << 6 << 42.0;
    QTest::newRow("boss damage, 5 held, adds 3") << StatKind::BossDamage << 40.0f << 5 << 43.0;
    QTest::newRow("boss damage, 6 held, adds 4") << StatKind::BossDamage << 40.0f << 6 << 44.0;
    QTest::newRow("damage, 0 held, adds 3") << StatKind::Damage << 40.0f << 0 << 43.0;
    QTest::newRow("damage, 9 held, adds 3") << StatKind::Damage << 40.0f << 9 << 43.0;
    QTest::newRow("crit damage, 0 held, adds 1") << StatKind::CritDamage << 40.0f << 0 << 41.0;
    QTest::newRow("crit damage, 9 held, adds 1") << StatKind::CritDamage << 40.0f << 9 << 41.0;
    QTest::newRow("damage 12.5 stays unrounded at 15.5") << StatKind::Damage << 12.5f << 0 << 15.5;
    // 0.1f + 1 is not a float: the weighed total must keep the extended value.
    QTest::newRow("crit rate 0.1 plus 1 is not rounded to float")
        << StatKind::CritRate << 0.1f << 0 << static_cast<double>(Extended{0.1f} + 1);
}

void LevelRulesTest::stepOfOneLevel()
{
    QFETCH(StatKind, stat);
    QFETCH(float, total);
    QFETCH(int, levelsHeld);
    QFETCH(double, expected);
    QCOMPARE(exact(nextLevelTotal(stat, total, levelsHeld)), exact(expected));
}

void LevelRulesTest::ignoreDefenceFromBaseZeroClimbsByThree()
{
    float total = 0;
    for (int held = 0; held < 10; ++held) {
        QCOMPARE(exact(baseIgnoreDefence(total, held)), exact(0.0f));
        total = static_cast<float>(nextLevelTotal(StatKind::IgnoreDefence, total, held));
        QCOMPARE(exact(total), exact(3.0f * (held + 1)));
    }
    QCOMPARE(exact(nextLevelTotal(StatKind::IgnoreDefence, 27.0f, 9)), exact(30.0));
}

void LevelRulesTest::ignoreDefenceCombinesMultiplicatively_data()
{
    QTest::addColumn<float>("total");
    QTest::addColumn<int>("levelsHeld");
    QTest::addColumn<float>("base");
    QTest::addColumn<float>("next");
    QTest::newRow("50 with no level") << 50.0f << 0 << 50.0f << 51.5f;
    QTest::newRow("51.5 with one level") << 51.5f << 1 << 50.0f << 53.0f;
    QTest::newRow("53 with two levels") << 53.0f << 2 << 50.0f << 54.5f;
}

void LevelRulesTest::ignoreDefenceCombinesMultiplicatively()
{
    QFETCH(float, total);
    QFETCH(int, levelsHeld);
    QFETCH(float, base);
    QFETCH(float, next);
    QCOMPARE(exact(baseIgnoreDefence(total, levelsHeld)), exact(base));
    QCOMPARE(exact(nextLevelTotal(StatKind::IgnoreDefence, total, levelsHeld)), exact(next));
}

void LevelRulesTest::ignoreDefenceBelowTheLevelsShareGivesNegativeBase()
{
    // (0 - 27) / 0.73 = -36.986...; one more level adds 0.03 * (100 - base) ten times.
    const float base = baseIgnoreDefence(0.0f, 9);
    QVERIFY(qAbs(base - -36.9863f) < 1e-4f);
    const Extended next = nextLevelTotal(StatKind::IgnoreDefence, 0.0f, 9);
    QVERIFY(qAbs(next - 4.1096) < 1e-4);
    QCOMPARE(exact(next), exact(static_cast<float>(next)));
}

QTEST_APPLESS_MAIN(LevelRulesTest)
#include "LevelRulesTest.moc"
