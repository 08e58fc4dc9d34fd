#include "business/chat/CMsgChatPage.h"

#include "business/cef3/KXAdsBrowser.h"
#include "business/cef3/KXNewsBrowser.h"
#include "business/chat/CMsgChatList.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/IChatShell.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kDomain = QStringLiteral("@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *addSession(const QString &id, int subType = 0, unsigned unread = 0)
{
    ChatSession session;
    session.setID(id);
    session.setLastTime(1000);
    session.setInc(unread);
    if (subType)
        session.setSubType(subType);
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

QString organId(int n)
{
    return QStringLiteral("organ_0_12_%1_5_%2").arg(n).arg(n + 40) + kDomain;
}

void addNotice(const QString &seq, int noticeType, const QVariant &read)
{
    KXMessage message;
    message.setID(seq);
    message.setExtendParam(QStringLiteral("msg_map"),
                           QVariantMap{{"seq", seq}, {"noticeType", noticeType}, {"createTime", "2024-01-02 10:00:00"}},
                           QStringLiteral("business"));
    if (read.isValid())
        message.setExtendParam(QStringLiteral("Readed"), read, QStringLiteral("business"));
    context()->OnAddNotifyMessage(message);
}

AppMenu menu(const QString &code, int grpId = 0, int grpSkip = 0, int mode = 0)
{
    AppMenu entry;
    entry.code = code;
    entry.name = QStringLiteral("menu ") + code;
    entry.grpId = grpId;
    entry.grpSkip = grpSkip;
    entry.mode = mode;
    entry.pcLink = QStringLiteral("pc_link");
    entry.toolsPcLink = QStringLiteral("tools_link");
    return entry;
}

// Records the UI events with their option and info text.
class PageShell : public KXRecordingShell
{
public:
    struct Event
    {
        unsigned code;
        unsigned option;
        QString info;
        QString id;
        bool onWindowThread;
    };
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override
    {
        KXRecordingShell::notifyUIEvent(code, message);
        posted.append({code, message.getOptionEnum(), message.getInfoString(), message.getID(),
                       QThread::currentThread() == QCoreApplication::instance()->thread()});
    }
    QList<Event> posted;
};

} // namespace

Q_DECLARE_METATYPE(AppMenu)

class tst_CMsgChatPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void startingStack();
    void viewForEachConversation_data();
    void viewForEachConversation();
    void businessGroupNoticesKeepUnread_data();
    void businessGroupNoticesKeepUnread();
    void closingSwitchesToEmptyPage();
    void deletedSessionDropsItsView();
    void shortcutOpensWebTab_data();
    void shortcutOpensWebTab();
    void newsButton();
    void unreadTotal();
    void pinnedOrganisationOpensItsChat();
    void pinnedOrganisationFailureIsTold_data();
    void pinnedOrganisationFailureIsTold();
    void serviceRowWithoutRoomIsTold();

private:
    KXChatTestRig m_rig;
    PageShell m_shell;
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};

void tst_CMsgChatPage::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    m_shell.own = m_rig.shell.own;
    IChatShell::install(&m_shell);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
}

void tst_CMsgChatPage::init()
{
    QVERIFY(m_fake.reset());
    const QString failed = KXApiTestTools::reply(QStringLiteral("500"));
    for (const char *path : {"/trv2/ofm027", "/trv2/cs001", "/trv2/rms002", "/trv2/oum114"})
        QVERIFY(m_fake.setRoute(QLatin1String(path), KXJsonApiFake::Json, failed));
    DataContext::setAppMenus(AppMenuRoot());
    m_shell.posted.clear();
}

void tst_CMsgChatPage::cleanup()
{
    // Pool tasks of the test (details, lookups) finish before their sessions go.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    for (void *object : context()->GetSpecificList(QStringLiteral("Session")))
        context()->OnDeleteSession(static_cast<KXSession *>(object));
    QCoreApplication::processEvents();
}

void tst_CMsgChatPage::cleanupTestCase()
{
    IChatShell::install(nullptr);
}

void tst_CMsgChatPage::startingStack()
{
    CMsgChatPage page;
    QStringList names;
    for (int i = 0; i < page.stack()->count(); ++i)
        names << page.stack()->widget(i)->objectName();
    QCOMPARE(names.mid(0, 7), QStringList({"pageNone", "pageSystem", "pageNews", "pageDeal", "pageDAK",
                                           "pageBusiGroup", "pageZIB"}));
    QCOMPARE(page.stack()->count(), 9);
    QCOMPARE(page.stack()->widget(8), page.landingPage());
    QCOMPARE(page.stack()->currentIndex(), 0);
}

