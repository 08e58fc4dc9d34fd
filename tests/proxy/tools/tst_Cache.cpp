/*
 * Checks the proxy's in-memory cache against its rules for expiry, adding and replacing, deletion,
 * the byte budget and the sweep of expired entries. Each test builds its own Cache, so no entry
 * passes from one test to the next. Durations are in nanoseconds, and the sweep interval decides
 * what a test can see: an hour keeps expired entries in place for inspection, while a few
 * milliseconds let the sweep act by itself. Where a test needs an exact fit, it takes the budget
 * from Cache::entryCost() instead of a fixed number of bytes.
 */
#include "proxy/tools/Cache.h"

#include <QtTest>

#include <limits>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr qint64 kMs = 1000000;
constexpr qint64 kHour = 3600000 * kMs;
// Far longer than a test runs, so expired entries go only when a test asks for it or a write needs
// their room.
constexpr qint64 kNoSweep = 3600000 * kMs;
// Added to a positive clock reading this overflows qint64; the expiry rule must then store an
// entry that never expires.
constexpr qint64 kLongest = std::numeric_limits<qint64>::max();

std::size_t residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident set in pages: 2560 pages of 4096 bytes make
    // 10485760 bytes.
    return fields.value(1).toULongLong() * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPlainAllocator = false;
#else
constexpr bool kPlainAllocator = true;
#endif

} // namespace

class tst_Cache : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the table of a test by its name plus _data, so the two slots of a pair must be
    // renamed together.
    void expiryRule_data();
    void expiryRule();
    void expiredEntryIsAbsentButCountedUntilSweep();
    void sweepRemovesExpiredEntries();
    void setReplacesValueAndExpiry();
    void addAndReplace();
    void deleteAndFlush();
    void byteBudget();
    void refusedWritesFindExpiredWithoutScan();
    void fullCacheMemory_data();
    void fullCacheMemory();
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
    QTest::newRow("beyond the clock never expires") << 8 * kHour << kLongest << qint64(0);
    QTest::newRow("default beyond the clock never expires") << kLongest << qint64(0) << qint64(0);
    // 876600 hours are about 3.16e18 ns, below the qint64 limit of about 9.22e18, so this lifetime
    // must be kept and not taken for an overflow.
    QTest::newRow("a century") << 8 * kHour << 100 * 8766 * kHour << 100 * 8766 * kHour;
}

void tst_Cache::expiryRule()
{
    QFETCH(qint64, defaultExpiration);
    QFETCH(qint64, duration);
    QFETCH(qint64, expectedLifetime);

    Cache cache(defaultExpiration, kNoSweep);
    // The moment at which Set() reads the clock is not known, so the clock is read before and
    // after it; the expiry must lie between these two readings, each plus the lifetime.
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
    // Get() hides the expired entry without removing it, and no sweep is due for an hour, so only
    // DeleteExpired() brings the count to 0.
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
    // Count() includes expired entries, so the fall from 3 to 2 shows that the sweep ran without a
    // call to DeleteExpired().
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
    // The macro above checks only the type of the exception; this second call compares the message
    // letter for letter.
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
    // Deleting an absent key must leave the other entry alone, so the count below is 1.
    cache.Delete("missing");
    QVERIFY(!cache.Get("a").has_value());
    QCOMPARE(cache.Count(), std::size_t(1));
    cache.Flush();
    QCOMPARE(cache.Count(), std::size_t(0));
    QCOMPARE(cache.bytesUsed(), std::size_t(0));
}

void tst_Cache::byteBudget()
{
    const std::string big(1000, 'x');
    const std::string medium(800, 'm');
    // Entries stored with duration 0 take the default lifetime, so they expire.
    const std::size_t budget = Cache::entryCost("k", big, true);
    const std::size_t kSmall = Cache::entryCost("k", "12", true);
    const std::size_t jCost = Cache::entryCost("j", "1234", true);
    const std::size_t iCost = Cache::entryCost("i", medium, true);
    // The premise of the steps below.
    QVERIFY(kSmall + iCost <= budget);
    QVERIFY(kSmall + jCost + iCost > budget);

    Cache cache(8 * kHour, kNoSweep, budget);
    QVERIFY(cache.Set("k", big, 0));          // fits exactly
    // The budget equals the cost of the entry just stored, so not even a one-character value fits
    // beside it.
    QVERIFY(!cache.Set("j", "1", 0));         // over the budget
    QVERIFY(cache.Set("k", "12", 0));         // replacing frees the old size
    QVERIFY(cache.Set("j", "1234", 1 * kMs));
    QTRY_VERIFY(!cache.Get("j").has_value());
    QVERIFY(cache.Set("i", medium, 0));       // makes room by dropping the expired entry
    // Only j may go: k has not expired, and the byte sum and the count of 2 show that it stayed.
    QCOMPARE(cache.bytesUsed(), kSmall + iCost);
    QCOMPARE(cache.Count(), std::size_t(2));
    cache.Delete("i");
    QCOMPARE(cache.bytesUsed(), kSmall);
}

