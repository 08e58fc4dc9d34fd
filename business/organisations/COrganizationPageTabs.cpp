// The organisation page's tabs: the yellow page with the shop photos, the
// three web pages and the chat-record browser.
#include "business/organisations/COrganizationPage.h"

#include "business/cef3/KXDocumentBrowser.h"
#include "business/cef3/KXOrganizeOrderBrowser.h"
#include "business/cef3/KXPageAddress.h"
#include "business/chat/ChatListItemWidget.h"
#include "business/chat/CListItemWidgetData.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/organisations/KXOrganSheet.h"
#include "business/organisations/QIconLabel.h"
#include "business/services/BeiJingTime.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>

namespace COrganizationPageTabsLocal {

// Second argument of both getExtendParam calls in historyOrderAddress, so userId and accessToken
// are read with the same key.
const QString kBusiness = QStringLiteral("business");

// Makes a value fit to stand inside a query: "a&b=1" becomes "a%26b%3D1", so it cannot end its
// parameter or start another. The encoded bytes are plain ASCII, which is why fromLatin1 loses
// nothing.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace COrganizationPageTabsLocal

// Needs the widgets from setupUi and is meant to run once, since a second run would connect the
// combo boxes, the list and the photo labels again and each signal would then call its slot twice.
void COrganizationPage::initTabs()
{
    KXOrganSheet::initTradeTable(m_form.buyerTableWidget);
    KXOrganSheet::initTradeTable(m_form.sellerTableWidget);
    // Created before the download event and the photo clicks are hooked up, because
    // onDownloadedImagesFinished and openImage use m_photos without testing it.
    m_photos = std::make_unique<KXShopPhotos>(
            m_form.labelShopImg, QList<QIconLabel *>{m_form.labelShopImg1, m_form.labelShopImg2, m_form.labelShopImg3});
    // SLOT turns the signature into text, so renaming the slot or changing its parameter types
    // still compiles here; keep the two in step by hand.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(onDownloadedImagesFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
    m_form.listWidget->setItemData(new CListItemWidgetData);

    // The calendar has no parent widget, so the unique_ptr is its only owner. As a Qt::Popup it is
    // a window of its own and closes when the user clicks outside it.
    m_calendar = std::make_unique<QCalendarWidget>();
    m_calendar->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_calendar->setWindowOpacity(0.99);
    m_calendar->setFixedSize(250, 210);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Days outside this range cannot be picked. The upper end is read once, when the tabs are set
    // up.
    m_calendar->setDateRange(QDate(2017, 1, 1), BeiJingTime::today());

    connect(m_calendar.get(), &QCalendarWidget::clicked, this, &COrganizationPage::onCalendarClicked);
    // The signal also fires when code changes the current index, not just the user, so filling a
    // box reaches onComboBoxChange too. QOverload picks the variant that carries the index.
    for (COrganizationPageForm::ComboBox *box :
         {m_form.comboboxMyEmployee, m_form.comboBoxOtherEmployee, m_form.comboBoxFiles})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &COrganizationPage::onComboBoxChange);
    connect(m_form.listWidget, &QListWidget::itemClicked, this, &COrganizationPage::OnItemClicked);
    for (QIconLabel *label : {m_form.labelShopImg1, m_form.labelShopImg2, m_form.labelShopImg3})
        connect(label, &QIconLabel::clicked, this, &COrganizationPage::openImage);
    m_form.graphicsView->clearMessages();
    m_form.graphicsView->updateItems();
}

// Shows whatever m_organInfo.organ holds at the time of the call, so it has to be called again
// after that data changes.
void COrganizationPage::updateYellowPage()
{
    KXOrganSheet::fill(KXOrganSheet::rowsOf(m_form.scrollAreaWidgetContents, "labelNick"), m_organInfo.organ, true);
}

void COrganizationPage::onDownloadedImagesFinished(const KXFileInfo &file, uint ret)
{
    m_photos->downloadFinished(file, ret);
}

void COrganizationPage::openImage(QString imgName)
{
    m_photos->openViewer(imgName);
}

