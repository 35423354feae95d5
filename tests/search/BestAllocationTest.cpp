#include "search/BestAllocation.h"
#include "number/Ieee754.h"
#include "number/NumberToText.h"
#include "search/ResultText.h"
#include "search/SearchReport.h"

#include "../support/BestAllocationBruteForce.h"
#include "../support/FieldTexts.h"
#include "../support/SearchCases.h"
#include "../support/Utf16Text.h"

#include <QtTest>

using namespace statcalc;
using namespace statcalc::testing;

Q_DECLARE_METATYPE(TargetKind)

namespace {

// Levels by StatKind, apart by spaces ("1 0 0 1 2").
QString levelsText(const PerStat<std::int32_t>& levels)
{
    QStringList parts;
    for (const std::int32_t level : levels)
        parts.append(QString::number(level));
    return parts.join(' ');
}

// Floats by their bits, so that a difference in the last place or in the sign of a zero shows.
QString seriesBits(const std::vector<float>& series)
{
    QStringList parts;
    for (const float value : series)
        parts.append(QString::number(bitsOf(value), 16));
    return parts.join(' ');
}

// Increases in percent as the report writes them, apart by spaces.
QString increasesText(const std::vector<float>& increases)
{
    QStringList parts;
    for (const float increase : increases)
        parts.append(qString(doubleToText(static_cast<double>(increase))));
    return parts.join(' ');
}

QString valueBits(Extended value)
{
    return QStringLiteral("%1:%2")
        .arg(value.signAndExponent(), 0, 16)
        .arg(value.significand(), 0, 16);
}

} // namespace

class BestAllocationTest : public QObject
{
    Q_OBJECT

private slots:
    void choosesWhatTheBruteForceChooses_data();
    void choosesWhatTheBruteForceChooses();
    void choosesAsThePlayerSeesIt_data();
    void choosesAsThePlayerSeesIt();
    void comparesTheSearchWithTheBest_data();
    void comparesTheSearchWithTheBest();
    void valuesEachPurchaseOfTheSearch();
    void desktopReportLeavesTheComparisonOut();
    void agreesWithTheBruteForceOnTheCaseTable();
};

void BestAllocationTest::choosesWhatTheBruteForceChooses_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");

    const struct
    {
        const char* name;
        const char* fields;
    } forms[] = {
        {"empty form", ""},
        {"5 points, nothing held", "StatPoint=5"},
        {"10 points, nothing held", "StatPoint=10"},
        {"stops at boss damage although crit rate fits", "Dmg=10 Boss=10 HDmg=9 StatPoint=20"},
        {"a player's form", "Dmg=42.5 Boss=137 Def=63.2 Cri=71 CDmg=38.5 HCri=4 HCDmg=2 HDef=6 "
                            "HDmg=3 HBoss=5 StatPoint=120 TDef=300"},
        {"crit rate past 100", "Cri=99.5 CDmg=40 Dmg=80 StatPoint=60 TDef=150"},
        {"levels outside 0 to 10", "HCri=-1 HCDmg=11 HDef=10 HDmg=2147483647 HBoss=-2147483648 "
                                   "StatPoint=300"},
        {"every stat at 10 levels", "HCri=10 HCDmg=10 HDef=10 HDmg=10 HBoss=10 StatPoint=9999"},
        {"zero points", "Dmg=50 Cri=30 StatPoint=0"},
        {"negative points", "Dmg=50 Cri=30 StatPoint=-1000000"},
        {"10000 points buy everything", "Dmg=20 Def=40 StatPoint=10000 TDef=200"},
        {"the most points", "StatPoint=2147483647 TDef=100"},
        {"points past float's integers", "StatPoint=16777217"},
        {"damage not a number", "Dmg=nan StatPoint=40"},
        {"crit damage not a number", "CDmg=nan StatPoint=40"},
        {"ignore defence not a number", "Def=nan StatPoint=40 TDef=100"},
        {"monster defence not a number", "TDef=nan StatPoint=40"},
        {"infinite crit damage, no crit rate", "CDmg=inf StatPoint=30"},
        {"infinite crit damage, crit rate held", "CDmg=inf Cri=20 StatPoint=30"},
        {"minus infinite crit damage", "CDmg=-inf Cri=20 StatPoint=30"},
        {"huge ignore defence overflows", "Def=3.4e38 HDef=0 StatPoint=200 TDef=100"},
        {"huge damage saturates", "Dmg=1e38 Boss=1e38 StatPoint=80"},
        {"defence factor zero", "Def=0 TDef=100 StatPoint=50"},
        {"defence factor negative", "Def=60 TDef=300 Dmg=20 StatPoint=50"},
        {"damage factor negative", "Dmg=-300 Def=20 TDef=150 StatPoint=70"},
        {"crit factor negative", "Cri=50 CDmg=-400 Dmg=30 StatPoint=70"},
        {"all three parts negative", "Dmg=-300 Cri=50 CDmg=-400 Def=60 TDef=300 StatPoint=90"},
        {"equal values: nothing counts", "Cri=100 CDmg=-135 StatPoint=40"},
        {"equal values: crit rate capped", "Cri=100 StatPoint=3"},
    };
    for (const auto& form : forms) {
        QTest::newRow(qPrintable(QStringLiteral("boss, %1").arg(form.name)))
            << TargetKind::Boss << form.fields;
        QTest::newRow(qPrintable(QStringLiteral("normal, %1").arg(form.name)))
            << TargetKind::Normal << form.fields;
    }
}

