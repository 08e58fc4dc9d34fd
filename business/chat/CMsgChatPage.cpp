/*
 * Builds the message page and decides which widget its stack shows. The constructor lays out the
 * fixed widgets and then wires them; from there signals drive the page. A row click in the
 * conversation list ends in OnChatItemClicked, which finds or makes the row's view and brings it
 * to the front, while a closed or deleted session ends in releaseView and has its row hidden. Each
 * row holds the pointer to its view, so the row and the stack have to be changed together.
 * Shortcut buttons come from the app menus: one shows the news in this stack, the others ask the
 * shell to open a link.
 */
#include "business/chat/CMsgChatPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXAdsBrowser.h"
#include "business/cef3/KXNewsBrowser.h"
#include "business/cef3/PlayerBrowser.h"
#include "business/chat/CMsgChatList.h"
#include "business/chat/ConversationViews.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionOperations.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>

namespace {

const char kButtonStyle[] = "QPushButton{border:0px;background-color:#F4FAFF;}"
                            "QPushButton:hover{background-color:#E1EDF7;}"
                            "QPushButton:pressed,QPushButton:checked{background-color:#C8E5FB;}";
const char kButtonTextStyle[] = "QLabel{color:#20A0FF;font:12px;border:0px;background-color:transparent;}";
// The menu with this code is treated apart: its button is checkable, carries a count of news and
// opens a page of this stack instead of a link.
const QString kNewsCode = QStringLiteral("1008");
constexpr int kIconSize = 24;

// The notice types in the order their views load their stored notices.
const int kNoticeLoadOrder[] = {300, 100, 500, 600, 200};

// Without a persistence service the change stays in memory only, and the caller is not told.
void saveSession(const KXSession &session)
{
    if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
        store->SaveSession(session);
}

} // namespace

// The order matters: InitWindow uses the label, the list and the stack that setupForm creates.
CMsgChatPage::CMsgChatPage(QWidget *parent)
    : CWidgetBase(parent)
{
    setupForm();
    InitWindow();
}

CMsgChatPage::~CMsgChatPage() = default;

