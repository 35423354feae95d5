#include "search/AllocationSearch.h"
#include "search/ResultText.h"

#include "../support/FieldTexts.h"
#include "../support/Utf16Text.h"

#include <QtTest>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

using Search = SearchResult (*)(const StatInputs&);

// The stat numbers of the steps, apart by spaces ("3 4").
QString stepStats(const SearchResult& result)
{
    QStringList stats;
    for (const SearchStep& step : result.steps)
        stats.append(QString::number(static_cast<int>(step.stat)));
    return stats.join(' ');
}

// A step as "stat+level@cost=points" where the level was bought and "stat-level@cost=points"
// where it was not, the points as the report writes them.
QString stepText(const SearchStep& step)
{
    return QStringLiteral("%1%2%3@%4=%5")
        .arg(static_cast<int>(step.stat))
        .arg(step.bought ? '+' : '-')
        .arg(step.levelReached)
        .arg(step.cost)
        .arg(qString(pointsText(step.pointsLeft)));
}

} // namespace

Q_DECLARE_METATYPE(Search)

class AllocationSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void reportsAndStepsOfTypedForms_data();
    void reportsAndStepsOfTypedForms();
    void eachStepRecordsItsLevelCostAndPoints_data();
    void eachStepRecordsItsLevelCostAndPoints();
    void levelsHeldAfterTheSearch_data();
    void levelsHeldAfterTheSearch();
    void hugePoolBuysElevenLevelsOfEachStat();
    void normalSearchBuysBossDamageOnlyWhenNothingElseHasAPrice();
    void normalSearchIgnoresWhateverBossDamageHolds_data();
    void normalSearchIgnoresWhateverBossDamageHolds();
    void anyTextEndsInOneReport_data();
    void anyTextEndsInOneReport();
};

void AllocationSearchTest::reportsAndStepsOfTypedForms_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("stats");

    const Search boss = runBossSearch;
    const Search normal = runNormalSearch;

    QTest::newRow("boss, empty form: damage cannot be paid")
        << boss << "" << reportText("0 0 0 0 0", "0", "0") << "3";
    QTest::newRow("boss, 5 points alternate damage and boss damage")
        << boss << "StatPoint=5" << reportText("0 0 0 2 1", "1", "9") << "3 4 3 4";
    QTest::newRow("boss, stops at boss damage although crit rate would be affordable")
        << boss << "Dmg=10 Boss=10 HDmg=9 StatPoint=20" << reportText("1 0 0 9 4", "4", "10.38")
        << "4 4 4 0 4 4";
    QTest::newRow("boss, points equal to the cost buy the level and leave 0")
        << boss << "StatPoint=1" << reportText("0 0 0 1 0", "0", "3") << "3 4";
    QTest::newRow("boss, minus one million points")
        << boss << "StatPoint=-1000000" << reportText("0 0 0 0 0", "-1e+06", "0") << "3";
    QTest::newRow("normal, empty form: damage cannot be paid")
        << normal << "" << reportText("0 0 0 0 0", "0", "0") << "3";
    QTest::newRow("normal, 10 points: damage three times and crit rate once")
        << normal << "StatPoint=10" << reportText("1 0 0 3 0", "2", "9.38") << "3 3 3 0 3";
    QTest::newRow("normal, points equal to the cost buy the level and leave 0")
        << normal << "StatPoint=1" << reportText("0 0 0 1 0", "0", "3") << "3 3";
    QTest::newRow("normal, minus one million points as a plain integer")
        << normal << "StatPoint=-1000000" << reportText("0 0 0 0 0", "-1000000", "0") << "3";
}

void AllocationSearchTest::reportsAndStepsOfTypedForms()
{
    QFETCH(Search, search);
    QFETCH(QString, fields);
    QFETCH(QString, report);
    QFETCH(QString, stats);

    const SearchResult result = search(parseStatInputs(fieldTexts(fields)));
    QCOMPARE(qString(searchResultText(result)), report);
    QCOMPARE(stepStats(result), stats);
}

