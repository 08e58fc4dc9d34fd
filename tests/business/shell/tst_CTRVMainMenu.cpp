/*
 * Covers the title bar's buttons, texts and shared list, with recording windows in place of real
 * ones. init() builds a main and a tools window that note the calls made on them, hands the main
 * one to a window shell and puts the configuration and data context into a known state; cleanup()
 * takes the windows down. A test then makes its own bar, clicks buttons and reads the recorded
 * calls, opened addresses, events, message boxes or widget state. Configuration, data context and
 * bar list are process-wide, which is why init() resets the first two and the list test compares
 * with the list it found.
 */
#include "business/context/DataContext.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/BusinessImpl.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/shell/KXRecordingWindow.h"
#include "tests/business/shell/KXWindowShell.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QtTest>

#include <QDesktopServices>
#include <QLabel>

#include <memory>

namespace {

// Receives the addresses the client hands to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must stay a slot taking one QUrl: QDesktopServices calls it by the name given to
    // setUrlHandler().
    void open(const QUrl &url) { urls << url; }
};

// Gives null for a name the bar lacks; the callers use the result unchecked, so their names must
// match the bar's object names.
QIconPushButton *button(const CTRVMainMenu &bar, const char *name)
{
    return bar.findChild<QIconPushButton *>(QLatin1String(name));
}

// The visible widgets of the bar's row, left to right, by object name.
QStringList shownButtons(const CTRVMainMenu &bar)
{
    QStringList names;
    // The result follows the order of this list, not the positions on screen, so expected lists
    // must be written in the same order.
    for (const char *name : {"pushButtonCall", "pushButtonHelp", "pushButtonSmartLayout", "pushButtonMin",
                             "pushButtonRestoreMax", "pushButtonClose"}) {
        // The bar itself is never shown here, so isVisible() would be false for each button;
        // isVisibleTo() tells whether it would show together with the bar.
        if (button(bar, name)->isVisibleTo(&bar))
            names << QString::fromLatin1(name).mid(10);
    }
    return names;
}

} // namespace

// The title bar: the process-wide list, the two looks, the window buttons
// and help.
class tst_CTRVMainMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listHoldsLiveBarsOnce();
    void looks_data();
    void looks();
    void titleAndIcon();
    void windowButtonsDriveTheirWindow_data();
    void windowButtonsDriveTheirWindow();
    void restoreMaxState();
    void help_data();
    void help();
    void hotlineWithoutNumberSaysSo_data();
    void hotlineWithoutNumberSaysSo();
    void hotlineFromTheConfiguration_data();
    void hotlineFromTheConfiguration();

private:
    void configure(const QString &noHelp, const QString &singleGroup);

    // Holds the numbered configuration files and the test picture, and serves as the application
    // folder when the hotline is loaded from the fake service.
    QTemporaryDir m_dir;
    std::unique_ptr<KXRecordingWindow> m_main;
    std::unique_ptr<KXRecordingWindow> m_tools;
    std::unique_ptr<KXWindowShell> m_shell;
    UrlCatcher m_urls;
};

void tst_CTRVMainMenu::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // file and javascript are caught as well, so that an address which should have been refused
    // shows up in the list instead of reaching the desktop.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
}

void tst_CTRVMainMenu::init()
{
    // Null strings stand for a client with neither a NoHelp entry nor a single group.
    configure(QString(), QString());
    m_main = std::make_unique<KXRecordingWindow>();
    m_tools = std::make_unique<KXRecordingWindow>();
    m_main->toolsWindow = m_tools.get();
    m_shell = std::make_unique<KXWindowShell>(m_main.get());
    m_shell->install();
    m_urls.urls.clear();
    DataContext::setServicePhone(QStringLiteral("0571-555"));
    DataContext::setServiceHelpCenterUrl(QString());
}

void tst_CTRVMainMenu::cleanup()
{
    // The shell goes first because it was given a plain pointer to the main window.
    m_shell.reset();
    m_tools.reset();
    m_main.reset();
}

