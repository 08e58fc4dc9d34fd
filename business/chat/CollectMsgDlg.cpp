/*
 * Lets the user store chosen chat messages either ungrouped or in a file group. The constructor
 * builds the form and at once asks for the first page of groups; each reply rebuilds the table,
 * whose row 0 takes the name of a new group. m_chosenGroup carries the choice from the table to
 * the OK handler, which checks it, copies the messages out of the context on the GUI thread and
 * has them sent in the background. finishCollect then closes the dialog or leaves the refused
 * messages in m_messageIds for another try. Session and message ids must be set before OK is
 * pressed.
 */
#include "business/chat/CollectMsgDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/MsgCollectProjects.h"
#include "business/api/records/ProjectFile.h"
#include "business/chat/CollectSuccessDlg.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/TextMessage.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXUser.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace CollectMsgDlgLocal {

// Draws a check box with radio button pictures, since one row at a time is marked. The box only
// mirrors the table's current row; it takes no input of its own.
const char kIndicatorStyle[] =
        "QCheckBox{padding-left:7px;}"
        "QCheckBox::indicator{width:16px;height:16px;}"
        "QCheckBox::indicator:unchecked{image:url(:/Resources/mine/radio_unchecked.png);}"
        "QCheckBox::indicator:checked{image:url(:/Resources/mine/radio_checked.png);}";
// Counted in QChars, without the ellipsis that describe() appends.
constexpr int kDescriptionLength = 20;

// The button has no text, so the tooltip is its only wording; the object name makes it reachable
// for style sheets and findChild.
QPushButton *pageButton(QWidget *parent, const char *name, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(30, 30);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *textButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(60, 30);
    return button;
}

// Removes just the editable flag. The cell must stay selectable and able to become the current
// item, because OnTableItemChanged learns of a choice that way.
QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// What the user sees of a message in a failure report.
QString describe(KXMessage *message, const QString &id)
{
    // A message missing from the context has no type to ask, so a fixed text stands for it. The id
    // serves messages that are found but yield no text.
    if (!message)
        return QStringLiteral("未找到的消息");
    QString text;
    // The type number decides the static_cast, so a case may be added only with the class its
    // messages really have; a wrong pairing is undefined behaviour. Other types leave the text
    // empty and end up shown by their id.
    switch (message->getType()) {
    case 2:
        text = static_cast<TextMessage *>(message)->text();
        break;
    case 5:
    case 6:
    case 7:
        text = static_cast<FileMessage *>(message)->name();
        break;
    default:
        break;
    }
    // Folds line breaks and runs of blanks into single spaces, so each message takes one line in
    // the list that failureText joins with newlines. A text of nothing but blanks becomes empty
    // and gives the id.
    text = text.simplified();
    if (text.isEmpty())
        return id;
    // A text of 25 characters gives its first 20 and an ellipsis, 21 in all; one of exactly 20 is
    // shown whole.
    return text.length() > kDescriptionLength ? text.left(kDescriptionLength) + QChar(0x2026) : text;
}

} // namespace CollectMsgDlgLocal

// The order matters: initWindow connects the widgets that buildForm creates and then starts the
// first page request.
CollectMsgDlg::CollectMsgDlg(QWidget *parent) : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    buildForm();
    initWindow();
}

CollectMsgDlg::~CollectMsgDlg() = default;

