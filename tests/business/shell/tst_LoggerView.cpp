/*
 * Follows log lines into a window with API, chat and notify pages. ClassLogInfo, an appender on
 * the root logger, sorts each line and emits it with its type, and LoggerView masks it, adds it to
 * the matching page and drops the oldest text beyond its limits. One test runs this whole path
 * from a worker thread, while the others use the view directly. init() attaches a new appender and
 * cleanup() detaches it, so no test gets lines through another's.
 */
#include "business/shell/LoggerView.h"

#include "business/shell/ClassLogInfo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <memory>
#include <thread>

#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/patternlayout.h>

namespace {

// Given to the appender in init(); a stanza sent from this host belongs on the notify page, one
// from a user on the chat page.
const QString kPubsub = QStringLiteral("pubsub.kx.test");

// The name must be that of an existing page, because the widget found is used without a check.
QString pageText(const LoggerView &view, const char *name)
{
    return view.findChild<QPlainTextEdit *>(QLatin1String(name))->toPlainText();
}

} // namespace

class tst_LoggerView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void routesLinesFromAnotherThread_data();
    void routesLinesFromAnotherThread();
    void showsMaskedTextsOnly_data();
    void showsMaskedTextsOnly();
    void dropsOldestLines_data();
    void dropsOldestLines();
    void opensOnApiPageAndSwitchesPages();

private:
    std::shared_ptr<ClassLogInfo> m_appender;
};

void tst_LoggerView::init()
{
    // The layout writes just the message and a line break, with no time or logger name, so the
    // expected page text can be built from the message alone.
    m_appender = std::make_shared<ClassLogInfo>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%m%n")), kPubsub);
    log4cxx::Logger::getRootLogger()->addAppender(m_appender);
}

void tst_LoggerView::cleanup()
{
    // The root logger holds a reference of its own, so resetting m_appender alone would leave the
    // appender attached.
    log4cxx::Logger::getRootLogger()->removeAppender(m_appender);
    m_appender.reset();
}

void tst_LoggerView::routesLinesFromAnotherThread_data()
{
    QTest::addColumn<QString>("logger");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("page"); // object name of the page, or empty for none

    QTest::newRow("api line") << "api" << "api request( 0.3 s)  URL- http://127.0.0.1/a" << "apiTextEdit";
    QTest::newRow("chat stanza") << "gloox" << "\"<message from='bob@kx.test/pc'><body/></message>\""
                                 << "chatTextEdit";
    QTest::newRow("pubsub stanza") << "gloox" << "\"<message from='pubsub.kx.test'><event/></message>\""
                                   << "notifyTextEdit";
    // Comes from the same logger as the chat stanzas but is not a message, so it must appear on
    // none of the pages.
    QTest::newRow("presence") << "gloox" << "\"<presence from='bob@kx.test'/>\"" << "";
    QTest::newRow("other logger") << "sqlite" << "insert" << "";
}

void tst_LoggerView::routesLinesFromAnotherThread()
{
    QFETCH(QString, logger);
    QFETCH(QString, message);
    QFETCH(QString, page);

    LoggerView view;
    // The signal is emitted in the worker thread. The queued connection moves the call to the
    // thread of the view, where widgets may be touched.
    connect(m_appender.get(), &ClassLogInfo::dataChanged, &view, &LoggerView::initLoggerData,
            Qt::QueuedConnection);

    // A worker logs, then a marker on a page of its own: once the marker has
    // arrived, everything logged before it has been delivered.
    const bool markerOnChat = page != QLatin1String("chatTextEdit");
    // The marker avoids the page under test: in the chat row it goes through "api" to the API
    // page, otherwise through "gloox" to the chat page.
    std::thread worker([&] {
        log4cxx::Logger::getLogger(logger.toStdString())->debug(message.toStdString());
        log4cxx::Logger::getLogger(markerOnChat ? "gloox" : "api")->debug("<message id='marker'/>");
    });
    // After the join both lines have been logged but not yet shown; they are delivered when the
    // wait below runs the event loop.
    worker.join();
    const char *markerPage = markerOnChat ? "chatTextEdit" : "apiTextEdit";
    QTRY_VERIFY(pageText(view, markerPage).contains(QLatin1String("marker")));

    for (const char *name : {"apiTextEdit", "chatTextEdit", "notifyTextEdit"}) {
        // Checks all three pages for exact text. In the chat row the chat page holds the stanza,
        // the API page the marker, and the notify page nothing.
        QString expected = page == QLatin1String(name) ? message + QLatin1Char('\n') : QString();
        if (qstrcmp(name, markerPage) == 0)
            expected += QStringLiteral("<message id='marker'/>\n");
        QCOMPARE(pageText(view, name), expected);
    }
}