// Returns an empty string when there is no logged-in user or no tools host is configured;
// loadHistoryOrderPage takes that as the sign not to load.
QString COrganizationPage::historyOrderAddress() const
{
    using COrganizationPageTabsLocal::encoded;
    KXUser *me = contextService()->GetMySelf();
    if (!me || KXConfiger::instance()->getToolsHost().isEmpty())
        return QString();
    // Read once into a variable, so the host tested before the token is added is the same host the
    // final address uses.
    const QString base = KXPageAddress::base();
    QString query = QStringLiteral("?channel=PC&appCode=APP&userId=")
        + encoded(me->getExtendParam(QStringLiteral("userId"), COrganizationPageTabsLocal::kBusiness).toString())
        + QStringLiteral("&userbuid=") + encoded(me->getID()) + QStringLiteral("&organId=") + encoded(me->getOrgId());
    // The access token goes only to the service's own hosts.
    if (KXBusiUtils::isServiceAddress(QUrl(base)))
        query += QStringLiteral("&accessToken=")
            + encoded(me->getExtendParam(QStringLiteral("accessToken"), COrganizationPageTabsLocal::kBusiness).toString());
    // orgID carries the page's m_organId, whereas organId earlier in the query is the user's own
    // organisation. The two names differ mainly in case and must not be swapped.
    query += QStringLiteral("&isDialog=1&orgID=") + encoded(m_organId);
    // Where localPrefix yields "wyx.html#", the route and the whole query stand after the '#'.
    // They are then part of the URL fragment, which a browser does not send with the page request.
    return base + KXPageAddress::localPrefix(QStringLiteral("wyx.html#")) + QStringLiteral("/tools/dialog/historyorder")
        + query;
}

QString COrganizationPage::documentAddress() const
{
    // arg binds to the last literal alone, before the pieces are joined. Run on the joined text,
    // it could take a percent escape such as %20 from userQuery for a place marker.
    return KXPageAddress::base() + KXPageAddress::localPrefix(QStringLiteral("wyx.html#"))
        + QStringLiteral("/tools/dialog/document") + KXPageAddress::userQuery()
        + QStringLiteral("&linkOrganID=%1&isDialog=1").arg(COrganizationPageTabsLocal::encoded(m_organId));
}

QString COrganizationPage::shopAddress() const
{
    // The local server serves nothing outside its page package, so while it
    // runs the shop is a route of the package's page, as its sibling tabs are.
    return KXPageAddress::base() + KXPageAddress::localPrefix(QStringLiteral("wyx.html#"))
        + QStringLiteral("/business/salerStore") + KXPageAddress::userQuery()
        + QStringLiteral("&puborganid=%1&grpId=%2&isDialog=1")
                  .arg(COrganizationPageTabsLocal::encoded(m_organId))
                  .arg(m_groupId);
}

void COrganizationPage::loadHistoryOrderPage()
{
    // An empty address leaves the browser frame as it was.
    const QString address = historyOrderAddress();
    if (!address.isEmpty())
        m_form.frameHistoryOrder->loadUrl(address, true);
}

// documentAddress includes a fixed route and so is not empty, which is why there is no test here
// as in loadHistoryOrderPage.
void COrganizationPage::loadDocumentPage()
{
    m_form.frameDocument->loadUrl(documentAddress(), true);
}

void COrganizationPage::loadShopPage()
{
    m_form.frameOrganShop->loadUrl(shopAddress(), true);
}

// Clearing and refilling the boxes changes their current index, so onComboBoxChange runs several
// times during this method. The checks in reloadChatRecords have to cope with boxes that are still
// empty.
void COrganizationPage::initChatRecordFilters()
{
    m_form.comboboxMyEmployee->clear();
    // The id goes in as item data because nicknames may repeat; two colleagues with the same
    // nickname can still be told apart.
    for (const OrganEmployeeInfo &colleague : DataContext::getMyColleagues())
        m_form.comboboxMyEmployee->addItem(colleague.nickName, colleague.id);
    m_form.comboBoxOtherEmployee->clear();
    m_form.comboBoxFiles->clear();
    m_form.comboBoxFiles->addItems({QStringLiteral("全部"), QStringLiteral("图片"), QStringLiteral("文件")});
    m_form.labelCalendarVal->setText(BeiJingTime::today().toString(QStringLiteral("yyyy-MM-dd")));
    // With no colleagues the box is empty and its index stays at -1, which reloadChatRecords reads
    // as nothing chosen.
    m_form.comboboxMyEmployee->setCurrentIndex(0);
    m_form.comboBoxFiles->setCurrentIndex(0);
}