// Fills the template's content widget and connects the retry link; the other connections follow in
// initWindow, so the initial state set here calls none of the dialog's slots.
void CollectMsgDlg::buildForm()
{
    using namespace CollectMsgDlgLocal;
    QWidget *content = getParent();
    auto *column = new QVBoxLayout(content);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);

    auto *remarksRow = new QHBoxLayout;
    m_label = new QLabel(QStringLiteral("备注："), content);
    m_label->setObjectName(QStringLiteral("label"));
    QFont labelFont = m_label->font();
    labelFont.setPointSize(11);
    m_label->setFont(labelFont);
    m_lineEdit = new QLineEdit(content);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setPlaceholderText(QStringLiteral("选填，限20字"));
    m_lineEdit->setMinimumHeight(26);
    m_lineEdit->setStyleSheet(QStringLiteral("font:14px;"));
    remarksRow->addWidget(m_label);
    remarksRow->addWidget(m_lineEdit);
    column->addLayout(remarksRow);

    m_radioBackup = new QRadioButton(QStringLiteral("收藏至未分组文件"), content);
    m_radioBackup->setObjectName(QStringLiteral("radioButtonBackup"));
    m_radioBackup->setMinimumHeight(24);
    // Both radio buttons share one parent, so Qt keeps them exclusive. Checking this one unchecks
    // m_radioProject, and that is how on_radioButtonProject_toggled learns that the group choice
    // was left.
    m_radioBackup->setChecked(true);
    m_radioProject = new QRadioButton(QStringLiteral("收藏至文件分组"), content);
    m_radioProject->setObjectName(QStringLiteral("radioButtonProject"));
    m_radioProject->setMinimumHeight(24);
    column->addWidget(m_radioBackup);
    column->addWidget(m_radioProject);

    m_table = new QTableWidget(0, 3, content);
    m_table->setObjectName(QStringLiteral("tableWidgetProjects"));
    m_table->setHorizontalHeaderLabels({QString(), QStringLiteral("文件分组编号"), QStringLiteral("文件分组名称")});
    m_table->setFixedHeight(207);
    // A click on a row does not move the keyboard focus to the table, which leaves it to
    // OnTableItemChanged to give the focus to the new-group editor or take it away.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setMinimumSectionSize(26);
    m_projectsFailed = new CReadFailedLine(content);
    m_projectsFailed->setObjectName(QStringLiteral("projectsReadFailed"));
    m_projectsFailed->hide();
    // Repeats the page last asked for. loadProjects records index and size before it sends, so
    // they are right even though that request failed.
    connect(m_projectsFailed, &CReadFailedLine::sgRetry, this, [this] { loadProjects(m_currentPage, m_pageSize); });
    column->addWidget(m_projectsFailed);
    column->addWidget(m_table);

    auto *buttonRow = new QHBoxLayout;
    m_firstPage = pageButton(content, "pushButtonFirstPage", QStringLiteral("首页"));
    m_pageUp = pageButton(content, "pushButtonPageup", QStringLiteral("上一页"));
    m_pageDown = pageButton(content, "pushButtonPagedown", QStringLiteral("下一页"));
    m_lastPage = pageButton(content, "pushButtonLastPage", QStringLiteral("尾页"));
    m_cancel = textButton(content, "pushButtonCancel", QStringLiteral("取消"));
    m_ok = textButton(content, "pushButtonOk", QStringLiteral("确定"));
    for (QPushButton *button : {m_firstPage, m_pageUp, m_pageDown, m_lastPage})
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_ok);
    column->addLayout(buttonRow);
    m_lineEdit->setFocus();
}

void CollectMsgDlg::initWindow()
{
    setTitle(QStringLiteral("收藏"));
    setFixedSize(430, 395);
    m_table->setColumnWidth(0, 30);
    m_table->setColumnWidth(1, 120);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setHighlightSections(false);

    // Reports a change of the current item, not a click: clicking the current cell again calls
    // nothing. on_radioButtonProject_toggled has to allow for this when it drops a choice.
    connect(m_table, &QTableWidget::currentItemChanged, this, &CollectMsgDlg::OnTableItemChanged);
    connect(m_radioProject, &QRadioButton::toggled, this, &CollectMsgDlg::on_radioButtonProject_toggled);
    connect(m_firstPage, &QPushButton::clicked, this, &CollectMsgDlg::on_pushButtonFirstPage_clicked);
    connect(m_pageUp, &QPushButton::clicked, this, &CollectMsgDlg::on_pushButtonPageup_clicked);
    connect(m_pageDown, &QPushButton::clicked, this, &CollectMsgDlg::on_pushButtonPagedown_clicked);
    connect(m_lastPage, &QPushButton::clicked, this, &CollectMsgDlg::on_pushButtonLastPage_clicked);
    connect(m_ok, &QPushButton::clicked, this, &CollectMsgDlg::OnPushButtonOkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &CollectMsgDlg::OnPushButtonCancelClicked);
    // Sent although the ungrouped choice is preselected, so that the groups are there when the
    // user turns to them. Until the answer comes the table has no rows at all, not even the
    // new-group row.
    loadProjects(1, kPageSize);
}

// Switches the four buttons together without regard to the current page; the click handlers
// themselves turn down a step past either end.
void CollectMsgDlg::setPagingEnabled(bool on)
{
    for (QPushButton *button : {m_firstPage, m_pageUp, m_pageDown, m_lastPage})
        button->setEnabled(on);
}

