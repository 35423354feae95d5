// The table of cases that the browser build's page test types into the form
// (tests/search/cases.json) holds each case's report as the desktop build shows it. Here every
// build checks the table against its own computation, character for character: the desktop build
// that the table is right, the browser build that its core gives the same reports.
#include "../support/FieldTexts.h"
#include "../support/Utf16Text.h"
#include "search/SearchReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace statcalc;

class ReportCasesTest : public QObject
{
    Q_OBJECT

private slots:
    void reportIsTheTables_data();
    void reportIsTheTables();
};

void ReportCasesTest::reportIsTheTables_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("report");

    QFile file(QStringLiteral(":/cases.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue& value : cases) {
        const QJsonObject entry = value.toObject();
        // The fields as fieldTexts takes them, "StatPoint=5 HDmg=9"; a misspelt name would
        // silently leave its field empty.
        QStringList assignments;
        const QJsonObject fields = entry.value(QStringLiteral("fields")).toObject();
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            const QByteArray name = field.key().toLatin1();
            QVERIFY2(std::any_of(testing::kFieldSuffixes.begin(), testing::kFieldSuffixes.end(),
                                 [&](const char* suffix) { return name == suffix; }),
                     name.constData());
            const QString text = field.value().toString();
            QVERIFY2(!text.contains(QLatin1Char(' ')), qPrintable(text));
            assignments << field.key() + QLatin1Char('=') + text;
        }
        QTest::newRow(qPrintable(entry.value(QStringLiteral("name")).toString()))
            << entry.value(QStringLiteral("button")).toString()
            << assignments.join(QLatin1Char(' '))
            << entry.value(QStringLiteral("report")).toString();
    }
}

void ReportCasesTest::reportIsTheTables()
{
    QFETCH(QString, button);
    QFETCH(QString, fields);
    QFETCH(QString, report);

    const bool boss = button == QLatin1String("pushButton");
    QVERIFY2(boss || button == QLatin1String("pushButton_normal"), qPrintable(button));
    const SearchReport result = searchReport(boss ? TargetKind::Boss : TargetKind::Normal,
                                             testing::fieldTexts(fields), ReportScope::SearchOnly);
    QCOMPARE(testing::qString(result.text), report);
}

QTEST_APPLESS_MAIN(ReportCasesTest)
#include "ReportCasesTest.moc"
