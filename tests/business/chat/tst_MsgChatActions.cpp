#include "business/chat/MsgChatActions.h"

#include "business/chat/CMsgChatView.h"
#include "business/chat/SessionPageWindows.h"
#include "business/conversation/IChatShell.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/QIconMenuButton.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/chat/KXChatViewTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <optional>

class tst_MsgChatActions : public QObject, private KXChatViewTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failedQuoteReadIsToldAndHoldsTheButton_data();
    void failedQuoteReadIsToldAndHoldsTheButton();
};

void tst_MsgChatActions::initTestCase()
{
    setUp();
}

void tst_MsgChatActions::init()
{
    resetCase();
}

void tst_MsgChatActions::cleanup()
{
    finishCase();
}

void tst_MsgChatActions::failedQuoteReadIsToldAndHoldsTheButton_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString silent = QStringLiteral("报价加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("no answer") << KXJsonApiFake::Hang << reply(QStringLiteral("200")) << silent;
    QTest::newRow("connection reset") << KXJsonApiFake::Refuse << QString() << silent;
    QTest::newRow("refused") << KXJsonApiFake::Json << reply(QStringLiteral("500")) << QStringLiteral("报价加载失败：失败");
    QTest::newRow("a 200 that does not read")
            << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
            << QStringLiteral("报价加载失败：") + WriteVerdict::unreadText();
}

// 报价 reads the room's open inquiries first. With the service not
// answering (or answering what does not read) it used to do nothing at all;
// now the button is off while the read is out and a failed read is told
// over the page, once; once the service answers, 报价 goes on.
void tst_MsgChatActions::failedQuoteReadIsToldAndHoldsTheButton()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    const QString path = QStringLiteral("/oc2/iqm001");
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    const QString id = QStringLiteral("tev_1_quote%1").arg(qHash(QByteArray(QTest::currentDataTag()))) + kDomain;
    addRoom({id, {QStringLiteral("100")}, {QStringLiteral("201"), QStringLiteral("203")}});
    CMsgChatView page(nullptr, id);
    page.show();
    QTRY_VERIFY(page.titleMenuNames().contains(QStringLiteral("报价")));
    auto *quote = page.findChild<QIconMenuButton *>(QStringLiteral("pushButtonQuote"));
    QVERIFY(quote);

    SessionPageWindows windows;
    windows.chooseQuoteUser = [](const QString &, QWidget *) { return QStringLiteral("201"); };
    SessionPageWindows::install(windows);
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    quote->click();
    QVERIFY(!quote->isEnabled()); // held while the read is out
    QTRY_COMPARE(m_boxes.texts, QStringList{text});
    QVERIFY(quote->isEnabled());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, path).value(0).value(QStringLiteral("roomID")).toString(), id);
    QVERIFY(m_shell.events().isEmpty());

    // The service answers: no open inquiry, so a new quote for the member chosen opens.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("list"), QJsonArray()}})));
    quote->click();
    QTRY_COMPARE(m_shell.events().size(), 1);
    QCOMPARE(m_shell.events().at(0).first, unsigned(IChatShell::OpenBusinessPage));
    QCOMPARE(m_boxes.texts, QStringList{text});
    QVERIFY(quote->isEnabled());
}

QTEST_MAIN(tst_MsgChatActions)
#include "tst_MsgChatActions.moc"
