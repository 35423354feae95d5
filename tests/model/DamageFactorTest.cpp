#include "model/DamageFactor.h"

#include "../support/ExactValue.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace statcalc;
using statcalc::testing::exact;

namespace {

// The typed inputs of one factor.
struct FactorInputs
{
    float damage;
    float bossDamage;
    float ignoreDefence;
    float critRate;
    float critDamage;
    float monsterDefence;
};

Extended factorOf(TargetKind target, const FactorInputs& in)
{
    return damageFactor(damageSum(target, in.damage, in.bossDamage), in.ignoreDefence, in.critRate,
                        in.critDamage, in.monsterDefence);
}

Extended bossFactorOf(const FactorInputs& in)
{
    return factorOf(TargetKind::Boss, in);
}

Extended normalFactorOf(const FactorInputs& in)
{
    return factorOf(TargetKind::Normal, in);
}

} // namespace

Q_DECLARE_METATYPE(FactorInputs)

class DamageFactorTest : public QObject
{
    Q_OBJECT

private slots:
    void factorAndItsComponents_data();
    void factorAndItsComponents();
    void critRateAtOrAboveTheCapGivesTheMultiplier_data();
    void critRateAtOrAboveTheCapGivesTheMultiplier();
    void critRateJustBelowTheCapStillBlends();
    void truncatedDamageTotalsEnterAsTheirSum();
    void noDefenceMeansFactorOne_data();
    void noDefenceMeansFactorOne();
    void normalFactorIgnoresBossDamage_data();
    void normalFactorIgnoresBossDamage();
    void hugeDamageSumSaturates();
};

void DamageFactorTest::factorAndItsComponents_data()
{
    QTest::addColumn<FactorInputs>("inputs");
    QTest::addColumn<float>("damageStat");
    QTest::addColumn<float>("defence");
    QTest::addColumn<float>("multiplier");
    QTest::addColumn<float>("crit");
    QTest::addColumn<double>("bossFactor");
    QTest::addColumn<double>("normalFactor");

    QTest::newRow("all zero") << FactorInputs{0, 0, 0, 0, 0, 0} << 1.0f << 1.0f
                              << static_cast<float>(1.35) << 1.0f << 1.0 << 1.0;
    QTest::newRow("always crits") << FactorInputs{50, 50, 50, 100, 65, 100} << 2.0f << 0.5f << 2.0f
                                  << 2.0f << 2.0 << 1.5;
    QTest::newRow("crits half the time")
        << FactorInputs{50, 50, 50, 50, 65, 100} << 2.0f << 0.5f << 2.0f << 1.5f << 1.5 << 1.125;
    // No clamp: a defence rate past what the ignore defence covers makes the factor negative.
    QTest::newRow("defence beyond reach")
        << FactorInputs{0, 0, 60, 0, 0, 300} << 1.0f << -0.2f << static_cast<float>(1.35) << 1.0f
        << static_cast<double>(-0.2f) << static_cast<double>(-0.2f);
}

void DamageFactorTest::factorAndItsComponents()
{
    QFETCH(FactorInputs, inputs);
    QFETCH(float, damageStat);
    QFETCH(float, defence);
    QFETCH(float, multiplier);
    QFETCH(float, crit);
    QFETCH(double, bossFactor);
    QFETCH(double, normalFactor);

    QCOMPARE(exact(damageStatFactor(damageSum(TargetKind::Boss, inputs.damage, inputs.bossDamage))),
             exact(damageStat));
    QCOMPARE(
        exact(defenceFactor(inputs.ignoreDefence, monsterDefenceFraction(inputs.monsterDefence))),
        exact(defence));
    QCOMPARE(exact(critMultiplier(inputs.critDamage)), exact(multiplier));
    QCOMPARE(exact(critFactor(inputs.critRate, multiplier)), exact(crit));
    QCOMPARE(exact(bossFactorOf(inputs)), exact(bossFactor));
    QCOMPARE(exact(normalFactorOf(inputs)), exact(normalFactor));
}

void DamageFactorTest::critRateAtOrAboveTheCapGivesTheMultiplier_data()
{
    QTest::addColumn<double>("critRate");
    QTest::newRow("exactly 100") << 100.0;
    QTest::newRow("150") << 150.0;
    QTest::newRow("infinity") << double(INFINITY);
    QTest::newRow("NaN counts as always") << double(NAN);
}

void DamageFactorTest::critRateAtOrAboveTheCapGivesTheMultiplier()
{
    QFETCH(double, critRate);
    const float multiplier = critMultiplier(65.3f);
    QCOMPARE(exact(critFactor(critRate, multiplier)), exact(multiplier));
}

void DamageFactorTest::critRateJustBelowTheCapStillBlends()
{
    const float multiplier = critMultiplier(65);
    const float blended = critFactor(99.9f, multiplier);
    QVERIFY(blended < multiplier);
    QVERIFY(blended > 1.99f);
}

void DamageFactorTest::truncatedDamageTotalsEnterAsTheirSum()
{
    // Typed 50.9 and 49.9 reach the factor as 50 and 49.
    const FactorInputs in{50.9f, 49.9f, 0, 0, 0, 0};
    QCOMPARE(damageSum(TargetKind::Boss, in.damage, in.bossDamage), 99);
    QCOMPARE(damageSum(TargetKind::Normal, in.damage, in.bossDamage), 50);
    QCOMPARE(exact(damageStatFactor(99)), exact(static_cast<float>(1.99)));
    QCOMPARE(exact(bossFactorOf(in)), exact(static_cast<float>(1.99)));
    QCOMPARE(exact(normalFactorOf(in)), exact(1.5));
}

void DamageFactorTest::noDefenceMeansFactorOne_data()
{
    QTest::addColumn<float>("ignoreDefence");
    QTest::newRow("no ignore defence") << 0.0f;
    QTest::newRow("half") << 50.0f;
    QTest::newRow("negative") << -1000.0f;
    QTest::newRow("huge") << 1e30f;
}

void DamageFactorTest::noDefenceMeansFactorOne()
{
    QFETCH(float, ignoreDefence);
    QCOMPARE(exact(defenceFactor(ignoreDefence, monsterDefenceFraction(0))), exact(1.0f));
}

void DamageFactorTest::normalFactorIgnoresBossDamage_data()
{
    QTest::addColumn<float>("bossDamage");
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("past the int maximum") << 3e9f;
    QTest::newRow("past the int minimum") << -3e9f;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
}

void DamageFactorTest::normalFactorIgnoresBossDamage()
{
    QFETCH(float, bossDamage);
    const FactorInputs reference{37, 0, 21.5f, 63.25f, 140.5f, 250};
    FactorInputs withBoss = reference;
    withBoss.bossDamage = bossDamage;
    QCOMPARE(exact(normalFactorOf(withBoss)), exact(normalFactorOf(reference)));
}

void DamageFactorTest::hugeDamageSumSaturates()
{
    constexpr int kMax = std::numeric_limits<int>::max();
    const FactorInputs in{3e9f, 3e9f, 0, 0, 0, 0};
    QCOMPARE(damageSum(TargetKind::Boss, in.damage, in.bossDamage), kMax);
    QCOMPARE(exact(bossFactorOf(in)), exact(damageStatFactor(kMax)));
}

QTEST_APPLESS_MAIN(DamageFactorTest)
#include "DamageFactorTest.moc"