void BestAllocationTest::choosesWhatTheBruteForceChooses()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);

    const StatInputs inputs = parseStatInputs(fieldTexts(fields));
    const BestAllocation best = bestAllocation(target, inputs);
    const BruteForceBest expected = bruteForceBest(target, inputs);
    QCOMPARE(levelsText(best.levelsBought), levelsText(expected.levelsBought));
    QCOMPARE(best.cost, expected.cost);
    QCOMPARE(valueBits(best.result.finalFactor), valueBits(expected.finalFactor));
    QCOMPARE(seriesBits(best.increaseByBudget), seriesBits(expected.increaseByBudget));
}

void BestAllocationTest::choosesAsThePlayerSeesIt_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("series");

    // The greedy search buys damage twice and boss damage once for 9 %; the same points buy more.
    QTest::newRow("boss, 5 points: one of crit rate and damage, two of boss damage")
        << TargetKind::Boss << "StatPoint=5" << reportText("1 0 0 1 2", "0", "9.38")
        << "0 3 6 6.37 9 9.38";
    QTest::newRow("normal, 5 points: crit rate and crit damage take what damage leaves")
        << TargetKind::Normal << "StatPoint=5" << reportText("1 1 0 2 0", "0", "6.38")
        << "0 3 3.36 6 6.37 6.38";
    // Equal value and cost: fewer levels in damage, the stat that comes first, wins.
    QTest::newRow("boss, 1 point: boss damage and damage tie, boss damage wins")
        << TargetKind::Boss << "StatPoint=1" << reportText("0 0 0 0 1", "0", "3") << "0 3";
    QTest::newRow("boss, the search stops with 4 points left; these fit")
        << TargetKind::Boss << "Dmg=10 Boss=10 HDmg=9 StatPoint=20"
        << reportText("2 1 0 9 4", "1", "10.79")
        << "0 2.5 2.86 5 5.37 5.38 5.73 7.5 7.88 7.89 8.25 8.27 8.27 8.3 8.63 10 10.38 10.4 "
           "10.77 10.79 10.79";
    QTest::newRow("boss, no points: nothing")
        << TargetKind::Boss << "Dmg=50" << reportText("0 0 0 0 0", "0", "0") << "0";
    QTest::newRow("normal, negative points: nothing, all of them left")
        << TargetKind::Normal << "StatPoint=-1000000" << reportText("0 0 0 0 0", "-1000000", "0")
        << "0";
    QTest::newRow("boss, levels outside 0 to 10 buy none")
        << TargetKind::Boss << "HCri=-1 HCDmg=11 HDef=10 HDmg=10 HBoss=12 StatPoint=100"
        << reportText("-1 11 10 10 12", "100", "0") << "0";
    QTest::newRow("boss, not a number anywhere: nothing stands")
        << TargetKind::Boss << "CDmg=nan StatPoint=3" << reportText("0 0 0 0 0", "3", "nan")
        << "nan nan nan nan";
}