void AllocationSearchTest::eachStepRecordsItsLevelCostAndPoints_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("steps");

    const Search boss = runBossSearch;
    const Search normal = runNormalSearch;
    QTest::newRow("boss, the last step is the one that cannot be paid")
        << boss << "StatPoint=5"
        << "3+1@1=4 4+1@1=3 3+2@2=1 4-1@2=1";
    QTest::newRow("boss, levels typed before set the prices and the levels reached")
        << boss << "HDmg=9 HBoss=3 StatPoint=40"
        << "4+4@8=32 0+1@1=31 4+5@10=21 4+6@15=6 4-6@20=6";
    QTest::newRow("normal, points as a plain integer") << normal << "StatPoint=-1000000"
                                                       << "3-0@1=-1000000";
    QTest::newRow("normal, nothing left with a price: no step at all")
        << normal << "HCri=11 HCDmg=11 HDef=11 HDmg=11 HBoss=11 StatPoint=100"
        << "";
}

void AllocationSearchTest::eachStepRecordsItsLevelCostAndPoints()
{
    QFETCH(Search, search);
    QFETCH(QString, fields);
    QFETCH(QString, steps);

    const SearchResult result = search(parseStatInputs(fieldTexts(fields)));
    QStringList texts;
    for (const SearchStep& step : result.steps)
        texts.append(stepText(step));
    QCOMPARE(texts.join(' '), steps);
}

void AllocationSearchTest::levelsHeldAfterTheSearch_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("levels");

    // Equal gains go to the lower stat. Damage and boss damage at the same count (at most 5) add
    // the same 3 to the same sum.
    QTest::newRow("boss, tie at two levels each goes to damage")
        << Search(runBossSearch) << "Dmg=20 Boss=20 HDmg=2 HBoss=2 StatPoint=4"
        << "0 0 0 3 2";
    QTest::newRow("boss, tie at five levels each goes to damage")
        << Search(runBossSearch)
        << "Dmg=7 Boss=40 HCri=11 HCDmg=11 HDef=11 HDmg=5 HBoss=5 StatPoint=15"
        << "11 11 11 6 5";
    // Crit rate at 100, ignore defence against no defence and boss damage against a normal
    // monster all gain exactly nothing: the first of them wins.
    QTest::newRow("normal, tie among zero gains goes to crit rate")
        << Search(runNormalSearch) << "Cri=100 HCDmg=11 HDmg=11 StatPoint=1"
        << "1 11 0 11 0";

    // A level count outside the cost table has no price: that stat is never bought.
    QTest::newRow("boss, damage typed at 11") << Search(runBossSearch) << "HDmg=11 StatPoint=3"
                                              << "0 0 0 11 2";
    QTest::newRow("boss, boss damage typed negative")
        << Search(runBossSearch) << "HDmg=11 HBoss=-1 StatPoint=3"
        << "2 0 0 11 -1";
    QTest::newRow("boss, every stat outside the table")
        << Search(runBossSearch)
        << "HCri=-2147483648 HCDmg=2147483647 HDef=11 HDmg=-1 HBoss=12 StatPoint=1000"
        << "-2147483648 2147483647 11 -1 12";
    QTest::newRow("normal, every stat outside the table")
        << Search(runNormalSearch)
        << "HCri=-2147483648 HCDmg=2147483647 HDef=11 HDmg=-1 HBoss=12 StatPoint=1000"
        << "-2147483648 2147483647 11 -1 12";
}

void AllocationSearchTest::levelsHeldAfterTheSearch()
{
    QFETCH(Search, search);
    QFETCH(QString, fields);
    QFETCH(QString, levels);

    const SearchResult result = search(parseStatInputs(fieldTexts(fields)));
    QStringList held;
    for (const std::int32_t level : result.levelsHeld)
        held.append(QString::number(level));
    QCOMPARE(held.join(' '), levels);
}

