/*
 * Shows the history of one conversation in three filtered tabs and a search page, four transcript
 * views over the same session. Picking a day empties the tabs, asks the server for that day, and
 * refills them from the session by time once the answer is in; a keyword search looks just through
 * what the session holds. m_dayStart, m_dayEnd and m_daySearch carry the latest day request across
 * that wait. The stack index, the button id and the index into m_views are the same number, which
 * much of the code relies on.
 */
#include "business/chat/CHistoryRecord.h"

#include "business/cef3/CPhpDialog.h"
#include "business/chat/ConversationViews.h"
#include "business/chat/DayCalendar.h"
#include "business/chat/IHistoryTranscript.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionHistory.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/BeiJingTime.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/editors/CLineEditClear.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "ui/CKXMessageBox.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Indexed by tab, in the order all, files, images. The search page has no entry here, so loops
// that read it stop at TabPic and reloadTab() turns the search page away.
const int kTabFilters[3] = {IHistoryTranscript::kAllTypes, int(KXMessageType::File), int(KXMessageType::Image)};

const char kTabStyle[] = "QPushButton{border:1px solid #d3dce6;color:#999999;font-size:14px;background:transparent;}"
                         "QPushButton:checked{border:0px;background-color:#4ab0fb;color:#ffffff;}";
// Names both widget classes because a transcript may be the plain list or a graphics view,
// depending on what ConversationViews supplies.
const char kViewStyle[] = "QListWidget,QGraphicsView{background-color:#f9fafc;border:0px;}"
                          "QScrollBar:vertical{width:7px;}";

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, QSize size)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // A default QSize() is invalid and leaves the button to its layout; the return button is made
    // that way.
    if (size.isValid())
        button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QGroupBox *makeBar(QWidget *parent, const char *name, int height, const char *style)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedHeight(height);
    box->setStyleSheet(QLatin1String(style));
    return box;
}

} // namespace

CHistoryRecord::CHistoryRecord(QString sessionId, QWidget *parent)
    : QFrame(parent)
    , m_sessionId(std::move(sessionId))
{
    // The session has to be settled before setupForm(), which hands m_session to the views it
    // creates. m_session points either at the registered session or at the window's own one.
    m_session = ChatSession::getSession(m_sessionId);
    if (!m_session) {
        // A loose session owns the messages filed in it: the window frees
        // them with it.
        m_ownSession = std::shared_ptr<ChatSession>(new ChatSession, [](ChatSession *session) {
            session->clearMessages();
            delete session;
        });
        m_ownSession->setID(m_sessionId);
        m_session = m_ownSession.get();
    }
    setupForm();
    initWindow();
    // Covers the search page too, which needs the session for searchMessages(); the loop below
    // fills just the three tabs.
    for (IHistoryTranscript *view : m_views)
        view->setShowAllMessages(m_session);
    for (int tab = TabAll; tab <= TabPic; ++tab)
        m_views[tab]->loadMessagePage(0, kTabFilters[tab]);
    m_labelCalendarVal->clear();
    m_framePageOperator->hide();
}

CHistoryRecord::~CHistoryRecord()
{
    // The calendar is created without a parent, so no Qt parent deletes it and the window has to.
    delete m_calendar;
    // The transcript views show the session's messages: they go first.
    delete m_stack;
    // For a registered session m_ownSession is empty and this does nothing: that session lives on
    // after the window.
    m_ownSession.reset();
}

CHistoryRecord *CHistoryRecord::showInDialog(const QString &sessionId, const QDate &day, const QString &title)
{
    CPhpDialog *dialog = CPhpDialog::create(800, 700, getMainWindow(), Qt::NonModal);
    auto *window = new CHistoryRecord(sessionId);
    dialog->setTitle(title);
    dialog->setZoom(false);
    dialog->setContentWidget(window);
    dialog->show();
    // Returns before the day has loaded. The 100 ms are counted from the server's answer, not from
    // this call, and put off the refill of the tabs.
    window->searchDateMsgs(day, 100);
    return window;
}

