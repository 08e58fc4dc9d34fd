#include "proxy/tools/Cache.h"

#include <QtTest>

namespace {

constexpr qint64 kMs = 1000000;
constexpr qint64 kHour = 3600000 * kMs;
constexpr qint64 kNoSweep = 3600000 * kMs;

} // namespace

class tst_Cache : public QObject
{
    Q_OBJECT
private slots:
    void expiryRule_data();
    void expiryRule();
    void expiredEntryIsAbsentButCountedUntilSweep();
    void sweepRemovesExpiredEntries();
    void setReplacesValueAndExpiry();
    void addAndReplace();
    void deleteAndFlush();
    void byteBudget();
    void stopGcTwice();
};

void tst_Cache::expiryRule_data()
{
    QTest::addColumn<qint64>("defaultExpiration");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("expectedLifetime"); // 0: never expires

    QTest::newRow("zero takes the default") << 8 * kHour << qint64(0) << 8 * kHour;
    QTest::newRow("positive") << 8 * kHour << 5000 * kMs << 5000 * kMs;
    QTest::newRow("negative never expires") << 8 * kHour << -1000 * kMs << qint64(0);
    QTest::newRow("zero with a default of zero") << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("zero with a negative default") << -kHour << qint64(0) << qint64(0);
}

void tst_Cache::expiryRule()
{
    QFETCH(qint64, defaultExpiration);
    QFETCH(qint64, duration);
    QFETCH(qint64, expectedLifetime);

    Cache cache(defaultExpiration, kNoSweep);
    const std::int64_t before = cacheNowNanos();
    QVERIFY(cache.Set("k", "v", duration));
    const std::int64_t after = cacheNowNanos();
    const std::optional<Item> item = cache.itemOf("k");
    QVERIFY(item.has_value());
    if (expectedLifetime == 0) {
        QCOMPARE(qint64(item->Expiration), qint64(0));
    } else {
        QVERIFY(item->Expiration >= before + expectedLifetime);
        QVERIFY(item->Expiration <= after + expectedLifetime);
    }
    QCOMPARE(cache.Get("k").value_or(""), std::string("v"));
}

void tst_Cache::expiredEntryIsAbsentButCountedUntilSweep()
{
    Cache cache(8 * kHour, kNoSweep);
    QVERIFY(cache.Set("k", "v", 1 * kMs));
    QTRY_VERIFY(!cache.Get("k").has_value());
    QCOMPARE(cache.Count(), std::size_t(1));
    cache.DeleteExpired();
    QCOMPARE(cache.Count(), std::size_t(0));
}

void tst_Cache::sweepRemovesExpiredEntries()
{
    Cache cache(8 * kHour, 20 * kMs);
    QVERIFY(cache.Set("short", "v", 1 * kMs));
    QVERIFY(cache.Set("long", "v", 0));
    QVERIFY(cache.Set("forever", "v", -1));
    QTRY_COMPARE(cache.Count(), std::size_t(2));
    QVERIFY(cache.Get("long").has_value());
    QVERIFY(cache.Get("forever").has_value());
}

void tst_Cache::setReplacesValueAndExpiry()
{
    Cache cache(8 * kHour, kNoSweep);
    QVERIFY(cache.Set("k", "old", 1 * kMs));
    QVERIFY(cache.Set("k", "new", -1));
    QTest::qWait(5); // let the first expiry pass; the second must hold
    QCOMPARE(cache.Get("k").value_or(""), std::string("new"));
    QCOMPARE(cache.Count(), std::size_t(1));
}

void tst_Cache::addAndReplace()
{
    Cache cache(8 * kHour, kNoSweep);
    QVERIFY_EXCEPTION_THROWN(cache.Replace("k", "v", 0), std::runtime_error);
    try {
        cache.Replace("k", "v", 0);
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Item k does't exists"));
    }
    cache.Add("k", "v", 1 * kMs);
    QTRY_VERIFY(!cache.Get("k").has_value());
    QVERIFY_EXCEPTION_THROWN(cache.Replace("k", "w", 0), std::runtime_error); // expired counts as absent
    cache.Add("k", "w", 0); // over the expired entry
    QCOMPARE(cache.Get("k").value_or(""), std::string("w"));
    cache.Replace("k", "x", 0);
    QCOMPARE(cache.Get("k").value_or(""), std::string("x"));
}

void tst_Cache::deleteAndFlush()
{
    Cache cache(8 * kHour, kNoSweep);
    cache.Set("a", "1", 0);
    cache.Set("b", "2", 0);
    cache.Delete("a");
    cache.Delete("missing");
    QVERIFY(!cache.Get("a").has_value());
    QCOMPARE(cache.Count(), std::size_t(1));
    cache.Flush();
    QCOMPARE(cache.Count(), std::size_t(0));
    QCOMPARE(cache.bytesUsed(), std::size_t(0));
}

void tst_Cache::byteBudget()
{
    Cache cache(8 * kHour, kNoSweep, 10);
    QVERIFY(cache.Set("k", "123456789", 0));   // 10 bytes: fits exactly
    QVERIFY(!cache.Set("j", "1", 0));          // over the budget
    QVERIFY(cache.Set("k", "12", 0));          // replacing frees the old size
    QVERIFY(cache.Set("j", "1234", 1 * kMs));
    QTRY_VERIFY(!cache.Get("j").has_value());
    QVERIFY(cache.Set("i", "123456", 0));      // makes room by dropping the expired entry
    QCOMPARE(cache.bytesUsed(), std::size_t(3 + 7));
}

void tst_Cache::stopGcTwice()
{
    Cache cache(8 * kHour, 10 * kMs);
    cache.StopGc();
    cache.StopGc(); // must not block
    QVERIFY(cache.Set("k", "v", 0));
}

QTEST_GUILESS_MAIN(tst_Cache)
#include "tst_Cache.moc"