// Writes a new configuration file and opens the shared configuration on it. A null noHelp leaves
// the key out, while an empty string writes it with an empty value; the looks test has a row for
// each case.
void tst_CTRVMainMenu::configure(const QString &noHelp, const QString &singleGroup)
{
    // Each call gets a fresh name, kx1.ini, then kx2.ini and so on, so no key from an earlier call
    // can linger in the file or in Qt's cache of it.
    static int files = 0;
    const QString path = m_dir.filePath(QStringLiteral("kx%1.ini").arg(++files));
    {
        // The inner block matters: the destructor of QSettings writes the file out before init()
        // below reads it.
        QSettings ini(path, QSettings::IniFormat);
        if (!noHelp.isNull())
            ini.setValue(QStringLiteral("NoHelp"), noHelp);
    }
    KXConfiger::instance()->init(path);
    KXConfiger::instance()->setSingleGroup(singleGroup);
}

void tst_CTRVMainMenu::listHoldsLiveBarsOnce()
{
    // Bars made elsewhere may already be listed, so the checks compare with this list and not with
    // an empty one.
    const QList<CTRVMainMenu *> before = CTRVMainMenu::titleBarList();
    auto first = std::make_unique<CTRVMainMenu>();
    {
        CTRVMainMenu second;
        QCOMPARE(CTRVMainMenu::titleBarList(), before + QList<CTRVMainMenu *>({first.get(), &second}));
        CTRVMainMenu::removeFromTitleBarList(&second);
        // Removing a bar a second time must change nothing. It also gets destroyed at the end of
        // the block, after it has left the list.
        CTRVMainMenu::removeFromTitleBarList(&second);
        QCOMPARE(CTRVMainMenu::titleBarList(), before + QList<CTRVMainMenu *>({first.get()}));
    }
    QCOMPARE(CTRVMainMenu::titleBarList(), before + QList<CTRVMainMenu *>({first.get()}));
    first.reset();
    QCOMPARE(CTRVMainMenu::titleBarList(), before);
}

void tst_CTRVMainMenu::looks_data()
{
    QTest::addColumn<int>("look"); // -1: none applied, 0: plain, 1: main window
    QTest::addColumn<QString>("noHelp");
    QTest::addColumn<QString>("singleGroup");
    QTest::addColumn<bool>("canItems");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("hotline");

    const QStringList all{"Call", "Help", "Min", "Close"};
    const QStringList noHelp{"Call", "Min", "Close"};
    // The data context holds a service telephone (init).
    const QString hotline = QStringLiteral("0571-555");
    QTest::newRow("as made") << -1 << QString() << QString() << false << QStringList({"Min", "Close"}) << QString();
    QTest::newRow("tools bar") << -1 << QString() << QString() << true
                               << QStringList({"SmartLayout", "Min", "RestoreMax", "Close"}) << QString();
    QTest::newRow("plain look") << 0 << QString() << QString() << false << QStringList({"Min", "Close"}) << QString();
    QTest::newRow("main look") << 1 << QString() << QString() << false << all << hotline;
    // Of the NoHelp values just 1 hides the help button; 0, an empty value and a word that is no
    // number keep it. A single group hides it even with NoHelp set to 0.
    QTest::newRow("NoHelp 1") << 1 << "1" << QString() << false << noHelp << hotline;
    QTest::newRow("NoHelp 0") << 1 << "0" << QString() << false << all << hotline;
    QTest::newRow("NoHelp empty") << 1 << "" << QString() << false << all << hotline;
    QTest::newRow("NoHelp not a number") << 1 << "yes" << QString() << false << all << hotline;
    QTest::newRow("single group") << 1 << "0" << "77" << false << noHelp << "0571-555";
}

void tst_CTRVMainMenu::looks()
{
    QFETCH(int, look);
    QFETCH(QString, noHelp);
    QFETCH(QString, singleGroup);
    QFETCH(bool, canItems);
    QFETCH(QStringList, shown);
    QFETCH(QString, hotline);

    configure(noHelp, singleGroup);
    CTRVMainMenu bar;
    // A look of -1 skips initStyle(), which leaves the bar as its constructor made it.
    if (look >= 0)
        bar.initStyle(look == 1);
    if (canItems)
        bar.setCanItems(true, true);
    QCOMPARE(shownButtons(bar), shown);
    // The rows without a hotline are those in which the call button is hidden, so its label is not
    // compared.
    if (!hotline.isEmpty())
        QCOMPARE(button(bar, "pushButtonCall")->textLabel()->text(), hotline);
}

