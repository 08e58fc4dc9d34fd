/*
 * Checks which addresses a KXOriginPolicy trusts. Each table row pairs an address with the
 * expected verdict, and the test builds a fresh policy with two origins and one folder before
 * asking about that address. The rows sit close to the boundary of each rule, so loosening a
 * comparison of scheme, host, port or path turns one of them red.
 */
#include "support/browser/KXOriginPolicy.h"

#include <QtTest>

class tst_KXOriginPolicy : public QObject
{
    Q_OBJECT
private slots:
    void trusted_data();
    void trusted();
};

void tst_KXOriginPolicy::trusted_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("trusted");

    QTest::newRow("local server") << QStringLiteral("http://127.0.0.1:9999/static/index.html") << true;
    QTest::newRow("local server, query") << QStringLiteral("http://127.0.0.1:9999/?a=b#c") << true;
    QTest::newRow("other port") << QStringLiteral("http://127.0.0.1:9998/") << false;
    QTest::newRow("localhost is another origin") << QStringLiteral("http://localhost:9999/") << false;
    QTest::newRow("service host, default port") << QStringLiteral("https://shop.example.com/a") << true;
    // 443 is the default port of https, so writing it out must give the same origin as leaving it
    // off in the row above.
    QTest::newRow("service host, port written") << QStringLiteral("https://shop.example.com:443/a") << true;
    QTest::newRow("service host over http") << QStringLiteral("http://shop.example.com/a") << false;
    QTest::newRow("host as prefix") << QStringLiteral("https://shop.example.com.evil.org/") << false;
    // Everything before the @ is user info; the host here is evil.org.
    QTest::newRow("user info trick") << QStringLiteral("https://shop.example.com@evil.org/") << false;
    QTest::newRow("own file") << QStringLiteral("file:///opt/kx/player.html") << true;
    QTest::newRow("own file, sub-folder") << QStringLiteral("file:///opt/kx/static/a.html") << true;
    // "/opt/kxother" begins with the text "/opt/kx", so the folder has to match as a whole path
    // segment.
    QTest::newRow("file beside the folder") << QStringLiteral("file:///opt/kxother/a.html") << false;
    // With ".." resolved this is /opt/etc/passwd, outside the folder, although the raw text starts
    // with it.
    QTest::newRow("file escaping the folder") << QStringLiteral("file:///opt/kx/../etc/passwd") << false;
    QTest::newRow("file on a host") << QStringLiteral("file://server/opt/kx/a.html") << false;
    QTest::newRow("data") << QStringLiteral("data:text/html,x") << false;
    QTest::newRow("about blank") << QStringLiteral("about:blank") << false;
}

void tst_KXOriginPolicy::trusted()
{
    QFETCH(QString, url);
    QFETCH(bool, trusted);
    KXOriginPolicy policy;
    policy.addOrigin(QStringLiteral("http://127.0.0.1:9999"));
    // Only scheme, host and port count: the rows ask for "/a", not "/path/ignored", and are still
    // trusted.
    policy.addOrigin(QStringLiteral("https://shop.example.com/path/ignored"));
    policy.addFolder(QStringLiteral("/opt/kx"));
    QCOMPARE(policy.isTrusted(QUrl(url)), trusted);
}

QTEST_GUILESS_MAIN(tst_KXOriginPolicy)
#include "tst_KXOriginPolicy.moc"