void COrganizationPage::on_pushButtonCalendar_clicked()
{
    // The 280 and 200 pixels are fixed offsets tied to the present layout: a mapped point of (100,
    // 50) puts the calendar at (380, 250). A change to the title frame's place or parent calls for
    // new offsets.
    const QPoint at = mapToGlobal(m_form.frameRecordTitle->geometry().topLeft());
    m_calendar->move(at.x() + 280, at.y() + 200);
    m_calendar->show();
}

void COrganizationPage::onCalendarClicked(QDate date)
{
    m_calendar->hide();
    // Has to come before the reload, which reads the day from this label.
    m_form.labelCalendarVal->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    reloadChatRecords();
}

// The index is ignored because one slot serves three boxes and the reload looks at all the filters
// itself.
void COrganizationPage::onComboBoxChange(int)
{
    reloadChatRecords();
}

// Loads only when both employee boxes have a current entry, the file type and date texts are not
// empty, and m_loaded is set. Otherwise it returns and leaves the present list untouched.
void COrganizationPage::reloadChatRecords()
{
    const auto chosen = [](const QComboBox *box) { return box->count() > 0 && box->currentIndex() >= 0; };
    if (!chosen(m_form.comboboxMyEmployee) || !chosen(m_form.comboBoxOtherEmployee)
        || m_form.comboBoxFiles->currentText().isEmpty() || m_form.labelCalendarVal->text().isEmpty() || !m_loaded)
        return;
    loadChatSessions();
}

// The list starts empty at every load, so no row is shown twice.
void COrganizationPage::loadChatSessions()
{
    // Rows and m_sessionIds are cleared together and later filled together, one id for each row.
    m_form.listWidget->clear();
    m_sessionIds.clear();
    // Holds copies of time and id instead of session pointers; the session is looked up again by
    // id when its row is built.
    QList<QPair<quint64, QString>> sessions;
    // The list hands out untyped pointers and static_cast checks nothing, so its entries must
    // really be ChatSession objects. Null entries and hidden sessions are left out.
    for (void *object : contextService()->GetSpecificList(QStringLiteral("Session"))) {
        auto *session = static_cast<ChatSession *>(object);
        if (session && !session->isHidden())
            sessions.append({session->getLastTime(), session->getID()});
    }
    // Newest first: times 5, 9, 9 become 9, 9, 5, and the stable sort keeps the two equal ones in
    // their incoming order. The comparison must stay a strict >, as >= would break the ordering
    // rule std::stable_sort relies on.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const QPair<quint64, QString> &a, const QPair<quint64, QString> &b) { return a.first > b.first; });
    for (const auto &entry : qAsConst(sessions)) {
        ChatSession *session = ChatSession::getSession(entry.second);
        if (!session)
            continue;
        CKXListItem *item = m_form.listWidget->addListItem(new ChatListItemWidget);
        // OnItemClicked reads this id back to find the conversation to show.
        item->setSessionID(entry.second);
        const SessionBusiType kind = session->busiType();
        // Both conditions must hold for item type 1: session type 1 with SessionUnion gives 1,
        // while session type 2 with SessionUnion, or type 1 with some other kind, gives 0.
        item->setItemType(int(session->getType()) == 1 && (kind == SessionGroupRoom || kind == SessionUnion) ? 1 : 0);
        m_sessionIds.append(entry.second);
    }
}

void COrganizationPage::OnItemClicked(QListWidgetItem *item)
{
    m_form.listWidget->setCurrentItem(item);
    // A null item or a row of another class makes the cast yield null, and the message view then
    // keeps what it shows.
    auto *row = dynamic_cast<CKXListItem *>(item);
    if (!row)
        return;
    const QString sessionId = row->getSessionID();
    CTRVGraphicsView *view = m_form.graphicsView;
    // The old messages go first, then the view is configured for the new session id, and only then
    // are messages loaded; loading earlier would still use the previous row's configuration.
    view->clearMessages();
    view->configure(new CKXChatViewConfiguration(CKXChatViewMode(1), 1000, new MyChatViewModelAccess(sessionId), 5));
    // The session may no longer be found by its id. Then only this setting is skipped, and the
    // load below still runs with the access object built from the id.
    if (ChatSession *session = ChatSession::getSession(sessionId))
        view->setShowAllMessages(session);
    view->loadMessagePage(0, CTRVGraphicsView::kAllTypes);
    view->updateItems();
}