// Pages count from 1. The index is recorded when the request starts, not when its reply arrives,
// and the choice is dropped because the rows it came from are about to be replaced.
void CollectMsgDlg::loadProjects(int pageIndex, int pageSize)
{
    m_currentPage = pageIndex;
    m_pageSize = pageSize;
    m_chosenGroup = NoGroup;
    // Paging is locked only while the group choice is active. fillProjectTable unlocks it if that
    // choice is then active, and it runs after a failed read as well.
    if (m_radioProject->isChecked())
        setPagingEnabled(false);

    // The id is read here, on the GUI thread, and copied into the request, so the background part
    // does not touch the context. Without a current user the request carries 0.
    KXUser *self = contextService()->GetMySelf();
    const int ownId = self ? self->getExtID() : 0;
    // A reply to a page the user has already left would show the wrong rows:
    // only the latest request's reply is shown. A page that could not be
    // read says so above the table, which keeps its new-group row, and the
    // link asks for the page again.
    m_projectsFailed->hide();
    // A failed read is treated as a single page without groups. The old rows and their ids are
    // dropped together, so no number from an earlier page can still resolve to a group, and row 0
    // remains for making a new one.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            m_pageCount = 1;
                            m_projects.clear();
                            m_numberToId.clear();
                            fillProjectTable();
                            m_projectsFailed->showFailure(QStringLiteral("文件分组"), verdict);
                        })
            .about(m_pageGeneration.next())
            .fetch(
                    [pageIndex, pageSize, ownId] {
                        // Filled in the background and then handed to the GUI callback; shared
                        // ownership keeps the response alive in between. The lambda captures plain
                        // values and not the dialog, so it does not depend on the dialog's
                        // lifetime.
                        auto response = std::make_shared<ApiResponse<MsgCollectProjects>>();
                        ApiService::instance()->getMsgCollectProjects(pageIndex, pageSize, ownId, QString(),
                                                                      response.get());
                        return response;
                    },
                    [this](const std::shared_ptr<ApiResponse<MsgCollectProjects>> &response) {
                        showProjects(*response);
                    });
}

// Rows and number-to-id map must come from the same reply, because OnTableItemChanged finds a
// group's id through the number shown in column 1.
void CollectMsgDlg::showProjects(const ApiResponse<MsgCollectProjects> &response)
{
    m_projectsFailed->hide();
    // A negative count is taken as 0. With 5 rows to a page, 11 groups give 11 / 5 = 2 and a
    // remainder of 1, so 3 pages; 10 groups give 2, and none gives 1.
    const int total = qMax(0, response.getRecordsCount());
    // No group at all is still one page: the one with the new-group row.
    m_pageCount = qMax(1, total / m_pageSize + (total % m_pageSize > 0 ? 1 : 0));
    m_projects = response.getBody().projects;
    m_numberToId.clear();
    for (const MsgCollectProject &project : qAsConst(m_projects))
        m_numberToId.insert(project.projectNo, project.id);
    fillProjectTable();
}

// Rebuilds the table from m_projects: row 0 for a new group, then the groups in their order, so
// group i stands in row i + 1. The name editor is created afresh, so a name typed before a page
// change is lost.
void CollectMsgDlg::fillProjectTable()
{
    using namespace CollectMsgDlgLocal;
    // Rebuilding reports item changes; the choice is already reset.
    const QSignalBlocker blocker(m_table);
    m_table->clearContents();
    m_table->setRowCount(0);
    m_table->insertRow(0);
    m_table->setItem(0, 1, readOnlyItem(QStringLiteral("新文件分组")));
    auto *name = new QLineEdit(m_table);
    name->setObjectName(QStringLiteral("lineEditNewGroup"));
    name->setPlaceholderText(QStringLiteral("必填，限20字"));
    name->setFocusPolicy(Qt::ClickFocus);
    name->setStyleSheet(QStringLiteral("QLineEdit{background:#FFFFFF;border:1px solid #D7D7D7;font:14px;}"));
    // nameEditor() finds the editor by this cell, so the two positions must stay the same.
    m_table->setCellWidget(0, 2, name);
    for (const MsgCollectProject &project : qAsConst(m_projects)) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 1, readOnlyItem(project.projectNo));
        m_table->setItem(row, 2, readOnlyItem(project.remarks));
    }
    // Column 0 is filled in a pass of its own, which gives the new-group row its indicator through
    // the same code as the groups.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto *indicator = new QCheckBox(m_table);
        indicator->setStyleSheet(QString::fromLatin1(kIndicatorStyle));
        indicator->setCursor(Qt::PointingHandCursor);
        // Lets a click on the indicator through to the table, where it selects the row; the box
        // changes only through setIndicator.
        indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        indicator->setEnabled(false);
        m_table->setCellWidget(row, 0, indicator);
        // The indicator is only drawn; the item keeps the row selectable.
        m_table->setItem(row, 0, readOnlyItem(QString()));
    }
    if (m_radioProject->isChecked())
        setPagingEnabled(true);
}