void CHistoryRecord::setupForm()
{
    resize(738, 640);
    setWindowTitle(QStringLiteral("Form"));
    auto *mainLayout = new QHBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("horizontalLayoutMain"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameHistory"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(QStringLiteral(".QFrame{border:0px;}"));
    mainLayout->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    // Tabs and the date.
    QGroupBox *options = makeBar(frame, "groupBoxOption", 50,
                                 ".QGroupBox{background-color:#F9FAFC;border-bottom:1px solid #d3dce6;"
                                 "border-top:0px;border-left:0px;border-right:0px;}");
    auto *optionLayout = new QHBoxLayout(options);
    optionLayout->setSpacing(10);
    optionLayout->setContentsMargins(10, 10, 10, 10);
    const char *tabNames[3] = {"pushButtonAll", "pushButtonFile", "pushButtonPic"};
    const QString tabTexts[3] = {QStringLiteral("全部"), QStringLiteral("文件"), QStringLiteral("图片")};
    // The buttons are made checkable here but become exclusive later, when initWindow() puts them
    // into m_tabGroup.
    for (int tab = 0; tab < 3; ++tab) {
        m_tabButtons[tab] = makeButton(options, tabNames[tab], tabTexts[tab], QSize(68, 30));
        m_tabButtons[tab]->setCheckable(true);
        m_tabButtons[tab]->setStyleSheet(QLatin1String(kTabStyle));
        optionLayout->addWidget(m_tabButtons[tab]);
    }
    optionLayout->addStretch();
    auto *dateFrame = new QFrame(options);
    dateFrame->setObjectName(QStringLiteral("frameDateChoose"));
    dateFrame->setFixedHeight(30);
    dateFrame->setStyleSheet(
            QStringLiteral(".QFrame{border:1px solid #d3dce6;border-radius:2px;background-color:transparent;}"));
    auto *dateLayout = new QHBoxLayout(dateFrame);
    dateLayout->setSpacing(6);
    dateLayout->setContentsMargins(4, 0, 4, 0);
    m_labelCalendar = new QLabel(QStringLiteral("日期："), dateFrame);
    m_labelCalendar->setObjectName(QStringLiteral("labelCalendar"));
    m_labelCalendarVal = new QLabel(dateFrame);
    m_labelCalendarVal->setObjectName(QStringLiteral("labelCalendarVal"));
    for (QLabel *label : {m_labelCalendar, m_labelCalendarVal})
        label->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#666666;border:0px;}"));
    QPushButton *calendarButton = makeButton(dateFrame, "pushButtonCalendar", QString(), QSize(20, 20));
    calendarButton->setToolTip(QStringLiteral("日期"));
    calendarButton->setStyleSheet(QStringLiteral("QPushButton{border:0px;image:url(:/Resources/Historyrecord/calendar.png);}"
                                                 "QPushButton:hover{image:url(:/Resources/Historyrecord/calendar2.png);}"));
    dateLayout->addWidget(m_labelCalendar);
    dateLayout->addWidget(m_labelCalendarVal);
    dateLayout->addWidget(calendarButton);
    optionLayout->addWidget(dateFrame);
    column->addWidget(options);
    connect(calendarButton, &QPushButton::clicked, this, &CHistoryRecord::on_pushButtonCalendar_clicked);

    // The tab pages and the search page.
    m_stack = new QStackedWidget(frame);
    m_stack->setObjectName(QStringLiteral("stackedWidgetChatView"));
    const ConversationViews &views = ConversationViews::current();
    const char *pageNames[4] = {"pageChatAll", "pageChatFile", "pageChatPic", "pageChatSearch"};
    const char *viewNames[4] = {"graphicsViewChatAll", "graphicsViewChatFile", "graphicsViewChatPic",
                                "graphicsViewChatSearch"};
    // Pages must be added in this order: on_menuchange() uses the button id as the stack index,
    // and reloadTab() uses the stack index on m_views. A page inserted in between would make a tab
    // show one view and reload another.
    for (int page = TabAll; page <= PageSearch; ++page) {
        auto *holder = new QWidget(m_stack);
        holder->setObjectName(QLatin1String(pageNames[page]));
        auto *layout = new QVBoxLayout(holder);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        // The search page alone gets a bar above its view, with the hit count and the way back to
        // the tabs.
        if (page == PageSearch) {
            QGroupBox *back = makeBar(holder, "groupBoxReturn", 30, "QGroupBox{background-color:#e1edf7;border:0px;}");
            auto *backLayout = new QHBoxLayout(back);
            backLayout->setSpacing(0);
            backLayout->setContentsMargins(10, 0, 0, 0);
            m_labelSearchNum = new QLabel(QStringLiteral("已搜索到0条消息记录"), back);
            m_labelSearchNum->setObjectName(QStringLiteral("labelSearchNum"));
            m_labelSearchNum->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#222222;}"));
            QPushButton *returnButton = makeButton(back, "pushButtonReturn", QStringLiteral("返回"), QSize());
            returnButton->setMinimumHeight(28);
            returnButton->setStyleSheet(QStringLiteral("QPushButton{border:0px;color:#20a0ff;background:transparent;}"
                                                       "QPushButton:hover{text-decoration:underline;}"));
            backLayout->addWidget(m_labelSearchNum);
            backLayout->addStretch();
            backLayout->addWidget(returnButton);
            layout->addWidget(back);
            connect(returnButton, &QPushButton::clicked, this, &CHistoryRecord::on_pushButtonReturn_clicked);
        }
        // The kind of view is left to the current ConversationViews; the window uses it through
        // IHistoryTranscript and its widget(), so nothing here may assume a particular widget
        // class.
        m_views[page] = views.historyTranscript(m_session, holder);
        QWidget *view = m_views[page]->widget();
        view->setObjectName(QLatin1String(viewNames[page]));
        view->setMinimumWidth(320);
        view->setStyleSheet(QLatin1String(kViewStyle));
        layout->addWidget(view);
        m_stack->addWidget(holder);
    }
    column->addWidget(m_stack);

    // The search bars.
    m_groupBoxPopupSearch = makeBar(frame, "groupBoxPopupSearch", 50, "QGroupBox{background-color:#e1edf7;border:0px;}");
    auto *popupLayout = new QHBoxLayout(m_groupBoxPopupSearch);
    popupLayout->setSpacing(10);
    popupLayout->setContentsMargins(10, 10, 0, 10);
    m_lineEditPopUpSearchKey = new CLineEditClear(m_groupBoxPopupSearch);
    m_lineEditPopUpSearchKey->setObjectName(QStringLiteral("lineEditPopUpSearchKey"));
    m_lineEditPopUpSearchKey->setFixedHeight(30);
    m_lineEditPopUpSearchKey->setPlaceholderText(QStringLiteral("搜索沟通记录"));
    QPushButton *popupSearch = makeButton(m_groupBoxPopupSearch, "pushButtonPopUpSearch", QStringLiteral("确定"),
                                          QSize(40, 30));
    popupLayout->addWidget(m_lineEditPopUpSearchKey);
    popupLayout->addWidget(popupSearch);
    column->addWidget(m_groupBoxPopupSearch);
    connect(popupSearch, &QPushButton::clicked, this, &CHistoryRecord::on_pushButtonPopUpSearch_clicked);

    QGroupBox *searchBar = makeBar(frame, "groupBoxSearch", 50, "QGroupBox{background-color:#e5e5e5;border:0px;}");
    auto *searchLayout = new QHBoxLayout(searchBar);
    searchLayout->setSpacing(0);
    searchLayout->setContentsMargins(10, 10, 10, 10);
    m_pushButtonPopupSearchShow = makeButton(searchBar, "pushButtonPopupSearchShow", QString(), QSize(34, 30));
    m_pushButtonPopupSearchShow->setCheckable(true);
    m_pushButtonPopupSearchShow->setStyleSheet(
            QStringLiteral("QPushButton{border:0px;image:url(:/Resources/Historyrecord/search_nor.png);}"
                           "QPushButton:hover:!checked{image:url(:/Resources/Historyrecord/search_hover.png);}"
                           "QPushButton:checked{image:url(:/Resources/Historyrecord/search_press.png);}"));
    searchLayout->addWidget(m_pushButtonPopupSearchShow);
    connect(m_pushButtonPopupSearchShow, &QPushButton::clicked, this,
            &CHistoryRecord::on_pushButtonPopupSearchShow_clicked);

    m_frameWideSearch = new QFrame(searchBar);
    m_frameWideSearch->setObjectName(QStringLiteral("frameWideSearch"));
    m_frameWideSearch->setFixedWidth(230);
    auto *wideLayout = new QHBoxLayout(m_frameWideSearch);
    m_lineEditWideSearchKey = new CLineEditClear(m_frameWideSearch);
    m_lineEditWideSearchKey->setObjectName(QStringLiteral("lineEditWideSearchKey"));
    m_lineEditWideSearchKey->setFixedSize(180, 30);
    m_lineEditWideSearchKey->setPlaceholderText(QStringLiteral("搜索沟通记录"));
    QPushButton *wideSearch = makeButton(m_frameWideSearch, "pushButtonWideSearch", QStringLiteral("确定"), QSize(40, 30));
    wideLayout->addWidget(m_lineEditWideSearchKey);
    wideLayout->addWidget(wideSearch);
    searchLayout->addWidget(m_frameWideSearch);
    connect(wideSearch, &QPushButton::clicked, this, &CHistoryRecord::on_pushButtonWideSearch_clicked);
    searchLayout->addStretch();

    m_framePageOperator = new QFrame(searchBar);
    m_framePageOperator->setObjectName(QStringLiteral("framePageOperator"));
    m_framePageOperator->setFixedWidth(132);
    auto *pageLayout = new QHBoxLayout(m_framePageOperator);
    pageLayout->setSpacing(4);
    // Pairs each page button with its tooltip and slot, so the loop below can build and connect
    // the four alike. The order here is the order from left to right.
    const struct
    {
        const char *name;
        const char *tip;
        void (CHistoryRecord::*slot)();
    } pageButtons[] = {
        {"pushButtonFirstPage", "首页", &CHistoryRecord::on_pushButtonFirstPage_clicked},
        {"pushButtonPageup", "上一页", &CHistoryRecord::on_pushButtonPageup_clicked},
        {"pushButtonPagedown", "下一页", &CHistoryRecord::on_pushButtonPagedown_clicked},
        {"pushButtonLastPage", "尾页", &CHistoryRecord::on_pushButtonLastPage_clicked},
    };
    for (const auto &entry : pageButtons) {
        QPushButton *button = makeButton(m_framePageOperator, entry.name, QString(), QSize(30, 30));
        // The tips are not Latin-1 text, so they are read as UTF-8, unlike the plain ASCII object
        // names.
        button->setToolTip(QString::fromUtf8(entry.tip));
        pageLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, entry.slot);
    }
    searchLayout->addWidget(m_framePageOperator);
    column->addWidget(searchBar);
}