void tst_CTRVMainMenu::titleAndIcon()
{
    CTRVMainMenu bar;
    auto *title = bar.findChild<QLabel *>(QStringLiteral("labelTitle"));
    auto *icon = bar.findChild<QLabel *>(QStringLiteral("labelIcon"));
    const QString style = QStringLiteral("QLabel{font:12px;color:#999999;border:0px;}");
    bar.setTitle(QStringLiteral("张三-公司"), style);
    // An empty style keeps the one set before, while the text still changes.
    bar.setTitle(QStringLiteral("李四"), QString());
    QCOMPARE(title->text(), QStringLiteral("李四"));
    QCOMPARE(title->styleSheet(), style);

    const QString picture = m_dir.filePath(QStringLiteral("logo.png"));
    QImage(20, 10, QImage::Format_RGB32).save(picture);
    bar.setIcon(picture);
    QVERIFY(icon->isVisibleTo(&bar));
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(20, 10));
    // An empty path hides the icon again.
    bar.setIcon(QString());
    QVERIFY(!icon->isVisibleTo(&bar));
}

void tst_CTRVMainMenu::windowButtonsDriveTheirWindow_data()
{
    QTest::addColumn<bool>("toolsBar");
    QTest::newRow("main window's bar") << false;
    QTest::newRow("tools bar") << true;
}

void tst_CTRVMainMenu::windowButtonsDriveTheirWindow()
{
    QFETCH(bool, toolsBar);
    CTRVMainMenu bar;
    bar.setCanItems(true, true);
    bar.setToolsMenu(toolsBar);
    // RestoreMax is clicked twice on purpose: the first click asks for max, the second for
    // restore.
    for (const char *name : {"pushButtonMin", "pushButtonRestoreMax", "pushButtonRestoreMax", "pushButtonClose",
                             "pushButtonSmartLayout"})
        button(bar, name)->click();

    // Smart layout always asks the main window, which places both.
    const QStringList own{"min", "max", "restore", "close"};
    QCOMPARE(m_main->calls, toolsBar ? QStringList({"smartLayout"}) : own + QStringList({"smartLayout"}));
    // For the tools bar the tools window gets min, max, restore and close, and the main window
    // just smartLayout. For the main bar the main window gets all five and this list stays empty.
    QCOMPARE(m_tools->calls, toolsBar ? own : QStringList());
}

void tst_CTRVMainMenu::restoreMaxState()
{
    CTRVMainMenu bar;
    QIconPushButton *restoreMax = button(bar, "pushButtonRestoreMax");
    QVERIFY(!restoreMax->isChecked());
    QCOMPARE(restoreMax->toolTip(), QStringLiteral("最大化"));
    bar.setRestoreMaxChecked(true);
    QVERIFY(restoreMax->isChecked());
    QCOMPARE(restoreMax->toolTip(), QStringLiteral("还原"));
    bar.setRestoreMaxChecked(false);
    QCOMPARE(restoreMax->toolTip(), QStringLiteral("最大化"));

    // Without a main window the buttons do nothing.
    m_shell->setMainWindow(nullptr);
    // m_main itself is still alive, so its list of calls can prove that neither click reached it.
    restoreMax->click();
    button(bar, "pushButtonClose")->click();
    QVERIFY(m_main->calls.isEmpty());
}

void tst_CTRVMainMenu::help_data()
{
    QTest::addColumn<bool>("toolsBar");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("told"); // a box says help is not available

    QTest::newRow("web address") << false << "https://help.example.test/center?a=1" << true << false;
    QTest::newRow("plain http") << false << "http://127.0.0.1:8080/help" << true << false;
    QTest::newRow("no address") << false << "" << false << true;
    QTest::newRow("local file") << false << "file:///etc/passwd" << false << true;
    QTest::newRow("script") << false << "javascript:alert(1)" << false << true;
    // On the tools bar help stays silent even with a good address: no browser, no box and, as
    // checked below, no event.
    QTest::newRow("tools bar") << true << "https://help.example.test/" << false << false;
}