// Null as long as the table has no rows, that is until the first page request is answered, so
// callers must check the result.
QLineEdit *CollectMsgDlg::nameEditor() const
{
    return qobject_cast<QLineEdit *>(m_table->cellWidget(0, 2));
}

// A row without an indicator is passed over: cellWidget returns null for it, and qobject_cast
// hands the null on.
void CollectMsgDlg::setIndicator(int row, bool checked)
{
    if (auto *indicator = qobject_cast<QCheckBox *>(m_table->cellWidget(row, 0)))
        indicator->setChecked(checked);
}

// Moves the mark to the new row and derives m_chosenGroup from it: row 0 gives NewGroup, another
// row the id stored for its number.
void CollectMsgDlg::OnTableItemChanged(QTableWidgetItem *pCurrent, QTableWidgetItem *previous)
{
    // The old mark goes first. When the current item moves between two cells of one row, both
    // steps hit the same row, and it has to end up marked.
    if (previous)
        setIndicator(previous->row(), false);
    if (!pCurrent)
        return;
    const int row = pCurrent->row();
    setIndicator(row, true);
    // Picking a row implies the group choice. The toggled(true) this may send returns at once in
    // on_radioButtonProject_toggled, so the row just picked is kept.
    m_radioProject->setChecked(true);
    QLineEdit *name = nameEditor();
    // The name is not read here but when OK is pressed, so what is typed after the row was picked
    // still counts.
    if (row == 0) {
        if (name)
            name->setFocus();
        m_chosenGroup = NewGroup;
        return;
    }
    if (name)
        name->clearFocus();
    QTableWidgetItem *number = m_table->item(row, 1);
    if (number && m_numberToId.contains(number->text()))
        m_chosenGroup = m_numberToId.value(number->text());
}

// Acts only when the group choice is left: mark, selection and m_chosenGroup are cleared together,
// so no group stays chosen behind the ungrouped option.
void CollectMsgDlg::on_radioButtonProject_toggled(bool bToggled)
{
    if (bToggled)
        return;
    // The mark is removed by hand, since the blocker below silences the currentItemChanged that
    // would otherwise remove it.
    if (QTableWidgetItem *current = m_table->currentItem())
        setIndicator(current->row(), false);
    const QSignalBlocker blocker(m_table);
    m_table->clearSelection();
    // Not just for looks: with no current item, a later click on the same cell is a change again
    // and reaches OnTableItemChanged.
    m_table->setCurrentItem(nullptr);
    m_chosenGroup = NoGroup;
}

// m_currentPage is already 1 while page 1 is still loading, so a click during that time sends no
// second request.
void CollectMsgDlg::on_pushButtonFirstPage_clicked()
{
    if (m_currentPage != 1)
        loadProjects(1, kPageSize);
}

void CollectMsgDlg::on_pushButtonPageup_clicked()
{
    if (m_currentPage > 1)
        loadProjects(m_currentPage - 1, kPageSize);
}

// With 3 pages, page 2 leads to 3 and page 3 leads nowhere. Before the first answer the count is
// -1, so the test fails and nothing is requested.
void CollectMsgDlg::on_pushButtonPagedown_clicked()
{
    if (m_currentPage < m_pageCount)
        loadProjects(m_currentPage + 1, kPageSize);
}

void CollectMsgDlg::on_pushButtonLastPage_clicked()
{
    // Before the first reply the page count is unknown (-1): no request.
    if (m_pageCount >= 1 && m_currentPage != m_pageCount)
        loadProjects(m_pageCount, kPageSize);
}

void CollectMsgDlg::OnPushButtonCancelClicked()
{
    reject();
}

