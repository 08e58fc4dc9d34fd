/*
 * Lets the user choose one member of a conversation as the recipient of a quote, grouped by
 * organisation. Opening the dialog reads the service provider; when that read is in or has failed,
 * loadQuoteUserList gets the members' user data and showQuoteUsers draws the tree. A change of the
 * search text enters the same path at loadQuoteUserList. The tree's current row decides what
 * m_selectedUserIds holds, and the OK button accepts only when that is not empty.
 */
#include "business/chat/SelQuoteUserDlg.h"

#include "business/api/ApiResponses.h"
#include "business/api/ApiService.h"
#include "business/chat/QuoteUserItemWidget.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/RosterProvider.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/CKXMessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QPair>
#include <QPushButton>
#include <QTreeWidget>

SelQuoteUserDlg::SelQuoteUserDlg(const QString &sessionId, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
    , m_sessionId(sessionId)
{
    buildForm();
    // Connects slots named on_<object name>_<signal> to the child widgets with those object names.
    // It has to follow buildForm, which creates and names them; renaming a widget there without
    // its slot compiles but cuts the connection.
    QMetaObject::connectSlotsByName(this);
    setTitle(QStringLiteral("选择报价对象"));
    setFixedSize(210, 520);

    connect(m_readFailed, &CReadFailedLine::sgRetry, this, &SelQuoteUserDlg::readServiceProvider);
    readServiceProvider();
}

void SelQuoteUserDlg::readServiceProvider()
{
    // The request closure captures this copy and not the dialog, so it does not touch the dialog
    // while it runs.
    const QString roomId = m_sessionId;
    // Takes away the message of an earlier failure, so that a retry starts without it.
    m_readFailed->hide();
    // The dialog's own answer: nothing follows it once the dialog is gone.
    // The list leaves the service provider's user out once this read is in;
    // one that fails says so above the list, which then leaves nobody out,
    // and its link reads again.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            m_readFailed->showFailure(QStringLiteral("服务商"), verdict);
                            loadQuoteUserList();
                        })
            .fetch(
                    [roomId] {
                        // Shared so that the response filled by the request stays alive until the
                        // answer closure has read it.
                        auto response = std::make_shared<ApiResponse<SPInfo>>();
                        ApiService::instance()->getSPInfoFromRoomid(roomId, response.get());
                        return response;
                    },
                    [this](const std::shared_ptr<ApiResponse<SPInfo>> &response) { showSPInfo(*response); });
}