// A full cache refuses a write after looking at the entry that expires
// first, not at every entry.
void tst_Cache::refusedWritesFindExpiredWithoutScan()
{
    constexpr int kEntries = 2000;
    constexpr int kRefused = 500;
    const std::string value(100, 'v');
    Cache cache(8 * kHour, kNoSweep, kEntries * Cache::entryCost("key00000", value, true));
    // Adding 100000 gives each key six digits, 100000 to 101999, so that all entries cost the
    // same.
    for (int i = 0; i < kEntries; ++i)
        QVERIFY(cache.Set(QByteArray::number(i + 100000).toStdString(), value, 0));

    const std::size_t before = cache.expiryChecks();
    for (int i = 0; i < kRefused; ++i)
        QVERIFY(!cache.Set("extra" + std::to_string(i), value, 0));
    // At most one check for each refusal: 500 here, where a scan of all entries would need 500 *
    // 2000 = 1000000.
    QVERIFY(cache.expiryChecks() - before <= std::size_t(kRefused));
    // A refused write must not push out a live entry.
    QCOMPARE(cache.Get("100000").value_or(""), value);

    // Expired entries still make room, and only they are removed.
    QVERIFY(cache.Set("100001", value, 1 * kMs));
    // Storing an equally long value under a present key frees the old size first, so it succeeds
    // even in a full cache.
    QVERIFY(cache.Set("100002", value, 1 * kMs));
    QTRY_VERIFY(!cache.Get("100002").has_value());
    const std::size_t beforeRoom = cache.expiryChecks();
    QVERIFY(cache.Set("extra", value, 0));
    // Two expired entries to drop and at most one look at the live entry behind them.
    QVERIFY(cache.expiryChecks() - beforeRoom <= 3);
    // 2000 entries less the 2 expired ones, plus the new one, make 1999.
    QCOMPARE(cache.Count(), std::size_t(kEntries - 1));
}

void tst_Cache::fullCacheMemory_data()
{
    QTest::addColumn<int>("valueBytes");

    QTest::newRow("16-byte values") << 16;
    QTest::newRow("1 KiB values") << 1024;
}

// Filled until it refuses, the cache holds no more memory than its budget
// allows for; the rest is the allocator's slack.
void tst_Cache::fullCacheMemory()
{
    QFETCH(int, valueBytes);
    if (!kPlainAllocator)
        QSKIP("the sanitizer's allocator adds its own bookkeeping to every block");

    constexpr std::size_t kBudget = 16u * 1024u * 1024u;
    ::malloc_trim(0);
    // Memory freed by earlier tests was handed back just above, as it would otherwise be reused
    // and hide part of the growth.
    const std::size_t before = residentBytes();
    {
        Cache cache(8 * kHour, kNoSweep, kBudget);
        const std::string value(static_cast<std::size_t>(valueBytes), 'v');
        int stored = 0;
        while (cache.Set("key" + std::to_string(stored), value, 0))
            ++stored;
        // Shows that the loop ended because the budget was nearly used up, not because of an early
        // refusal that would make the memory check meaningless.
        QVERIFY(cache.bytesUsed() > kBudget - 2 * Cache::entryCost("key" + std::to_string(stored), value, false));
        const std::size_t grown = residentBytes() - before;
        // Half the budget is allowed on top for the allocator, so 16 MiB may grow to 24 MiB.
        QVERIFY2(grown <= kBudget * 3 / 2,
                 qPrintable(QStringLiteral("%1 entries hold %2 bytes").arg(stored).arg(grown)));
    }
    ::malloc_trim(0);
}

void tst_Cache::stopGcTwice()
{
    Cache cache(8 * kHour, 10 * kMs);
    cache.StopGc();
    cache.StopGc(); // must not block
    QVERIFY(cache.Set("k", "v", 0));
}

// The core application made here runs the event loop that the QTRY_ macros and qWait() turn while
// they wait.
QTEST_GUILESS_MAIN(tst_Cache)
#include "tst_Cache.moc"
