/*
 * Reads text through CKXTextUtils one token at a time and checks the token split, keyword hits and
 * links. The calls are ordered: nextToken() advances, and isInKey(), isInLink() and isReturnChar()
 * are then asked about the token just read. Links are collected on the first nextToken(), so
 * getLinks() is empty before it.
 */
#include "ui/CKXTextUtils.h"

#include <QtTest>

class tst_CKXTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void keywords_data();
    void keywords();
    void links();
    void linkFlags();
};

void tst_CKXTextUtils::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");

    // Latin letters and digits run together, while a space, an ideograph or a punctuation mark is
    // a token of its own.
    QTest::newRow("latin run, space, ideographs, punctuation")
        << QString::fromUtf8("ab12 中国!") << QStringList{"ab12", " ", QString::fromUtf8("中"),
                                                          QString::fromUtf8("国"), "!"};
    QTest::newRow("letter beyond Latin-1 stands alone")
        << QString::fromUtf8("aĀb") << QStringList{"a", QString::fromUtf8("Ā"), "b"};
    QTest::newRow("line feed is a token") << "a\nb" << QStringList{"a", "\n", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void tst_CKXTextUtils::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);

    CKXTextUtils utils(text, QString(), false);
    QStringList read;
    while (utils.hasMore())
        read.append(utils.nextToken());
    QCOMPARE(read, tokens);
    // Reading past the end yields an empty token.
    QVERIFY(utils.nextToken().isEmpty());
}

void tst_CKXTextUtils::keywords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<bool>>("inKey"); // per character token

    QTest::newRow("back to back") << ".ab.ab." << "ab" << QList<bool>{false, true, false, true, false};
    // The keyword matches at 0, 2 and 4, covering six characters; the last dash has no comma after
    // it and stays outside.
    QTest::newRow("no overlap") << "-,-,-,-" << "-," << QList<bool>{true, true, true, true, true, true, false};
    QTest::newRow("case-sensitive") << ".ab." << "AB" << QList<bool>{false, false, false};
    QTest::newRow("no keyword") << ".a." << "" << QList<bool>{false, false, false};
}

void tst_CKXTextUtils::keywords()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(QList<bool>, inKey);

    CKXTextUtils utils(text, keyword, false);
    QList<bool> read;
    while (utils.hasMore()) {
        const QString token = utils.nextToken();
        read.append(utils.isInKey(token));
    }
    QCOMPARE(read, inKey);
}

void tst_CKXTextUtils::links()
{
    CKXTextUtils utils("see HTTP://a.com/x?y=1 and www.b.org.", QString(), true);
    QVERIFY(utils.getLinks().isEmpty()); // filled by the first token
    utils.nextToken();
    const QList<CKXLink> &found = utils.getLinks();
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).m_start, 4);
    QCOMPARE(found.at(0).m_strText, QString("HTTP://a.com/x?y=1"));
    // The first link starts at 4 and is 18 characters long; five more for " and " give 27.
    QCOMPARE(found.at(1).m_start, 27);
    // The full stop that ends the sentence is kept as part of the link.
    QCOMPARE(found.at(1).m_strText, QString("www.b.org."));
    QCOMPARE(found.at(1).m_value1, -1);

    CKXTextUtils off("www.b.org", QString(), false);
    off.nextToken();
    QVERIFY(off.getLinks().isEmpty());
}

void tst_CKXTextUtils::linkFlags()
{
    CKXTextUtils utils("x www.ab.cn\ny", QString(), true);
    QStringList inLink;
    QStringList returns;
    while (utils.hasMore()) {
        const QString token = utils.nextToken();
        if (utils.isInLink(token))
            inLink.append(token);
        if (utils.isReturnChar(token))
            returns.append(token);
    }
    // The link is split into five tokens, each reported as inside it; the spaces, x, y and the
    // line feed are not.
    QCOMPARE(inLink, (QStringList{"www", ".", "ab", ".", "cn"}));
    QCOMPARE(returns, QStringList{"\n"});

    CKXTextUtils copy = utils;
    // A copy carries the links already found, without reading a token first.
    QCOMPARE(copy.getLinks().size(), 1);
}

QTEST_GUILESS_MAIN(tst_CKXTextUtils)
#include "tst_CKXTextUtils.moc"
