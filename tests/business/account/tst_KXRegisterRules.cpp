/*
 * Runs data-driven and plain Qt Test cases against the short name, photo key and cache path rules,
 * the car series choice and the agreement page. The application directory is pointed at a
 * temporary folder before the first case, and the cache path check relies on that. Car series rows
 * replay earlier steps into a fresh choice, apply one more step, then compare both the outcome and
 * the flattened list.
 */
#include "business/account/KXAgreementPage.h"
#include "business/account/KXCarSeriesChoice.h"
#include "business/account/KXRegisterRules.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// Must stand at global scope and ahead of the code that passes the type through QVariant, as
// addColumn and QFETCH do.
Q_DECLARE_METATYPE(KXCarSeriesChoice::Outcome)

namespace {

using Outcome = KXCarSeriesChoice::Outcome;

// One step of a choice sequence: maker id, maker name, series id, series name.
struct Step
{
    QString makeId, makeName, seriesId, seriesName;
};

// Flattens each entry to one string, such as "7:奥迪/71:A4:b7", so that a single QCOMPARE covers
// fields and order. The multi-argument arg() substitutes in one pass, so a percent sign inside a
// name is not taken for a placeholder.
QStringList describe(const QList<OrganVehicleInfo> &entries)
{
    QStringList rows;
    for (const OrganVehicleInfo &entry : entries)
        rows << QStringLiteral("%1:%2/%3:%4:%5")
                        .arg(entry.makeID, entry.makeName, entry.seriesID, entry.seriesName, entry.brandID);
    return rows;
}

} // namespace

// Placed after the unnamed namespace because the macro needs global scope; it also lets
// QList<Step> serve as a column type.
Q_DECLARE_METATYPE(Step)

class tst_KXRegisterRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shortName_data();
    void shortName();
    void carSeries_data();
    void carSeries();
    void carSeriesReplaceAndRemove();
    void photoKeysNeverRepeat();
    void agreementPageIsGbkAndPrivate();

private:
    // A member, so the folder outlives every test slot and is deleted together with the test
    // object.
    QTemporaryDir m_dir;
};

void tst_KXRegisterRules::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions.
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
}

void tst_KXRegisterRules::shortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");

    QTest::newRow("汽修 at 0") << "汽修配件有限公司" << "汽修";
    // 汽修 starts at index 4, and the result takes the two characters before it plus the keyword:
    // 洪山汽修.
    QTest::newRow("汽修 at 4") << "武汉洪山汽修中心" << "洪山汽修";
    // Only one character precedes the keyword at index 1, so the result starts at the beginning of
    // the name.
    QTest::newRow("修理厂 at 1") << "张修理厂有限公司" << "张修理厂";
    QTest::newRow("last 汽修 counts") << "汽修宏达汽修服务部" << "宏达汽修";
    QTest::newRow("both: 汽修 decides") << "长江修理厂大桥汽修店" << "大桥汽修";
    QTest::newRow("neither: last six") << "宁波顺达汽车配件公司" << "汽车配件公司";
    QTest::newRow("six exactly") << "abcdef" << "abcdef";
}

void tst_KXRegisterRules::shortName()
{
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QCOMPARE(KXRegisterRules::shortName(name), shortName);
}

void tst_KXRegisterRules::carSeries_data()
{
    QTest::addColumn<QList<Step>>("before");
    QTest::addColumn<Step>("step");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("entries");

    const Step audiA4{"7", "奥迪", "71", "A4"};
    const Step audiA6{"7", "奥迪", "72", "A6"};
    const Step audiAll{"7", "奥迪", "0", "全车系"};
    const Step bmwX5{"9", "宝马", "91", "X5"};

    QTest::newRow("first series") << QList<Step>{} << audiA4 << Outcome::Added
                                  << QStringList{"7:奥迪/71:A4:b7"};
    // Series id 71 is repeated with the name in lower case; the stored entry keeps its first
    // spelling, A4.
    QTest::newRow("same series again") << QList<Step>{audiA4} << Step{"7", "奥迪", "71", "a4"} << Outcome::Duplicate
                                       << QStringList{"7:奥迪/71:A4:b7"};
    // Series id 0 means the whole maker. Asking for it over single series changes nothing yet: all
    // three entries stay until replaceWithAll is called.
    QTest::newRow("all over singles asks") << QList<Step>{audiA4, audiA6, bmwX5} << audiAll
                                           << Outcome::ConfirmReplace
                                           << QStringList{"7:奥迪/71:A4:b7", "7:奥迪/72:A6:b7", "9:宝马/91:X5:b9"};
    QTest::newRow("all twice") << QList<Step>{audiAll} << audiAll << Outcome::AllAlreadyChosen
                               << QStringList{"7:奥迪/0:全车系:b7"};
    QTest::newRow("single under all") << QList<Step>{audiAll} << audiA6 << Outcome::CoveredByAll
                                      << QStringList{"7:奥迪/0:全车系:b7"};
    QTest::newRow("other maker unaffected") << QList<Step>{audiAll} << bmwX5 << Outcome::Added
                                            << QStringList{"7:奥迪/0:全车系:b7", "9:宝马/91:X5:b9"};
}