// Copies what the requests need out of the context, one entry per id and in the same order, so
// that sendCollects can work without it. A missing message keeps its entry, which lets index i
// mean the same message here and in CollectOutcome::taken.
QList<CollectMsgDlg::PendingCollect> CollectMsgDlg::pendingCollects(const QString &remarks) const
{
    IContextService *context = contextService();
    QList<PendingCollect> pending;
    for (const QString &id : qAsConst(m_messageIds)) {
        PendingCollect entry;
        entry.id = id;
        KXMessage *message = context->GetKXMessage(m_sessionId, id);
        entry.description = CollectMsgDlgLocal::describe(message, id);
        entry.found = message != nullptr;
        if (!message) {
            pending.append(entry);
            continue;
        }
        ProjectFile &file = entry.file;
        file.fileSource = 2;
        file.remarks = remarks;
        // A sender the context does not know has no organisation to link.
        if (KXUser *sender = context->GetUser(message->getSenderId()))
            file.linkOrganID = sender->getOrgId().toInt();
        // Text messages fill only the text, and images, files and audio only the file fields. An
        // entry of another type carries neither, but counts as found and is sent.
        const unsigned type = message->getType();
        if (type == 2) {
            file.text = static_cast<TextMessage *>(message)->text();
        } else if (type == KXMessageType::Image || type == KXMessageType::File || type == KXMessageType::Audio) {
            auto *fileMessage = static_cast<FileMessage *>(message);
            file.fileName = fileMessage->name();
            file.fileUrl = fileMessage->url();
            // The step through unsigned makes a negative size positive: with 32-bit integers,
            // -2147483648 becomes 2147483648. A direct conversion to double would keep the minus
            // sign.
            file.fileSize = double(unsigned(fileMessage->size()));
            file.fileType = fileMessage->ext();
        }
        pending.append(entry);
    }
    return pending;
}

// Static, so it works on its arguments alone and needs no dialog while it runs off the GUI thread.
// The id of a group created here replaces the one passed in. The requests go out one after
// another, and a refused one does not stop those behind it.
CollectMsgDlg::CollectOutcome CollectMsgDlg::sendCollects(int collectType, int group, const QString &newGroupName,
                                                          const QList<PendingCollect> &pending)
{
    CollectOutcome outcome;
    outcome.group = group;
    if (!newGroupName.isEmpty()) {
        ApiResponse<int> created;
        ApiService::instance()->newMsgCollectProject(newGroupName, &created);
        const WriteVerdict verdict = WriteVerdict::of(created);
        // Without a group the messages would be collected nowhere. A yes
        // without the group's id made the group all the same: it is not to
        // be made a second time.
        if (!verdict.isAgreed() || created.getBody() <= 0) {
            // An agreement without a usable id and an answer that could not be read both mean that
            // the group may exist by now. A plain refusal leaves this false, so failureText
            // reports the creation itself as failed.
            outcome.groupUnknown = verdict.isAgreed() || verdict.isUnread();
            return outcome;
        }
        outcome.group = created.getBody();
        outcome.created = true;
    }
    // Also set when there was no group to create. While it is false no message has been sent, and
    // taken is empty.
    outcome.groupReady = true;
    for (const PendingCollect &entry : pending) {
        // A missing message sends no request but still adds its false, which keeps taken in step
        // with pending: found, missing, found may give true, false, true.
        bool taken = false;
        if (entry.found) {
            ApiResponse<void *> response;
            ApiService::instance()->newMsgCollect(collectType, outcome.group, entry.file, &response);
            taken = response.isSuccess();
        }
        outcome.taken.append(taken);
    }
    return outcome;
}