// The order of the addWidget calls on the stack fixes the indexes of the Page enum: the empty page
// is 0, then come system 1, news 2, deal 3, DAK 4, business group 5 and ZIB 6. A page put in
// between shifts all that follow, so the enum has to change with it.
void CMsgChatPage::setupForm()
{
    resize(768, 550);
    setWindowTitle(QStringLiteral("Form"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    m_frameMenu = new QFrame(this);
    m_frameMenu->setObjectName(QStringLiteral("frameMenu"));
    m_frameMenu->setFixedSize(261, 55);
    m_frameMenu->setFrameShape(QFrame::NoFrame);
    m_frameMenu->setStyleSheet(QStringLiteral(
            ".QFrame{border-left:0px; border-right:1px solid #D3DCE6; border-top:0px; border-bottom:1px solid "
            "#D3DCE6; background-color: rgb(244, 250, 255);}"));
    m_layoutMenu = new QHBoxLayout(m_frameMenu);
    m_layoutMenu->setObjectName(QStringLiteral("layoutMenu"));
    m_layoutMenu->setSpacing(0);
    m_layoutMenu->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_frameMenu, 0, 0);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidgetChatView"));
    // The stack spans both grid rows of column 1, beside the shortcut frame in row 0 and the list
    // in row 1.
    grid->addWidget(m_stack, 0, 1, 2, 1);
    m_pageNone = new QWidget;
    m_pageNone->setObjectName(QStringLiteral("pageNone"));
    auto *noneLayout = new QGridLayout(m_pageNone);
    noneLayout->setObjectName(QStringLiteral("gridLayout_2"));
    m_labelEmpty = new QLabel(m_pageNone);
    m_labelEmpty->setObjectName(QStringLiteral("labelEmpty"));
    m_labelEmpty->setFixedSize(200, 200);
    noneLayout->addWidget(m_labelEmpty);
    m_stack->addWidget(m_pageNone);

    const ConversationViews &views = ConversationViews::current();
    // The view is used at once, so the factory has to return a widget for each type asked for
    // here. The map is what later marks the view as shared; the stack becomes its parent.
    const auto addNoticeView = [&](int noticeType, const char *name) {
        QWidget *view = views.noticeView(noticeType);
        view->setObjectName(QLatin1String(name));
        m_noticeViews.insert(noticeType, view);
        m_stack->addWidget(view);
    };
    addNoticeView(300, "pageSystem");
    m_pageNews = new KXNewsBrowser;
    m_pageNews->setObjectName(QStringLiteral("pageNews"));
    m_stack->addWidget(m_pageNews);
    addNoticeView(100, "pageDeal");
    addNoticeView(500, "pageDAK");
    addNoticeView(200, "pageBusiGroup");
    addNoticeView(600, "pageZIB");

    m_chatList = new CMsgChatList(this);
    m_chatList->setObjectName(QStringLiteral("framemsgchatlist"));
    m_chatList->setMinimumSize(261, 0);
    m_chatList->setMaximumSize(261, 16777215);
    m_chatList->setStyleSheet(QString());
    grid->addWidget(m_chatList, 1, 0);
}

void CMsgChatPage::InitWindow()
{
    m_labelEmpty->setPixmap(QPixmap(QStringLiteral(":/Resources/back_logo.png")));
    connect(m_chatList, &CChatListBase::sg_chatItemStick, this, &CMsgChatPage::OnChatItemStick);
    connect(m_chatList, &CChatListBase::sg_chatItemClicked, this, &CMsgChatPage::OnChatItemClicked);
    connect(m_chatList, &CChatListBase::sg_closeSession, this, &CMsgChatPage::OnCloseSession);
    // Queued: the total is read once the list has finished the change.
    connect(m_chatList, &CChatListBase::sg_notifyMsgNumber, this, &CMsgChatPage::onNotifyMsgNum,
            Qt::QueuedConnection);
    const ConversationViews &views = ConversationViews::current();
    if (views.loadNoticeHistory) {
        for (int noticeType : kNoticeLoadOrder)
            views.loadNoticeHistory(noticeType, m_noticeViews.value(noticeType));
    }
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            &CMsgChatPage::onEventMessage);
    // The slot is given as text, so its name and argument types must match the declaration
    // exactly; a mismatch shows only at run time. It is registered before initShortcutMenus starts
    // the icon downloads that it answers.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadShortcutMenuIconFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
    // This is the eighth widget in the stack and so gets index 7, PageAudio. It has to be added
    // before the landing page and before the first chat view.
    m_stack->addWidget(PlayerBrowser::createInstance(this));
    initShortcutMenus();

    // Added behind the fixed pages, so taking it out again moves none of the indexes in the Page
    // enum. Chat views added later may shift, but they are reached by pointer.
    m_landingPage = new KXAdsBrowser(this);
    m_stack->addWidget(m_landingPage);
    const TRV::RunConfig *config = TRV::RunConfig::instance();
    // In this configuration the landing page shows at once, without waiting for its content, and
    // stays until a row click drops it.
    if (config->isSingleGroup() && !config->isBuyer()) {
        m_stack->setCurrentWidget(m_landingPage);
        return;
    }
    // With the landing page as context, the connection ends when that page is destroyed. The first
    // check covers the time between dropLandingPage, which clears the pointer, and the deferred
    // deletion.
    connect(m_landingPage, &KXAdsBrowser::loadFinished, m_landingPage, [this] {
        if (!m_landingPage)
            return;
        // Waiting runs the event loop: a row click may take the page away.
        const bool ads = m_landingPage->waitForAds();
        if (!m_landingPage)
            return;
        // The landing page may only replace the empty page. If the user has opened the news
        // meanwhile, the index is 2 and the landing page is dropped, even though its content has
        // arrived.
        if (ads && m_stack->currentIndex() == PageNone)
            m_stack->setCurrentWidget(m_landingPage);
        else
            dropLandingPage();
    });
}

// May be called repeatedly, as every row click does; the null pointer makes later calls do
// nothing. Deletion is deferred because the call can come from the page's own loadFinished
// handler.
void CMsgChatPage::dropLandingPage()
{
    if (!m_landingPage)
        return;
    m_stack->removeWidget(m_landingPage);
    m_landingPage->deleteLater();
    m_landingPage = nullptr;
}

// Both the start of a download and the handling of its end build the path here, which is how a
// finished file finds its button again. An empty result means that no icon is fetched for the
// code.
QString CMsgChatPage::shortcutIconPath(const QString &code) const
{
    // The code comes from the server: the icon file must stay in its folder.
    return m_iconFolder.isEmpty() ? QString() : KXAppPaths::childPath(m_iconFolder, code + QStringLiteral(".png"));
}