// Sets the starting state on widgets that setupForm() has made, so it has to run after it. Both
// search inputs start hidden; the popup one comes back through its toggle button.
void CHistoryRecord::initWindow()
{
    m_groupBoxPopupSearch->hide();
    m_frameWideSearch->hide();
    m_frameWideSearch->setFixedWidth(0);
    m_labelCalendar->hide();

    m_calendar = DayCalendar::create();
    connect(m_calendar, &QCalendarWidget::clicked, this, &CHistoryRecord::on_calendar_clicked);

    m_tabGroup = new QButtonGroup(this);
    connect(m_tabGroup, &QButtonGroup::idClicked, this, &CHistoryRecord::on_menuchange);
    // The group ids are the tab numbers, so idClicked and checkedId() can be used directly as
    // stack indexes.
    for (int tab = TabAll; tab <= TabPic; ++tab)
        m_tabGroup->addButton(m_tabButtons[tab], tab);
    m_tabButtons[TabAll]->setChecked(true);
    // setChecked() alone does not emit idClicked. The click does, and it takes the stack to the
    // first tab through on_menuchange(), which is why the connection and the ids must be in place
    // before it.
    m_tabButtons[TabAll]->click();
    connect(m_lineEditPopUpSearchKey, &QLineEdit::returnPressed, this,
            &CHistoryRecord::on_pushButtonPopUpSearch_clicked);
}