void tst_CMsgChatPage::viewForEachConversation_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("shown"); // object name of the current page

    QTest::newRow("trade notices") << "pushSession_100" << 100 << "pageDeal";
    QTest::newRow("business group notices") << "pushSession_200" << 200 << "pageBusiGroup";
    QTest::newRow("system notices") << "pushSession_300" << 300 << "pageSystem";
    QTest::newRow("payment notices") << "pushSession_500" << 500 << "pageDAK";
    QTest::newRow("Zibora notices") << "pushSession_600" << 600 << "pageZIB";
    QTest::newRow("notices of another kind") << "pushSession_400" << 400 << "pageNone";
    QTest::newRow("conversation") << organId(1) << 0 << "chatView";
    QTest::newRow("room") << QStringLiteral("tev_1_r") + kDomain << 0 << "chatView";
}

void tst_CMsgChatPage::viewForEachConversation()
{
    QFETCH(QString, id);
    QFETCH(int, subType);
    QFETCH(QString, shown);
    addSession(id, subType, 3);
    CMsgChatPage page;
    const int pages = page.stack()->count();
    CKXListItem *row = page.chatList()->findSessionItem(id);
    QVERIFY(row);
    for (int click = 0; click < 2; ++click) {
        page.chatList()->OnItemClicked(row);
        QVERIFY(!page.landingPage()); // the first click takes the landing page away for good
        QCOMPARE(page.stack()->currentWidget()->objectName(), shown);
        QCOMPARE(ChatSession::getSession(id)->getInc(), 0u);
        ChatSession::getSession(id)->setInc(2);
    }
    // One chat view, made at the first click; the notice views are the form's.
    QCOMPARE(page.stack()->count(), pages - 1 + (shown == QLatin1String("chatView") ? 1 : 0));
    QCOMPARE(row->getView() != nullptr, shown != QLatin1String("pageNone"));
}

void tst_CMsgChatPage::businessGroupNoticesKeepUnread_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<uint>("after");

    QTest::newRow("others read on opening") << 9u << 2u;
    // The unread ones were counted when they came: opening counts none again.
    QTest::newRow("counted already") << 1u << 1u;
    QTest::newRow("nothing counted") << 0u << 0u;
}

void tst_CMsgChatPage::businessGroupNoticesKeepUnread()
{
    QFETCH(uint, before);
    QFETCH(uint, after);
    addNotice(QStringLiteral("C1"), 200, false);
    addNotice(QStringLiteral("C2"), 200, true);
    addNotice(QStringLiteral("C3"), 200, false);
    addNotice(QStringLiteral("C4"), 200, QVariant()); // never marked
    addSession(QStringLiteral("pushSession_200"), 200, before);
    CMsgChatPage page;
    page.chatList()->OnItemClicked(page.chatList()->findSessionItem(QStringLiteral("pushSession_200")));
    QCOMPARE(ChatSession::getSession(QStringLiteral("pushSession_200"))->getInc(), after);
}

void tst_CMsgChatPage::closingSwitchesToEmptyPage()
{
    addSession(organId(1));
    addSession(organId(2));
    addSession(organId(3));
    CMsgChatPage page;
    CMsgChatList *list = page.chatList();
    CKXListItem *first = list->findSessionItem(organId(1));
    CKXListItem *second = list->findSessionItem(organId(2));
    list->OnItemClicked(first);
    QPointer<QWidget> firstView = first->getView();
    list->OnItemClicked(second);
    QCOMPARE(page.stack()->currentWidget(), second->getView());

    // Closing a conversation that never got a view leaves the stack alone.
    CKXListItem *third = list->findSessionItem(organId(3));
    list->list()->setCurrentItem(third);
    list->OnCloseSession();
    QCOMPARE(page.stack()->currentWidget(), second->getView());
    QVERIFY(third->isHidden());

    // Closing another conversation than the one shown still shows the empty page.
    list->list()->setCurrentItem(first);
    list->OnCloseSession();
    QCOMPARE(page.stack()->currentIndex(), 0);
    QVERIFY(first->isHidden());
    QVERIFY(!first->getView());
    QTRY_VERIFY(!firstView);
}

void tst_CMsgChatPage::deletedSessionDropsItsView()
{
    addSession(organId(1));
    addSession(QStringLiteral("pushSession_300"), 300);
    CMsgChatPage page;
    CMsgChatList *list = page.chatList();
    CKXListItem *notices = list->findSessionItem(QStringLiteral("pushSession_300"));
    list->OnItemClicked(notices);
    CKXListItem *row = list->findSessionItem(organId(1));
    list->OnItemClicked(row);
    QPointer<QWidget> view = row->getView();
    QVERIFY(view);

    context()->OnDeleteSession(ChatSession::getSession(organId(1)));
    QTRY_VERIFY(!view);
    QCOMPARE(page.stack()->currentIndex(), 0);
    QVERIFY(row->isHidden());

    // A notice view outlives its conversation: it is shown again later.
    QWidget *system = page.noticeView(300);
    context()->OnDeleteSession(ChatSession::getSession(QStringLiteral("pushSession_300")));
    QTRY_VERIFY(notices->isHidden());
    QCOMPARE(page.stack()->indexOf(system), int(CMsgChatPage::PageSystem));
}