// The icon folder has to be set before the loop, since shortcutIconPath reads it for every menu
// with an icon of its own.
void CMsgChatPage::initShortcutMenus()
{
    const QString textStyle = QLatin1String(kButtonTextStyle);
    m_iconFolder = KXBusiUtils::GetUserPath(QStringLiteral("shortcutIcon"));
    m_buttons.clear();
    for (const AppMenu &menu : DataContext::getAppMenus().tops) {
        auto *button = new QIconMenuButton(m_frameMenu);
        // Four buttons of 65 pixels take 260 of the frame's 261; the stretch added after the loop
        // keeps fewer of them to the left.
        button->setFixedSize(65, 54);
        button->setContentsMargins(0, 8, 0, 5);
        button->setStyleSheet(QLatin1String(kButtonStyle));
        button->SetText(menu.name, textStyle, textStyle, textStyle);
        button->setObjectName(menu.code);
        m_buttons.insert(menu.code, button);
        // A menu without an icon address uses the bundled picture named after its code, or no
        // picture if there is none. Otherwise the file is downloaded, and the button gets its icon
        // in OnDownloadShortcutMenuIconFinished.
        if (menu.pcIcon.isEmpty()) {
            const QString path = QStringLiteral(":/Resources/msgpage/shortcutmenu/%1.png").arg(menu.code);
            if (!QPixmap(path).isNull())
                button->SetIcon(path, path, path, kIconSize);
            else
                button->SetIcon(QString(), QString(), QString(), kIconSize);
        } else if (const QString local = shortcutIconPath(menu.code); !local.isEmpty()) {
            KXFileInfo file;
            file.m_localPath = local;
            file.m_url = menu.pcIcon;
            KXOssInterface::GetInstance()->AddTask(file, TaskDownload, TaskPriorNormal);
        }
        m_layoutMenu->addWidget(button);
        if (menu.code == kNewsCode) {
            m_newsButton = button;
            button->setCheckable(true);
            connect(m_pageNews, &KXNewsBrowser::sgLatestNews, button, &QIconMenuButton::AppendMsgNum);
        }
        // The menu is captured by value, because the click comes long after the loop variable is
        // gone. The click is recorded with the shell first, then acted on.
        connect(button, &QPushButton::clicked, this, [this, button, menu] {
            KXEventMessage event;
            event.setOptionEnum(2);
            event.setInfoString(menu.code);
            IChatShell::current()->notifyUIEvent(IChatShell::RecordOperation, event);
            onShortcutMenuClicked(button, menu);
        });
    }
    m_layoutMenu->addStretch();
}

QWidget *CMsgChatPage::noticeView(int noticeType) const
{
    return m_noticeViews.value(noticeType);
}

// Compares pointers with the notice views made in setupForm. The answer keeps such a view from
// being destroyed on close and from being given the input focus on a click.
bool CMsgChatPage::isSharedView(QWidget *view) const
{
    for (QWidget *shared : m_noticeViews) {
        if (shared == view)
            return true;
    }
    return false;
}

