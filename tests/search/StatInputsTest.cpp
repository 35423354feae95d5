#include "search/StatInputs.h"

#include "../support/ExactValue.h"

#include <QtTest>

using namespace statcalc;
using statcalc::testing::exact;

class StatInputsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachTextReachesItsOwnValue();
    void textsThatDoNotParseReadAsZero_data();
    void textsThatDoNotParseReadAsZero();
    void countsAreReadInBaseTen_data();
    void countsAreReadInBaseTen();
};

void StatInputsTest::eachTextReachesItsOwnValue()
{
    // In the form's order: the totals, the levels, the points, the monster's defence.
    const StatFieldTexts texts{u"1.5", u"2.5", u"3.5", u"4.5", u"5.5", u"7",
                               u"8",   u"9",   u"10",  u"11",  u"12",  u"6.5"};

    const StatInputs in = parseStatInputs(texts);
    QCOMPARE(exact(in.damage), exact(1.5f));
    QCOMPARE(exact(in.bossDamage), exact(2.5f));
    QCOMPARE(exact(in.ignoreDefence), exact(3.5f));
    QCOMPARE(exact(in.critRate), exact(4.5f));
    QCOMPARE(exact(in.critDamage), exact(5.5f));
    QCOMPARE(exact(in.monsterDefence), exact(6.5f));
    QCOMPARE(in.levelsHeld, (PerStat<std::int32_t>{7, 8, 9, 10, 11}));
    QCOMPARE(in.statPoints, 12);
}

void StatInputsTest::textsThatDoNotParseReadAsZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("number with trailing letters") << "12abc";
    QTest::newRow("Hangul") << "데미지";
}

void StatInputsTest::textsThatDoNotParseReadAsZero()
{
    QFETCH(QString, text);
    StatFieldTexts texts;
    texts[indexOf(InputField::Damage)] = text.toStdU16String();
    texts[indexOf(InputField::DamageLevels)] = text.toStdU16String();
    texts[indexOf(InputField::StatPoints)] = text.toStdU16String();
    const StatInputs in = parseStatInputs(texts);
    QCOMPARE(exact(in.damage), exact(0.0f));
    QCOMPARE(in.levelsHeld[indexOf(StatKind::Damage)], 0);
    QCOMPARE(in.statPoints, 0);
}

void StatInputsTest::countsAreReadInBaseTen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::newRow("leading zero is not octal") << "010" << 10;
    QTest::newRow("hexadecimal prefix does not parse") << "0x10" << 0;
    QTest::newRow("a decimal fraction does not parse") << "3.5" << 0;
    QTest::newRow("negative") << "-1000000" << -1000000;
    QTest::newRow("beyond the int range does not parse") << "99999999999" << 0;
}

void StatInputsTest::countsAreReadInBaseTen()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    StatFieldTexts texts;
    texts[indexOf(InputField::StatPoints)] = text.toStdU16String();
    QCOMPARE(parseStatInputs(texts).statPoints, points);
}

QTEST_APPLESS_MAIN(StatInputsTest)
#include "StatInputsTest.moc"