IHistoryTranscript *CHistoryRecord::transcript(int page) const
{
    // Gives null for a page number outside the four pages, so a caller has to check the result.
    return page >= TabAll && page <= PageSearch ? m_views[page] : nullptr;
}

void CHistoryRecord::searchDateMsgs(QDate date, int delayMs)
{
    // The tabs are emptied at once and stay so until the answer and the delay have passed. The
    // search page keeps its results.
    for (int tab = TabAll; tab <= TabPic; ++tab)
        m_views[tab]->clearMessages();
    m_labelCalendarVal->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    // Bounds of the day in seconds. A start of 1699977600 gives an end of 1700064000; the refill
    // then passes 1699977599 and 1700064000 to the views, so the first second of the day is in and
    // the next midnight is out.
    m_dayStart = unsigned(BeiJingTime::at(date).toSecsSinceEpoch());
    m_dayEnd = m_dayStart + 86400;

    // The day is fetched on the pool and merged here, into the session as
    // it is then; a later search supersedes this one, whose page is dropped.
    const int search = ++m_daySearch;
    // The answer may come after the window is closed. The callbacks therefore hold a QPointer,
    // which turns null with the window, instead of capturing this.
    QPointer<CHistoryRecord> window(this);
    const auto target = [window, search]() -> ChatSession * {
        // Null tells the fetch that there is no session to merge into, either because the window
        // is gone or because a newer day was asked for. With searches 1 and 2 started in turn,
        // m_daySearch is 2 and the target of search 1 gives null.
        if (!window || window->m_daySearch != search)
            return nullptr;
        // A registered session is looked up again by id rather than taken from m_session, because
        // it may have been replaced or removed while the request ran.
        return window->m_ownSession ? window->m_ownSession.get() : ChatSession::getSession(window->m_sessionId);
    };
    // The user asked for the day: a day the server did not give is said, and
    // what the client holds of it is shown all the same.
    fetchServerHistoryPage(m_sessionId, date, false, target, [window, delayMs](const WriteVerdict &answer) {
        // The window is also the timer's context, so closing it during the delay cancels the
        // refill. Even a delay of 0 runs from the event loop, after this callback has returned.
        // The refill reads the day bounds as they are when it runs.
        QTimer::singleShot(delayMs, window, [window] {
            if (window)
                window->on_searchDateMsgsComplete();
        });
        // The failure is told without waiting for the delayed refill, and just when the answer
        // itself says that the user should hear of it.
        if (!answer.isAgreed() && answer.isToBeTold())
            WriteAnswer::tell(window, answer.text(QStringLiteral("获取聊天记录失败")));
    });
}