// Handles a click on a row, and also a null row, which still drops the landing page and unselects
// the news button but leaves the shown page as it is. The current row is noted before anything is
// asked of the server, because a late answer is checked against it.
void CMsgChatPage::OnChatItemClicked(CKXListItem *pItem)
{
    dropLandingPage();
    if (m_newsButton)
        m_newsButton->setSelectState(false);
    m_currentItem = pItem;
    if (!pItem)
        return;
    const ConversationViews &views = ConversationViews::current();
    QWidget *view = pItem->getView();

    if (pItem->getItemType() == CChatListBase::ItemStickOrgan) {
        // The organisation's user is asked on the pool; its chat is opened
        // on the GUI thread, which owns the sessions.
        // The chat is opened whatever became of the page; a refusal, no
        // answer or one that does not read is told (nothing was asked to change).
        WriteAnswer(this)
                .named(QStringLiteral("企业"), DataContext::getStickOrgan().organ.organAbbr)
                .readOnly()
                .post<ServiceOrganInfo>(
                        [](ApiResponse<ServiceOrganInfo> *response) { ApiService::instance()->getStickOrgan(response); },
                        [](const ServiceOrganInfo &organ) {
                            if (!organ.user.buID.isEmpty())
                                openUserChat(organ.user.buID, DataContext::getMyself().buID, QString(), true);
                        },
                        [](const ServiceOrganInfo &) {});
        return;
    }
    // The service row works in two rounds. Without a view it asks for the room and returns; the
    // answer sets the view and calls this method again, which then finds the view, clears the
    // unread count and shows it.
    if (pItem->getItemType() == CChatListBase::ItemService) {
        if (view) {
            if (KXSession *session = contextService()->GetSession(pItem->getSessionID())) {
                session->setInc(0);
                saveSession(*session);
            }
        } else {
            // The room may need the server: the click is taken up again once
            // it is known, if the row is still the current one; no room to
            // be had is said.
            LaterAnswer later(this);
            later.about([this, pItem] { return m_currentItem == pItem; });
            getServiceSession(later.answer<QString>([](const QString &) {}, [this](const QString &id) {
                if (id.isEmpty()) {
                    WriteAnswer::tell(this, QStringLiteral("客服会话打开失败，请稍后重试。"));
                    return;
                }
                // The row is looked up afresh instead of using the one from the click. Two quick
                // clicks ask twice: the first answer makes the view, the second finds it set and
                // returns, so no second chat view is made.
                CKXListItem *row = m_chatList->getServiceItem();
                if (!row || row != m_currentItem || row->getView())
                    return;
                // The id has to be on the row before the repeated click, which looks the session
                // up by it. The view has to be there too, or that click would ask for the room
                // once more.
                row->setSessionID(id);
                QWidget *opened = ConversationViews::current().chatView(id, this);
                row->setView(opened);
                m_stack->addWidget(opened);
                OnChatItemClicked(row);
            }));
            return;
        }
    } else {
        ChatSession *session = ChatSession::getSession(pItem->getSessionID());
        if (!session)
            return;
        if (!view) {
            // A push session has no chat view of its own; its subtype picks one of the shared
            // notice views. An unknown subtype gives null, and the row is left without a view.
            if (session->busiType() == SessionPush) {
                view = m_noticeViews.value(session->subType());
            } else {
                view = views.chatView(session->getID(), this);
                if (session->isReadOnly() && views.hideSendArea)
                    views.hideSendArea(view);
                // The view learns the stuck state when it is made, since OnChatItemStick skips
                // rows that have no view yet.
                if (views.setChatStick)
                    views.setChatStick(view, pItem->getStickRank() > 0);
                // The view is known here only as a QWidget, so its signals are looked up by name.
                // A view lacking one of them is simply not connected, which avoids a failed
                // connect at run time.
                const QMetaObject *meta = view->metaObject();
                if (meta->indexOfSignal("sgChatStick(bool)") >= 0)
                    connect(view, SIGNAL(sgChatStick(bool)), m_chatList, SLOT(onStickItem(bool)));
                if (meta->indexOfSignal("sgFocusIn()") >= 0)
                    connect(view, SIGNAL(sgFocusIn()), m_chatList, SLOT(OnFocusCurItem()));
                if (meta->indexOfSignal("closeSession(QString)") >= 0)
                    connect(view, SIGNAL(closeSession(QString)), this, SLOT(onCloseSession(QString)));
            }
            if (view) {
                pItem->setView(view);
                // Notice views have been in the stack since setupForm, so only a new chat view is
                // added.
                if (m_stack->indexOf(view) < 0)
                    m_stack->addWidget(view);
            }
        }
        // Comes before the check for a missing view: a push session of unknown subtype is marked
        // read as well, though the shown page does not change.
        CChatListBase::markSessionRead(session);
    }
    if (!view)
        return;
    m_stack->setCurrentWidget(view);
    // Only chat views have an input to type in. The old focus is cleared first, then the input
    // takes it and the window is activated; a notice view leaves the focus where it was.
    if (!isSharedView(view)) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        if (views.focusInput)
            views.focusInput(view);
        activateWindow();
    }
}

void CMsgChatPage::OnChatItemStick(CKXListItem *pItem, bool bStick)
{
    if (!pItem || !pItem->getView())
        return;
    ChatSession *session = ChatSession::getSession(pItem->getSessionID());
    const ConversationViews &views = ConversationViews::current();
    if (session && session->busiType() != SessionPush && views.setChatStick)
        views.setChatStick(pItem->getView(), bStick);
}