void SelQuoteUserDlg::buildForm()
{
    QWidget *content = getParent();
    content->resize(210, 500);
    content->setStyleSheet(QStringLiteral(
            "*{outline:0px;}QScrollBar:vertical{width:7px;background:transparent;}"
            "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    auto *grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    m_lineEditSearch = new CLineEditSearch(content);
    m_lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    m_lineEditSearch->setPlaceholderText(QStringLiteral("搜索"));
    m_lineEditSearch->setFixedHeight(30);
    m_lineEditSearch->setStyleSheet(QStringLiteral(
            "QLineEdit{background-color:#e8e8e8;border:1px solid #d3dce6;font:14px;color:#222222;"
            "padding-right:20px;}QLineEdit:focus{background-color:#ffffff;border:1px solid #20a0ff;}"));
    grid->addWidget(m_lineEditSearch, 0, 0, 1, 2);

    m_readFailed = new CReadFailedLine(content);
    m_readFailed->setObjectName(QStringLiteral("quoteUsersReadFailed"));
    // A hidden widget takes no room in the grid, so row 1 shows up only after a failed read.
    m_readFailed->hide();
    grid->addWidget(m_readFailed, 1, 0, 1, 2);

    m_tree = new QTreeWidget(content);
    m_tree->setObjectName(QStringLiteral("treeWidgetQuoteUserList"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDropIndicatorShown(false);
    // No indentation, no branch marks and no folding by the user: the organisations act as fixed
    // headings above their people.
    m_tree->setIndentation(0);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setStyleSheet(QStringLiteral(
            "QTreeWidget{background:transparent;border:0px;}"
            "QTreeWidget::item:hover{background-color:#E1EDF7;}"
            "QTreeWidget::item:selected{background-color:#C6E3F8;}"));
    grid->addWidget(m_tree, 2, 0, 1, 2);

    m_pushButtonOk = new QPushButton(QStringLiteral("确定"), content);
    m_pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    m_pushButtonOk->setFixedSize(90, 30);
    m_pushButtonOk->setDefault(true);
    m_pushButtonOk->setStyleSheet(QStringLiteral(
            "QPushButton{color:#ffffff;font:14px;background-color:#29A1F7;border:0px;border-radius:2px;}"));
    grid->addWidget(m_pushButtonOk, 3, 0);

    m_pushButtonCancel = new QPushButton(QStringLiteral("取消"), content);
    m_pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    m_pushButtonCancel->setFixedSize(90, 30);
    m_pushButtonCancel->setStyleSheet(QStringLiteral(
            "QPushButton{color:#2087d3;font:14px;background-color:#ffffff;border:1px solid #2087d3;"
            "border-radius:2px;}"));
    grid->addWidget(m_pushButtonCancel, 3, 1);
}

// With nobody chosen, a message is shown and the dialog stays open.
void SelQuoteUserDlg::on_pushButtonOk_clicked()
{
    if (!m_selectedUserIds.isEmpty()) {
        accept();
        return;
    }
    CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("请选择报价对象"), CKXMessageBox::Ok,
                               CKXMessageBox::NoButton, true);
}

void SelQuoteUserDlg::on_pushButtonCancel_clicked()
{
    close();
}

// Moves the choice along with the tree's current row: the row being left is unticked and its id
// removed before the new row's id is added, so this path holds one id at most. Headings carry a
// QLabel, for which the cast gives null; moving onto one therefore leaves nobody chosen.
void SelQuoteUserDlg::on_treeWidgetQuoteUserList_currentItemChanged(QTreeWidgetItem *current,
                                                                     QTreeWidgetItem *previous)
{
    if (previous) {
        if (auto *row = qobject_cast<QuoteUserItemWidget *>(m_tree->itemWidget(previous, 0))) {
            row->setTicked(false);
            OnSelMember(row->userId(), false);
        }
    }
    if (current) {
        if (auto *row = qobject_cast<QuoteUserItemWidget *>(m_tree->itemWidget(current, 0))) {
            row->setTicked(true);
            OnSelMember(row->userId(), true);
        }
    }
}

// Each edit lists the people again, and redrawing the tree drops the present choice.
void SelQuoteUserDlg::on_lineEditSearch_textChanged(const QString &)
{
    loadQuoteUserList();
}

void SelQuoteUserDlg::showSPInfo(const ApiResponse<SPInfo> &response)
{
    // Stored before the list is loaded, since showQuoteUsers compares the members with spBUID.
    m_spInfo = response.getBody();
    loadQuoteUserList();
}

// Adding an id already held changes nothing, so there are no duplicates and removeOne is enough to
// take an id out. Removing one that is not held has no effect.
void SelQuoteUserDlg::OnSelMember(QString id, bool isAdd)
{
    if (isAdd) {
        if (!m_selectedUserIds.contains(id))
            m_selectedUserIds.append(id);
    } else {
        m_selectedUserIds.removeOne(id);
    }
}

// If the session is not found, the tree stays as it was.
void SelQuoteUserDlg::loadQuoteUserList()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    // Members the context lacks are fetched without waiting; the list is
    // shown again once they are in.
    RosterProvider::instance()->showWithUsers(session->members(), this, [this] { showQuoteUsers(); });
}

// Sorts the matching members into two maps under the same key, then draws a heading and its people
// for each key. QMap iterates in key order, so organisations appear by the first letters of their
// names, then by id.
void SelQuoteUserDlg::showQuoteUsers()
{
    // Looked up anew instead of being passed on from loadQuoteUserList, because this can run
    // later, once missing members have arrived.
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    IContextService *context = contextService();
    KXUser *self = context->GetMySelf();
    // Without an own user the id is empty, and the comparison below then leaves out only users who
    // have no organisation id.
    const QString ownOrgan = self ? self->getOrgId() : QString();
    const QString search = m_lineEditSearch->text();
    QMap<QString, QPair<QString, QString>> organs; // key: id and name
    QMap<QString, QStringList> people;            // key: user ids in member order
    for (const QString &memberId : session->members()) {
        // Left out are members the context does not have yet, everyone from the user's own
        // organisation, the user included, and the service provider's user.
        KXUser *user = context->GetUser(memberId);
        if (!user || user->getOrgId() == ownOrgan || user->getID() == m_spInfo.spBUID)
            continue;
        // A match in either the nick or the organisation name is enough, so searching for a
        // company lists all its remaining people. An empty search matches everybody.
        if (!user->getNick().contains(search, Qt::CaseInsensitive)
            && !user->getOrgName().contains(search, Qt::CaseInsensitive))
            continue;
        // Letters "AB" with id "12" give "AB_12"; the id keeps two organisations with the same
        // letters apart.
        const QString key = KXBusiUtils::GetFirstLetters(user->getOrgName()) + QLatin1Char('_') + user->getOrgId();
        organs.insert(key, {user->getOrgId(), user->getOrgName()});
        people[key].append(user->getID());
    }

    // Moving off the chosen row first drops the choice through the usual
    // path, before clear() deletes the rows.
    m_tree->setCurrentItem(nullptr);
    m_tree->clear();
    for (auto organ = organs.constBegin(); organ != organs.constEnd(); ++organ) {
        auto *header = new QTreeWidgetItem(m_tree);
        auto *label = new QLabel;
        // Organisation names come from other companies: never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(organ.value().second);
        label->setStyleSheet(QStringLiteral("QLabel{min-height:26px;background-color:#E6E6E6;}"));
        label->setFixedHeight(26);
        m_tree->setItemWidget(header, 0, label);
        // Both maps were filled together, so each heading has at least one person below it.
        for (const QString &userId : people.value(organ.key())) {
            auto *child = new QTreeWidgetItem(header);
            m_tree->setItemWidget(child, 0, new QuoteUserItemWidget(userId, m_tree));
        }
    }
    // New items start collapsed and the user cannot unfold them here, so without this call only
    // the headings would show. It runs last, when all the rows exist.
    m_tree->expandAll();
}