void CHistoryRecord::on_searchDateMsgsComplete()
{
    // The views add what lies strictly between their bounds: the day is
    // from its first second, included, to the next midnight, excluded.
    int count = 0;
    // Clears nothing, since searchDateMsgs() has emptied the tabs already. The interface asks for
    // a count, but it is not used here.
    for (int tab = TabAll; tab <= TabPic; ++tab)
        m_views[tab]->loadMessagesByTime(m_dayStart - 1, m_dayEnd, kTabFilters[tab], count);
}

void CHistoryRecord::runSearch(const QString &keyword)
{
    // An empty keyword is contained in every text, so a search for it would list the whole of the
    // text messages; the user is asked for a keyword instead and the current page stays.
    if (keyword.isEmpty()) {
        CKXMessageBox::information(this, QStringLiteral("搜索"), QStringLiteral("请输入搜索关键字"),
                                   CKXMessageBox::Ok, CKXMessageBox::Ok, true);
        return;
    }
    m_stack->setCurrentIndex(PageSearch);
    // Needed before each search: views skip messages they already show and leave them out of the
    // count, as CHistoryMessageList does. If the first search found A and B and the second matches
    // B and C, then without clearing A would stay and the count would be 1 instead of 2.
    m_views[PageSearch]->clearMessages();
    searchKeyMsgs(keyword);
}

void CHistoryRecord::searchKeyMsgs(const QString &keyword)
{
    int count = 0;
    m_views[PageSearch]->searchMessages(keyword, count);
    m_views[PageSearch]->widget()->show();
    m_labelSearchNum->setText(QStringLiteral("已搜索到%1条消息记录").arg(count));
}