void BestAllocationTest::choosesAsThePlayerSeesIt()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);
    QFETCH(QString, report);
    QFETCH(QString, series);

    const BestAllocation best = bestAllocation(target, parseStatInputs(fieldTexts(fields)));
    QCOMPARE(qString(searchResultText(best.result)), report);
    QCOMPARE(increasesText(best.increaseByBudget), series);
}

void BestAllocationTest::comparesTheSearchWithTheBest_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("searchIsBest");
    QTest::addColumn<QString>("shortfall");

    QTest::newRow("boss, 5 points: 0.38 points short")
        << TargetKind::Boss << "StatPoint=5" << false << "0.38";
    QTest::newRow("boss, the search stops early: 0.41 points short")
        << TargetKind::Boss << "Dmg=10 Boss=10 HDmg=9 StatPoint=20" << false << "0.41";
    QTest::newRow("normal, 10 points: 0.38 points short")
        << TargetKind::Normal << "StatPoint=10" << false << "0.38";
    QTest::newRow("boss, 1 point: the search's damage ties with the best")
        << TargetKind::Boss << "StatPoint=1" << true << "0";
    QTest::newRow("boss, no points: buying nothing is best")
        << TargetKind::Boss << "" << true << "0";
    QTest::newRow("boss, 20000 points: the search's eleventh levels go past the best")
        << TargetKind::Boss << "StatPoint=20000" << true << "-4.25";
    QTest::newRow("boss, not a number anywhere: nothing beats the search")
        << TargetKind::Boss << "TDef=nan StatPoint=3" << true << "nan";
}

void BestAllocationTest::comparesTheSearchWithTheBest()
{
    QFETCH(TargetKind, target);
    QFETCH(QString, fields);
    QFETCH(bool, searchIsBest);
    QFETCH(QString, shortfall);

    const SearchReport report =
        searchReport(target, fieldTexts(fields), ReportScope::WithBestAllocation);
    QVERIFY(report.comparison);
    QCOMPARE(report.comparison->searchIsBest, searchIsBest);
    QCOMPARE(qString(doubleToText(static_cast<double>(report.comparison->shortfall))), shortfall);
}

// Each purchase is valued by the final-factor rule on the totals after it; the last step, not
// bought, has the search's own increase.
void BestAllocationTest::valuesEachPurchaseOfTheSearch()
{
    const SearchReport report =
        searchReport(TargetKind::Boss, fieldTexts("StatPoint=5"), ReportScope::WithBestAllocation);
    QVERIFY(report.comparison);
    QCOMPARE(increasesText(report.comparison->increaseAfterStep), QStringLiteral("3 6 9 9"));
    QCOMPARE(report.debugMessages.size(), report.steps.size());
}

void BestAllocationTest::desktopReportLeavesTheComparisonOut()
{
    const SearchReport report =
        searchReport(TargetKind::Boss, fieldTexts("StatPoint=5"), ReportScope::SearchOnly);
    QVERIFY(!report.comparison);
    QCOMPARE(qString(report.text), reportText("0 0 0 2 1", "1", "9"));
}

// The fixed pseudo-random table, edge texts among the typed ones, both targets.
void BestAllocationTest::agreesWithTheBruteForceOnTheCaseTable()
{
    for (std::uint64_t index = 0; index < 40; ++index) {
        const StatInputs inputs = parseStatInputs(searchCase(index));
        for (const TargetKind target : {TargetKind::Boss, TargetKind::Normal}) {
            const BestAllocation best = bestAllocation(target, inputs);
            const BruteForceBest expected = bruteForceBest(target, inputs);
            const QString where = QStringLiteral("case %1, %2")
                                      .arg(index)
                                      .arg(target == TargetKind::Boss ? "boss" : "normal");
            QVERIFY2(best.levelsBought == expected.levelsBought && best.cost == expected.cost,
                     qPrintable(where));
            QVERIFY2(valueBits(best.result.finalFactor) == valueBits(expected.finalFactor),
                     qPrintable(where));
            QVERIFY2(seriesBits(best.increaseByBudget) == seriesBits(expected.increaseByBudget),
                     qPrintable(where));
        }
    }
}

QTEST_APPLESS_MAIN(BestAllocationTest)
#include "BestAllocationTest.moc"