void tst_CTRVMainMenu::help()
{
    QFETCH(bool, toolsBar);
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QFETCH(bool, told);

    KXBoxAnswerer boxes;
    DataContext::setServiceHelpCenterUrl(address);
    CTRVMainMenu bar;
    bar.initStyle(true);
    bar.setToolsMenu(toolsBar);
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    button(bar, "pushButtonHelp")->click();

    // On the main bar the event goes out with each click, also when the address is missing or
    // refused and a box appears.
    QCOMPARE(events.size(), toolsBar ? 0 : 1);
    // Keeps first() away from the empty list of the tools bar row.
    if (!toolsBar) {
        QCOMPARE(events.first().at(0).toUInt(), 1019u);
        const auto message = events.first().at(1).value<KXEventMessage>();
        QCOMPARE(message.getOptionEnum(), 4u);
        QVERIFY(message.getInfoString().isEmpty());
    }
    QCOMPARE(m_urls.urls, opened ? QList<QUrl>({QUrl(address)}) : QList<QUrl>());
    QCOMPARE(boxes.titles, told ? QStringList({QStringLiteral("帮助中心")}) : QStringList());
}

void tst_CTRVMainMenu::hotlineWithoutNumberSaysSo_data()
{
    QTest::addColumn<QString>("singleGroup");
    QTest::addColumn<QString>("servicePhone");
    QTest::addColumn<bool>("told");

    // Without a single group an empty phone is no reason for a box, since the deployment's number
    // is used; a group has no such number to fall back on.
    QTest::newRow("deployment hotline") << QString() << "" << false;
    QTest::newRow("group's phone") << "77" << "0571-555" << false;
    QTest::newRow("group without phone") << "77" << "" << true;
}

void tst_CTRVMainMenu::hotlineWithoutNumberSaysSo()
{
    QFETCH(QString, singleGroup);
    QFETCH(QString, servicePhone);
    QFETCH(bool, told);

    configure(QString(), singleGroup);
    DataContext::setServicePhone(servicePhone);
    KXBoxAnswerer boxes;
    CTRVMainMenu bar;
    bar.initStyle(true);
    button(bar, "pushButtonCall")->click();
    QCOMPARE(boxes.texts, told ? QStringList({QStringLiteral("暂未设置客服热线。")}) : QStringList());
}

// Outside single-group mode the hotline is the customer-service telephone of
// the common configuration; the deployment's own number stands in while the
// client has none.
void tst_CTRVMainMenu::hotlineFromTheConfiguration_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("hotline");

    QTest::newRow("configuration answered") << true << "400-800-1234";
    QTest::newRow("no configuration yet") << false << "400-000-0000";
}

void tst_CTRVMainMenu::hotlineFromTheConfiguration()
{
    QFETCH(bool, configured);
    QFETCH(QString, hotline);

    // Clears the number set by init(), which would otherwise be shown in both rows.
    DataContext::setServicePhone(QString());
    if (configured) {
        KXTestEnv::useAppDir(m_dir.path());
        KXJsonApiFake fake;
        QVERIFY2(fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(fake.errorString()));
        KXConfiger::instance()->setApiUrl(fake.url(QStringLiteral("/trv2")));
        BusinessImpl hooks(nullptr);
        QString error;
        const bool loaded = hooks.LoadConfigData(error);
        // Comes before the check on purpose: a failing QVERIFY2 returns at once and would skip
        // this step.
        KXOssInterface::GetInstance()->UninitOss();
        QVERIFY2(loaded, qPrintable(error));
    }
    // Built after the fake service is gone, so the number has to come from what LoadConfigData()
    // stored.
    CTRVMainMenu bar;
    bar.initStyle(true);
    QCOMPARE(button(bar, "pushButtonCall")->textLabel()->text(), hotline);
}

QTEST_MAIN(tst_CTRVMainMenu)
#include "tst_CTRVMainMenu.moc"