void CHistoryRecord::keyPressEvent(QKeyEvent *event)
{
    // The search box has answered Enter already. Passed on, the key would
    // press the hosting dialog's default button, its title bar's close.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void CHistoryRecord::on_pushButtonPopUpSearch_clicked()
{
    runSearch(m_lineEditPopUpSearchKey->text());
}

void CHistoryRecord::on_pushButtonWideSearch_clicked()
{
    runSearch(m_lineEditWideSearchKey->text());
}

void CHistoryRecord::on_menuchange(int eViewIndex)
{
    // The button id is the page number, see initWindow().
    m_stack->setCurrentIndex(eViewIndex);
}

void CHistoryRecord::on_pushButtonPopupSearchShow_clicked(bool bCheck)
{
    // bCheck is the state after the click. Focus given while the box is still hidden takes effect
    // when it is shown, so the user can type at once.
    if (bCheck) {
        m_lineEditPopUpSearchKey->setFocus();
        m_groupBoxPopupSearch->show();
    } else {
        m_groupBoxPopupSearch->hide();
    }
}

void CHistoryRecord::on_calendar_clicked(QDate date)
{
    m_calendar->hide();
    // The delay is 0 because the window is already on screen; the tabs are refilled in the next
    // event loop pass after the answer.
    searchDateMsgs(date, 0);
}

void CHistoryRecord::on_pushButtonReturn_clicked()
{
    // A search changes the stack but not the checked button, so the group still knows the tab the
    // user came from.
    m_stack->setCurrentIndex(m_tabGroup->checkedId());
    m_views[PageSearch]->clearMessages();
}

void CHistoryRecord::on_pushButtonCalendar_clicked()
{
    // The calendar has no parent and is placed in screen coordinates. Its left edge lies 250
    // pixels inside the right edge of the stack: a stack at x 100 that is 738 wide puts it at 588.
    const QPoint topLeft = m_stack->mapToGlobal(QPoint(0, 0));
    m_calendar->move(topLeft.x() + m_stack->width() - 250, topLeft.y());
    m_calendar->show();
}

void CHistoryRecord::reloadTab(int (IHistoryTranscript::*pageStart)() const, bool fromStart)
{
    const int tab = m_stack->currentIndex();
    // The search page is not paged and has no filter in kTabFilters, so the page buttons do
    // nothing there.
    if (tab < TabAll || tab > TabPic)
        return;
    IHistoryTranscript *view = m_views[tab];
    // pageStart may be null just when fromStart is true, as it is not called then. The start is
    // worked out before loading, because loading a page replaces the position that the next and
    // previous starts are counted from.
    const int start = fromStart ? 0 : (view->*pageStart)();
    view->clearMessages();
    view->loadMessagePage(start, kTabFilters[tab]);
}

// The buttons run from the end of the sorted messages back to their beginning: the first page
// takes the highest start, page down lowers it, and the last page is start 0. With 45 messages and
// a page of 20 the starts would be 25, 5 and 0.
void CHistoryRecord::on_pushButtonFirstPage_clicked()
{
    reloadTab(&IHistoryTranscript::lastPageStart, false);
}

void CHistoryRecord::on_pushButtonPageup_clicked()
{
    reloadTab(&IHistoryTranscript::nextPageStart, false);
}

void CHistoryRecord::on_pushButtonPagedown_clicked()
{
    reloadTab(&IHistoryTranscript::prevPageStart, false);
}

void CHistoryRecord::on_pushButtonLastPage_clicked()
{
    reloadTab(nullptr, true);
}

void CHistoryRecord::appendMessage(KXEventMessage msg)
{
    // The event's id names the conversation and its info string the message; events of other
    // conversations are ignored.
    if (msg.getID() != m_sessionId)
        return;
    // The event carries no message, just the id to find it by. If the context does not have it,
    // nothing is added.
    KXMessage *message =
            contextService()->GetKXMessage(m_sessionId, msg.getInfoString());
    if (!message)
        return;
    const unsigned type = message->getType();
    // The first tab takes messages of any type; images and files go to their own tab as well,
    // matching kTabFilters.
    m_views[TabAll]->appendMessage(message);
    if (type == KXMessageType::Image)
        m_views[TabPic]->appendMessage(message);
    else if (type == KXMessageType::File)
        m_views[TabFile]->appendMessage(message);
    // Images are fetched at once, after the views have been given the message; a file is listed
    // without starting a download here.
    if (type == KXMessageType::Image)
        downloadMessageFile(message);
}