// Checks the choice, takes a snapshot of the input and hands it to the background. A failed check
// returns before anything is sent and leaves the dialog as it was.
void CollectMsgDlg::OnPushButtonOkClicked()
{
    const QString remarks = m_lineEdit->text();
    const bool toGroup = m_radioProject->isChecked();
    // 1 goes with the ungrouped choice, 2 with a file group.
    int collectType = 1;
    QString newGroupName;
    if (toGroup) {
        collectType = 2;
        if (m_chosenGroup == NoGroup) {
            CKXMessageBox::error(this, QStringLiteral("收藏"), QStringLiteral("请选择文件分组或新建文件分组！"));
            return;
        }
        // After a run that created the group but lost some messages, m_chosenGroup holds the real
        // id. This branch is then skipped and the name stays empty, so a second try makes no
        // second group even though the name still stands in row 0.
        if (m_chosenGroup == NewGroup) {
            QLineEdit *name = nameEditor();
            newGroupName = name ? name->text() : QString();
            if (newGroupName.trimmed().isEmpty()) {
                CKXMessageBox::error(this, QStringLiteral("新文件分组"), QStringLiteral("新文件分组名称不能为空！"));
                return;
            }
        }
    }
    // The requests run on the pool, one per message; the button waits for
    // their answers so that a second click does not collect twice. The
    // outcome holds each request's own answer, so the write as a whole is
    // settled and the dialog tells what failed, with the messages; the
    // replies stay out of the application-wide report, and a failure is
    // told over the active window when the dialog is gone.
    const QList<PendingCollect> pending = pendingCollects(remarks);
    // Copied because the user can pick another row while the requests run, and that changes
    // m_chosenGroup.
    const int group = m_chosenGroup;
    WriteAnswer later(this);
    later.holding(m_ok);
    later.send(
            [collectType, group, newGroupName, pending] {
                return Written<CollectOutcome>{WriteVerdict::agreed(),
                                               sendCollects(collectType, group, newGroupName, pending)};
            },
            [later, pending](const CollectOutcome &outcome) {
                const QString failure = failureText(pending, outcome);
                if (!later.isCurrent() && !failure.isEmpty())
                    WriteAnswer::tell(nullptr, failure);
            },
            [this, toGroup, pending](const CollectOutcome &outcome) { finishCollect(toGroup, pending, outcome); });
}

QString CollectMsgDlg::failureText(const QList<PendingCollect> &pending, const CollectOutcome &outcome)
{
    // Must be tested before groupReady: an unknown group leaves that flag false as well and would
    // otherwise be reported as a plain failure to create it.
    if (outcome.groupUnknown)
        return QStringLiteral("新文件分组已提交，但未能读取服务器的答复，消息未收藏。");
    if (!outcome.groupReady)
        return QStringLiteral("新建文件分组失败，消息未收藏！");
    QStringList failed;
    for (int i = 0; i < pending.size(); ++i) {
        // value(i) gives false past the end of the list, so a message without an answer counts as
        // failed.
        if (!outcome.taken.value(i))
            failed.append(pending.at(i).description);
    }
    // The first line holds no markup, so the box shows the messages' texts as plain text.
    return failed.isEmpty() ? QString() : QStringLiteral("以下消息收藏失败：\n%1").arg(failed.join(QLatin1Char('\n')));
}

// Trouble with the new group keeps the dialog open and m_messageIds unchanged. After a partial
// failure only the messages worth another try remain, and a full success closes the dialog and
// shows the confirmation.
void CollectMsgDlg::finishCollect(bool toGroup, const QList<PendingCollect> &pending, const CollectOutcome &outcome)
{
    if (outcome.groupUnknown) {
        // The new group is among the server's groups now: the page shows it
        // where the server puts it, to be chosen instead of made again.
        loadProjects(qMax(1, m_currentPage), kPageSize);
        CKXMessageBox::error(this, QStringLiteral("新文件分组"),
                             failureText(pending, outcome) + QStringLiteral("已重新加载文件分组，请选择该分组后再收藏。"));
        return;
    }
    if (!outcome.groupReady) {
        CKXMessageBox::error(this, QStringLiteral("新文件分组"), failureText(pending, outcome));
        return;
    }
    // A second try goes to the group this one created.
    if (outcome.created)
        m_chosenGroup = outcome.group;
    QStringList retry;
    for (int i = 0; i < pending.size(); ++i) {
        // What the server refused may be tried again; a message gone from
        // the context cannot.
        if (!outcome.taken.value(i) && pending.at(i).found)
            retry.append(pending.at(i).id);
    }
    // Messages already taken leave the list, so a second OK does not collect them twice. With A
    // taken, B refused and C missing, only B is left.
    m_messageIds = retry;
    // Built from pending and not from the shortened m_messageIds, so the report also names the
    // messages that cannot be tried again.
    const QString failure = failureText(pending, outcome);
    if (!failure.isEmpty()) {
        CKXMessageBox::error(this, QStringLiteral("收藏"), failure);
        // What failed on the server may be tried again; nothing else is left.
        if (m_messageIds.isEmpty())
            reject();
        return;
    }
    // Called first, so the confirmation appears once this dialog has been accepted.
    accept();
    KXModalDialog<CollectSuccessDlg> success(new CollectSuccessDlg(this));
    success->setProjectMode(toGroup);
    success.exec();
}