void AllocationSearchTest::hugePoolBuysElevenLevelsOfEachStat()
{
    // Each stat can be bought up to the eleventh level, at 150 + 9999 points; past it no stat has
    // a price and the search ends without a step line for that pass.
    const StatInputs in = parseStatInputs(fieldTexts("StatPoint=2000000000"));
    const PerStat<std::int32_t> allEleven{11, 11, 11, 11, 11};

    const SearchResult boss = runBossSearch(in);
    QCOMPARE(boss.levelsHeld, allEleven);
    QCOMPARE(boss.steps.size(), std::size_t{55});

    const SearchResult normal = runNormalSearch(in);
    QCOMPARE(normal.levelsHeld, allEleven);
    QCOMPARE(std::get<std::int32_t>(normal.remainingPoints), 2000000000 - 5 * (150 + 9999));
    QCOMPARE(normal.steps.size(), std::size_t{55});
}

void AllocationSearchTest::normalSearchBuysBossDamageOnlyWhenNothingElseHasAPrice()
{
    const SearchResult result = runNormalSearch(
        parseStatInputs(fieldTexts("HCri=11 HCDmg=11 HDef=11 HDmg=11 StatPoint=3")));
    QCOMPARE(result.levelsHeld[indexOf(StatKind::BossDamage)], 2);
    QCOMPARE(std::get<std::int32_t>(result.remainingPoints), 0);
}

void AllocationSearchTest::normalSearchIgnoresWhateverBossDamageHolds_data()
{
    QTest::addColumn<QString>("bossDamage");
    QTest::newRow("a number") << "50";
    QTest::newRow("letters") << "abc";
    QTest::newRow("huge") << "1e38";
    QTest::newRow("minus infinity") << "-inf";
    QTest::newRow("NaN") << "nan";
}

void AllocationSearchTest::normalSearchIgnoresWhateverBossDamageHolds()
{
    QFETCH(QString, bossDamage);
    const QString fields = "Dmg=31 Def=40 Cri=55 CDmg=80 TDef=250 HCri=3 HDmg=2 StatPoint=60";
    const std::u16string reference =
        searchResultText(runNormalSearch(parseStatInputs(fieldTexts(fields))));
    const std::u16string withBoss = searchResultText(
        runNormalSearch(parseStatInputs(fieldTexts(fields + " Boss=" + bossDamage))));
    QCOMPARE(withBoss, reference);
}

void AllocationSearchTest::anyTextEndsInOneReport_data()
{
    QTest::addColumn<QString>("fields");
    QTest::newRow("letters everywhere")
        << "Dmg=a Boss=b Def=c Cri=d CDmg=e TDef=f HCri=g HCDmg=h HDef=i HDmg=j HBoss=k "
           "StatPoint=l";
    QTest::newRow("infinite damage") << "Dmg=inf Boss=-inf StatPoint=100";
    QTest::newRow("NaN totals") << "Dmg=nan Def=nan Cri=nan CDmg=nan TDef=nan StatPoint=100";
    QTest::newRow("huge totals") << "Dmg=3e38 Boss=3e38 Def=-3e38 Cri=-3e38 CDmg=3e38 TDef=3e38 "
                                    "StatPoint=2147483647";
    QTest::newRow("monster defence far beyond reach") << "Def=60 TDef=300 StatPoint=200";
    QTest::newRow("lowest point count") << "StatPoint=-2147483648";
    QTest::newRow("pool past float precision") << "StatPoint=2147483647 HDmg=10";
}

void AllocationSearchTest::anyTextEndsInOneReport()
{
    QFETCH(QString, fields);
    const StatInputs in = parseStatInputs(fieldTexts(fields));
    for (const Search search : {Search(runBossSearch), Search(runNormalSearch)}) {
        const SearchResult result = search(in);
        QCOMPARE(qString(searchResultText(result)).split('\n').size(), 8);
        QVERIFY(result.steps.size() <= 5 * 11 + 1);
        for (std::size_t stat = 0; stat < kStatCount; ++stat) {
            const std::int64_t bought = std::int64_t{result.levelsHeld[stat]} - in.levelsHeld[stat];
            QVERIFY(bought >= 0 && bought <= 11);
        }
    }
}

QTEST_APPLESS_MAIN(AllocationSearchTest)
#include "AllocationSearchTest.moc"