void tst_CMsgChatPage::shortcutOpensWebTab_data()
{
    QTest::addColumn<AppMenu>("entry");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("param");

    QTest::newRow("page link") << menu("2001") << "pc_link" << QVariantMap();
    QTest::newRow("tools link") << menu("2002", 0, 0, 2) << "tools_link" << QVariantMap();
    QTest::newRow("group, find sellers") << menu("2003", 5, 1) << "b_findSaler" << QVariantMap{{"grpId", 5}};
    QTest::newRow("group, index") << menu("2004", 5, 2) << "zsp_index" << QVariantMap{{"grpId", 5}};
    QTest::newRow("group, members") << menu("2005", 5, 3) << "t_groupmindex" << QVariantMap{{"grpId", 5}};
    QTest::newRow("group, other") << menu("2006", 5, 7) << "pc_link" << QVariantMap{{"grpId", 5}};
}

void tst_CMsgChatPage::shortcutOpensWebTab()
{
    QFETCH(AppMenu, entry);
    QFETCH(QString, type);
    QFETCH(QVariantMap, param);
    AppMenuRoot menus;
    menus.tops << entry;
    DataContext::setAppMenus(menus);
    CMsgChatPage page;
    QIconMenuButton *button = page.shortcutButton(entry.code);
    QVERIFY(button);
    button->click();
    QCOMPARE(m_shell.posted.size(), 2);
    QCOMPARE(m_shell.posted.at(0).code, 1019u);
    QCOMPARE(m_shell.posted.at(0).option, 2u);
    QCOMPARE(m_shell.posted.at(0).info, entry.code);
    QCOMPARE(m_shell.posted.at(1).code, 1006u);
    // window.jsBundle.openTab(<JSON text of the tab as a string literal>)
    const QString script = m_shell.posted.at(1).info;
    QVERIFY(script.startsWith(QStringLiteral("window.jsBundle.openTab(")));
    const int open = script.indexOf(QLatin1Char('('));
    const QString literal = script.mid(open + 1, script.lastIndexOf(QLatin1Char(')')) - open - 1);
    const QJsonArray argument = QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array();
    const QVariantMap tab = QJsonDocument::fromJson(argument.at(0).toString().toUtf8()).toVariant().toMap();
    QCOMPARE(tab.value("type").toString(), type);
    QCOMPARE(tab.value("param").toMap(), param);
}

void tst_CMsgChatPage::newsButton()
{
    AppMenuRoot menus;
    menus.tops << menu("1008") << menu("2001");
    DataContext::setAppMenus(menus);
    addSession(organId(1));
    CMsgChatPage page;
    QIconMenuButton *news = page.newsButton();
    QCOMPARE(news, page.shortcutButton("1008"));
    QVERIFY(news->isCheckable());
    QVERIFY(!page.shortcutButton("2001")->isCheckable());
    auto *newsPage = page.stack()->findChild<KXNewsBrowser *>();
    QVERIFY(newsPage);
    emit newsPage->sgLatestNews(2);
    emit newsPage->sgLatestNews(3);
    QCOMPARE(news->msgNum(), 5);

    page.chatList()->OnItemClicked(page.chatList()->findSessionItem(organId(1)));
    news->click();
    QCOMPARE(page.stack()->currentWidget(), newsPage);
    QCOMPARE(news->msgNum(), 0);
    QVERIFY(!page.chatList()->currentListItem());
    QCOMPARE(m_shell.posted.last().code, 1004u);
    QCOMPARE(m_shell.posted.last().info, QStringLiteral("0"));
}

void tst_CMsgChatPage::unreadTotal()
{
    AppMenuRoot menus;
    menus.tops << menu("1008");
    DataContext::setAppMenus(menus);
    addSession(organId(1), 0, 4);
    addSession(QStringLiteral("pushSession_300"), 300, 2);
    CMsgChatPage page;
    emit page.stack()->findChild<KXNewsBrowser *>()->sgLatestNews(3);
    emit page.chatList()->sg_notifyMsgNumber();
    QTRY_VERIFY(!m_shell.posted.isEmpty());
    QCOMPARE(m_shell.posted.last().code, 1004u);
    QCOMPARE(m_shell.posted.last().info, QStringLiteral("9"));
}

