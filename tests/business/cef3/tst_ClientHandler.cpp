/*
 * Attaches a page handler to a recording browser view, plays the browser's part through create(),
 * sendMessage() and navigate(), and checks the outcome. Reports come out as signals of the
 * handler's event object; commands show up as reloads, loads and developer-tools titles that the
 * view records. The handler gives out its browser only after the view is created, so the command
 * tests wait for that first. Menu entries and key reports come from static functions and need no
 * view.
 */
#include "business/cef3/ClientHandler.h"
#include "platform/core/KXEventMessage.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QtTest>

// The page handler on a recording view: the creation report, the context
// menu and its commands, and the key report.
class tst_ClientHandler : public QObject
{
    Q_OBJECT
private slots:
    void createdReportedOnce();
    void messagesPassedUnchanged();
    void contextMenu_data();
    void contextMenu();
    void reloadGoesBackToStart_data();
    void reloadGoesBackToStart();
    void devToolsTitledWithAddress();
    void keyReport_data();
    void keyReport();
};

void tst_ClientHandler::createdReportedOnce()
{
    // Declared before the handler, so the handler is destroyed first, while its view still exists.
    KXRecordingBrowserView view;
    ClientHandler handler;
    handler.attach(&view);
    QSignalSpy events(handler.event(), &Cef3Event::Cef3Communication);
    QVERIFY(!handler.getBrowser());
    view.create(nullptr);
    // The report may arrive after create() has returned, so it is waited for.
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(events.first().at(0).value<Cef3EventType>(), Cef3BrowserCreated);
    QCOMPARE(events.first().at(1).toString(), QStringLiteral("cef3 create finished."));
    QCOMPARE(handler.getBrowser(), &view);
    // A repeated creation signal from the view must not lead to a second report.
    emit view.sgCreated();
    QCOMPARE(events.count(), 1);
}

void tst_ClientHandler::messagesPassedUnchanged()
{
    KXRecordingBrowserView view;
    ClientHandler handler;
    handler.attach(&view);
    QSignalSpy events(handler.event(), &Cef3Event::Cef3Communication);
    // Chinese text and a character that takes two UTF-16 units show that nothing is lost or
    // rewritten on the way.
    const QString text = QStringLiteral("{\"type\":\"x\",\"t\":\"中文 \U0001F600\"}");
    // The view has not been created here: messages are passed on regardless, and before
    // sendMessage() returns.
    view.sendMessage(text);
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().at(0).value<Cef3EventType>(), Cef3PageMessage);
    QCOMPARE(events.first().at(1).toString(), text);
}

void tst_ClientHandler::contextMenu_data()
{
    QTest::addColumn<bool>("devTools");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("developer tools off") << false << QStringList{QStringLiteral("重新加载")};
    QTest::newRow("developer tools on") << true << QStringList{QStringLiteral("开发者工具"), QStringLiteral("重新加载")};
}

void tst_ClientHandler::contextMenu()
{
    QFETCH(bool, devTools);
    QFETCH(QStringList, labels);
    QStringList shown;
    for (const ClientHandler::MenuEntry &entry : ClientHandler::contextMenuEntries(devTools))
        shown << entry.label;
    QCOMPARE(shown, labels);
    // Reloading stays the last entry whether or not the developer tools come before it.
    QCOMPARE(ClientHandler::contextMenuEntries(devTools).last().command, int(ClientHandler::ReloadPage));
}

void tst_ClientHandler::reloadGoesBackToStart_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("reloads");
    QTest::addColumn<int>("loads");
    // On the start page the view reloads in place; from elsewhere the start address is loaded
    // again instead of refreshing the current page.
    QTest::newRow("still on the first page") << QStringLiteral("http://127.0.0.1:9999/static/a.html") << 1 << 0;
    QTest::newRow("navigated elsewhere") << QStringLiteral("http://127.0.0.1:9999/static/b.html") << 0 << 1;
}

void tst_ClientHandler::reloadGoesBackToStart()
{
    QFETCH(QString, current);
    QFETCH(int, reloads);
    QFETCH(int, loads);
    KXRecordingBrowserView view;
    ClientHandler handler;
    handler.attach(&view);
    view.create(nullptr);
    QTRY_VERIFY(handler.getBrowser());
    // Setting the start address loads nothing by itself, so the load count below is due to the
    // command alone.
    handler.setStartUrl(QStringLiteral("http://127.0.0.1:9999/static/a.html"));
    view.navigate(QUrl(current));
    // False does not mean that nothing was done: the reload is carried out and still returns
    // false, as an unknown command does, while showing the developer tools returns true.
    QVERIFY(!handler.onContextMenuCommand(ClientHandler::ReloadPage));
    QCOMPARE(view.reloads(), reloads);
    QCOMPARE(view.loads().size(), loads);
    if (loads)
        QCOMPARE(view.loads().first(), QUrl(QStringLiteral("http://127.0.0.1:9999/static/a.html")));
}

void tst_ClientHandler::devToolsTitledWithAddress()
{
    KXRecordingBrowserView view;
    ClientHandler handler;
    handler.attach(&view);
    view.create(nullptr);
    QTRY_VERIFY(handler.getBrowser());
    // The title shows the address in readable form: %E4%B8%AD is the UTF-8 encoding of 中.
    view.navigate(QUrl(QStringLiteral("http://127.0.0.1:9999/static/%E4%B8%AD.html")));
    QVERIFY(handler.onContextMenuCommand(ClientHandler::ShowDevTools));
    QCOMPARE(view.devToolsTitles(), QStringList{QStringLiteral("调试 - http://127.0.0.1:9999/static/中.html")});
    QVERIFY(!handler.onContextMenuCommand(12345));
}

void tst_ClientHandler::keyReport_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<unsigned>("mask");
    QTest::addColumn<QString>("code");
    // Modifiers add up as bits: Ctrl and Alt together give 3, and Shift adds 4.
    QTest::newRow("Ctrl+Alt+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier) << 3u << QStringLiteral("65");
    // Letters and digits have the same number in Qt as in the report, but Qt::Key_F1 is far larger
    // than 112, so function keys have to be translated.
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << 4u << QStringLiteral("112");
    QTest::newRow("plain digit") << int(Qt::Key_5) << int(Qt::NoModifier) << 0u << QStringLiteral("53");
}

void tst_ClientHandler::keyReport()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(unsigned, mask);
    QFETCH(QString, code);
    const KXEventMessage report = ClientHandler::keyReport(key, modifiers);
    // The modifier mask travels in the option field and the key code as decimal text in the info
    // string.
    QCOMPARE(report.getOptionEnum(), mask);
    QCOMPARE(report.getInfoString(), code);
}

QTEST_MAIN(tst_ClientHandler)
#include "tst_ClientHandler.moc"