void tst_KXRegisterRules::carSeries()
{
    QFETCH(QList<Step>, before);
    QFETCH(Step, step);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, entries);

    KXCarSeriesChoice choice;
    // Each preparatory step must itself be accepted; otherwise QCOMPARE leaves the function before
    // the step under test.
    for (const Step &each : before)
        QCOMPARE(choice.add("b" + each.makeId, each.makeId, each.makeName, each.seriesId, each.seriesName),
                 Outcome::Added);
    QCOMPARE(choice.add("b" + step.makeId, step.makeId, step.makeName, step.seriesId, step.seriesName), outcome);
    // Also proves that a refused step leaves the list as it was.
    QCOMPARE(describe(choice.entries()), entries);
}

void tst_KXRegisterRules::carSeriesReplaceAndRemove()
{
    KXCarSeriesChoice choice;
    choice.add("b7", "7", "奥迪", "71", "A4");
    choice.add("b9", "9", "宝马", "91", "X5");
    choice.add("b7", "7", "奥迪", "72", "A6");
    // Drops 71 and 72 of maker 7 and appends one entry with series 0, which therefore lands behind
    // maker 9.
    choice.replaceWithAll("b7", "7", "奥迪");
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
    QCOMPARE(describe(choice.entries()), (QStringList{"9:宝马/91:X5:b9", "7:奥迪/0:全车系:b7"}));
    choice.remove("7", "0");
    QCOMPARE(describe(choice.entries()), QStringList{"9:宝马/91:X5:b9"});
    // Maker 9 is present but series 92 is not, so both ids have to match for an entry to go.
    choice.remove("9", "92"); // not there
    QCOMPARE(choice.entries().size(), 1);
}

void tst_KXRegisterRules::photoKeysNeverRepeat()
{
    QSet<QString> keys;
    // The extension keeps its upper case, while the folder and base name of the photo do not
    // appear in the key.
    const QRegularExpression form(QStringLiteral("^organ/42_\\d{10}_[0-9a-f]{12}\\.JPG$"));
    for (int i = 0; i < 50; ++i) {
        const QString key = KXRegisterRules::organPhotoKey(QStringLiteral("42"), QStringLiteral("/tmp/门店.JPG"));
        QVERIFY2(form.match(key).hasMatch(), qPrintable(key));
        keys.insert(key);
    }
    // The set collapses equal keys, so 50 entries after 50 rounds means no two were alike.
    QCOMPARE(keys.size(), 50);
    // The "organ/" prefix is replaced by the cache folder under the application directory; an
    // empty key gives an empty path.
    const QString cache = KXRegisterRules::organPhotoCachePath(QStringLiteral("organ/42_1_ab.png"));
    QCOMPARE(cache, m_dir.path() + QStringLiteral("/rec/files/Organize/42_1_ab.png"));
    QVERIFY(cache.startsWith(m_dir.path()));
    QCOMPARE(KXRegisterRules::organPhotoCachePath(QString()), QString());
}

void tst_KXRegisterRules::agreementPageIsGbkAndPrivate()
{
    const QString body = QStringLiteral("<p>用户协议第一条：遵守法律。</p>");
    const QString path = KXAgreementPage::write(body);
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("用户协议.html"));
    // A folder of the system user, not the shared application directory.
    QCOMPARE(QFileInfo(path).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    QVERIFY(!path.startsWith(m_dir.path()));
    // The mask keeps group and other bits only, so owner rights are not compared.
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                              | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("charset=gb2312"));
    QVERIFY(!bytes.contains(body.toUtf8())); // not UTF-8
    // GBK is a superset of GB2312, so it decodes text labelled with the narrower charset.
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(bytes);
    QVERIFY(text.startsWith(QLatin1String("<html xmlns=\"http://www.w3.org/TR/REC-html40\"><head>")));
    QVERIFY(text.endsWith(body + QLatin1String("</div></body></html>")));
    // A second page replaces the first.
    QCOMPARE(KXAgreementPage::write(QStringLiteral("新")), path);
    QVERIFY(QTextCodec::codecForName("GBK")->toUnicode(KXAgreementPage::render(QStringLiteral("新")))
                    .contains(QStringLiteral(">新</div>")));
}

// Starts a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_KXRegisterRules)
#include "tst_KXRegisterRules.moc"