QTEST_MAIN(tst_CMsgChatPage)
// The pinned organisation's user is asked without holding the window; its
// chat opens, and is shown, once the server answered.
void tst_CMsgChatPage::pinnedOrganisationOpensItsChat()
{
    const QString path = QStringLiteral("/trv2/ofm027");
    const QJsonObject organ{{QStringLiteral("user"), QJsonObject{{QStringLiteral("buID"), QStringLiteral("288")}}}};
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), organ), 10));
    KXChatTestRig::addUser(QStringLiteral("288"), 88, QStringLiteral("9"));
    UserInfo own = DataContext::getMyself();
    own.buID = QStringLiteral("100");
    DataContext::setMyself(own);
    CMsgChatPage page;
    CKXListItem *row = page.chatList()->getStickOrganItem();
    if (!row)
        row = page.chatList()->addStickOrganItem();
    QVERIFY(row);
    page.chatList()->OnItemClicked(row);

    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    const QString chat = buildOrganSessionId(QStringLiteral("288"), QStringLiteral("100"));
    QVERIFY(!ChatSession::getSession(chat));

    QVERIFY(m_fake.release(path));
    QTRY_VERIFY(ChatSession::getSession(chat));
    QTRY_VERIFY(m_shell.events().contains(qMakePair(unsigned(IChatShell::ShowSession), chat)));
    // The chat is opened, and shown, by the thread that owns the sessions.
    for (const PageShell::Event &event : qAsConst(m_shell.posted)) {
        if (event.code == IChatShell::ShowSession && event.id == chat)
            QVERIFY(event.onWindowThread);
    }
}

void tst_CMsgChatPage::pinnedOrganisationFailureIsTold_data()
{
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("pageGone"); // before the answer
    QTest::addColumn<QString>("told");
    const QString refused = KXApiTestTools::reply(QStringLiteral("500"));
    QTest::newRow("server refused") << false << refused << false << QStringLiteral("失败");
    QTest::newRow("no answer (time-out)") << true << refused << false << WriteVerdict::noAnswerText();
    // The look-up changes nothing: a reply that does not read failed it.
    QTest::newRow("a reply that does not read") << false << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
                                                << false << WriteVerdict::unreadText();
    // Told over whatever window is up: it names the organisation asked about.
    QTest::newRow("page gone before the refusal") << false << refused << true << QStringLiteral("企业“顺达”：失败");
}

// The pinned organisation's user that the server did not give opens no chat
// and is said once.
void tst_CMsgChatPage::pinnedOrganisationFailureIsTold()
{
    QFETCH(bool, timeOut);
    QFETCH(QString, body);
    QFETCH(bool, pageGone);
    QFETCH(QString, told);
    const QString path = QStringLiteral("/trv2/ofm027");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, body, 20));
    const KXApiTestTools::OneAttempt oneAttempt(timeOut);
    const ServiceOrganInfo pinnedBefore = DataContext::getStickOrgan();
    const auto restore = qScopeGuard([pinnedBefore] { DataContext::setStickOrgan(pinnedBefore); });
    ServiceOrganInfo pinned;
    pinned.organ.organAbbr = QStringLiteral("顺达");
    DataContext::setStickOrgan(pinned);
    KXBoxAnswerer boxes;
    auto page = std::make_unique<CMsgChatPage>();
    CKXListItem *row = page->chatList()->getStickOrganItem();
    if (!row)
        row = page->chatList()->addStickOrganItem();
    QVERIFY(row);
    const int sessions = context()->GetSpecificList(QStringLiteral("Session")).size();
    const auto shown = [this] {
        int count = 0;
        for (const auto &event : m_shell.events())
            count += event.first == unsigned(IChatShell::ShowSession) ? 1 : 0;
        return count;
    };
    const int before = shown();
    page->chatList()->OnItemClicked(row);
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    if (pageGone)
        page.reset();
    if (!timeOut)
        QVERIFY(m_fake.release(path));
    QTRY_COMPARE(boxes.texts, QStringList{told});
    if (timeOut)
        QVERIFY(m_fake.release(path));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(boxes.texts, QStringList{told});
    QCOMPARE(m_fake.requests(path).size(), 1);
    QCOMPARE(context()->GetSpecificList(QStringLiteral("Session")).size(), sessions);
    QCOMPARE(shown(), before);
}

// The service row clicked while no customer-service room is to be had: the
// user reads it once and the row opens nothing.
void tst_CMsgChatPage::serviceRowWithoutRoomIsTold()
{
    KXBoxAnswerer boxes;
    CMsgChatPage page;
    CKXListItem *row = page.chatList()->getServiceItem();
    QVERIFY(row);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    const int asked = m_fake.requests(QStringLiteral("/trv2/cs001")).size();
    page.chatList()->OnItemClicked(row);
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("客服会话打开失败，请稍后重试。")});
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/cs001")).size(), asked + 1);
    QVERIFY(!row->getView());
}

#include "tst_CMsgChatPage.moc"