void tst_LoggerView::showsMaskedTextsOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("kept"); // what masking must leave alone

    QTest::newRow("posted body") << int(ClassLogInfo::Api) << "PARAMETS-{\"passWord\":\"hunter2\",\"param\":{}}"
                                 << "hunter2" << "\"param\":{}";
    // Here the JSON sits inside a string, so its quotes carry backslashes and masking has to
    // recognise the member in that form too.
    QTest::newRow("escaped body") << int(ClassLogInfo::Api)
                                  << "RESPONSE-\"{\\\"accessToken\\\":\\\"tok-99\\\",\\\"retCode\\\":200}\""
                                  << "tok-99" << "retCode";
    QTest::newRow("address query") << int(ClassLogInfo::Api)
                                   << "URL-http://127.0.0.1/x?a=1&accessToken=tok-42 retry" << "tok-42"
                                   << "?a=1&accessToken=";
    // The token ends at the closing quote; masking must stop there and leave the next member
    // readable.
    QTest::newRow("address in a member") << int(ClassLogInfo::Api)
                                         << "{\"url\":\"http://h/p?token=tok-5\",\"size\":3}" << "tok-5"
                                         << "\",\"size\":3}";
    QTest::newRow("stanza payload") << int(ClassLogInfo::Chat)
                                    << "<message><kx>{\"imToken\":\"im-7\",\"type\":1}</kx></message>" << "im-7"
                                    << "\"type\":1}</kx></message>";
}

void tst_LoggerView::showsMaskedTextsOnly()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, secret);
    QFETCH(QString, kept);

    LoggerView view;
    view.initLoggerData(text, type);

    const QString shown = pageText(view, type == ClassLogInfo::Api ? "apiTextEdit" : "chatTextEdit");
    // The stored text is checked as well as the page, so masking has to happen before the text is
    // kept.
    const QString stored = type == ClassLogInfo::Api ? view.apiData() : view.chatData();
    QVERIFY2(!shown.contains(secret), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("******")));
    QVERIFY2(shown.contains(kept), qPrintable(shown));
    QVERIFY(!stored.contains(secret));
}

void tst_LoggerView::dropsOldestLines_data()
{
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("maxChars");

    // Every entry is one line and an empty one, 10 characters in all.
    QTest::newRow("line budget") << 6 << LoggerView::kMaxCharsPerPage;
    QTest::newRow("character budget") << LoggerView::kMaxLinesPerPage << 40;
}

void tst_LoggerView::dropsOldestLines()
{
    QFETCH(int, maxLines);
    QFETCH(int, maxChars);

    LoggerView view(nullptr, maxLines, maxChars);
    // Padding to two digits keeps every entry the same length, which the 10 characters per entry
    // rely on.
    for (int i = 0; i < 100; ++i)
        view.initLoggerData(QStringLiteral("entry %1\n").arg(i, 2, 10, QLatin1Char('0')), ClassLogInfo::Notify);

    auto *page = view.findChild<QPlainTextEdit *>(QStringLiteral("notifyTextEdit"));
    QVERIFY(page->blockCount() <= maxLines);
    QVERIFY(page->document()->characterCount() <= maxChars);
    const QString text = page->toPlainText();
    QVERIFY(text.endsWith(QLatin1String("entry 99\n")));
    // The text must begin with an entry: dropping may not stop halfway through a line or leave an
    // empty line at the top.
    QVERIFY(text.startsWith(QLatin1String("entry ")));
    QVERIFY(!text.contains(QLatin1String("entry 00")));
}

void tst_LoggerView::opensOnApiPageAndSwitchesPages()
{
    LoggerView view;
    auto *stack = view.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QCOMPARE(view.windowTitle(), QStringLiteral("系统日志"));
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(view.findChild<QPushButton *>(QStringLiteral("apiButton"))->isChecked());

    view.findChild<QPushButton *>(QStringLiteral("notifyButton"))->click();
    // The stack's order is API 0, chat 1, notify 2, so the buttons are tied to these positions.
    QCOMPARE(stack->currentIndex(), 2);
    view.findChild<QPushButton *>(QStringLiteral("chatButton"))->click();
    QCOMPARE(stack->currentIndex(), 1);
}

QTEST_MAIN(tst_LoggerView)
#include "tst_LoggerView.moc"