// Leaves the row's own pointer as it is. The caller has to set it to null afterwards, or the row
// would go on pointing to a widget that is about to be deleted.
void CMsgChatPage::releaseView(CKXListItem *row)
{
    QWidget *view = row->getView();
    if (!view)
        return;
    // The notice views are shared by every click on their conversation:
    // they stay in the stack; only the page shown changes.
    if (!isSharedView(view)) {
        m_stack->removeWidget(view);
        // Later: the close may come from the view's own signal.
        view->deleteLater();
    }
    m_stack->setCurrentIndex(PageNone);
}

// The view is released while the row still knows it, and the row is hidden last.
void CMsgChatPage::OnCloseSession(CKXListItem *pItem)
{
    if (!pItem)
        return;
    releaseView(pItem);
    pItem->setView(nullptr);
    m_chatList->hideListItem(pItem);
}

// Takes the id from a chat view's closeSession signal and goes on in OnCloseSession, whose name
// differs only in the first letter. An id without a row is ignored.
void CMsgChatPage::onCloseSession(QString qsSessionID)
{
    if (CKXListItem *row = m_chatList->findSessionItem(qsSessionID))
        OnCloseSession(row);
}

// The total covers the conversations and the news count: 3 unread in the list and 2 news are sent
// to the shell as the text "5".
void CMsgChatPage::onNotifyMsgNum()
{
    int total = m_chatList->getTotalUnreadCount();
    if (m_newsButton)
        total += m_newsButton->msgNum();
    KXEventMessage event;
    event.setInfoString(QString::number(total));
    IChatShell::current()->notifyUIEvent(IChatShell::UnreadTotal, event);
}

// Acts on two event types only. Notices being read changes the total; a deleted session takes away
// its view and its row.
void CMsgChatPage::onEventMessage(uint type, KXEventMessage msg)
{
    if (type == IChatShell::NoticesRead) {
        onNotifyMsgNum();
        return;
    }
    if (type != KXPlatformEvent::SessionDeleted)
        return;
    const QString sessionId = msg.getID();
    CKXListItem *row = sessionId.isEmpty() ? nullptr : m_chatList->getSessionItem(sessionId);
    if (!row)
        return;
    releaseView(row);
    // releaseView returns early for a row without a view, so the current row is compared by
    // session id as well, and the empty page is shown if it is the deleted one.
    if (CKXListItem *current = m_chatList->currentListItem(); current && current->getSessionID() == sessionId)
        m_stack->setCurrentIndex(PageNone);
    row->setView(nullptr);
    m_chatList->hideListItem(row);
}

void CMsgChatPage::onShortcutMenuClicked(QIconMenuButton *pButton, AppMenu menu)
{
    if (pButton && pButton == m_newsButton) {
        m_pageNews->reloadNews();
        m_stack->setCurrentWidget(m_pageNews);
        // The count is cleared before the total is sent, since onNotifyMsgNum adds the button's
        // number.
        pButton->SetMsgNum(0);
        onNotifyMsgNum();
        pButton->setSelectState(true);
        m_chatList->clearCurrentItem();
        return;
    }
    QString link = menu.mode == 2 ? menu.toolsPcLink : menu.pcLink;
    QVariantMap param;
    // For a menu with a group, grpSkip values 1 to 3 replace the link and other values keep it;
    // the group id goes along in each case. With grpId 7 and grpSkip 2 the shell opens zsp_index
    // with grpId 7.
    if (menu.grpId != 0) {
        switch (menu.grpSkip) {
        case 1:
            link = QStringLiteral("b_findSaler");
            break;
        case 2:
            link = QStringLiteral("zsp_index");
            break;
        case 3:
            link = QStringLiteral("t_groupmindex");
            break;
        default:
            break;
        }
        param.insert(QStringLiteral("grpId"), menu.grpId);
    }
    KXEventMessage event;
    event.setInfoString(makeOpenTabScript(link, param));
    IChatShell::current()->notifyUIEvent(IChatShell::OpenBusinessPage, event);
}

void CMsgChatPage::OnDownloadShortcutMenuIconFinished(KXFileInfo file, uint ret)
{
    // Other downloads may end here too, so only a successful one inside the icon folder counts.
    // The folder is checked for being empty because every path starts with an empty string.
    if (ret != 200 || m_iconFolder.isEmpty() || !file.m_localPath.startsWith(m_iconFolder))
        return;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (shortcutIconPath(it.key()) == file.m_localPath)
            it.value()->SetIcon(file.m_localPath, file.m_localPath, file.m_localPath, kIconSize);
    }
}
