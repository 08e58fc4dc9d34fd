/*
 * Searches, lists and pages the canned replies held by the data context, and syncs them with the
 * server. A load filters and sorts the context's list into m_results; paging then draws rows from
 * m_results without searching again. A sync uploads the use counts and fetches a new list on the
 * pool, after which applySync settles the context and the rows are redrawn. List and counts live
 * in the context, so they outlast the dialog.
 */
#include "business/chat/QuickReplyDlg.h"

#include "business/api/ApiResponses.h"
#include "business/api/ApiService.h"
#include "business/chat/QuickReplyItemWidget.h"
#include "business/context/DataContext.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CPageWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace QuickReplyDlgLocal {

// Ordering for std::sort, which needs equal replies to compare false both ways. The text step
// separates codes with the same number: "07" and "7" both read as 7, and "07" then goes first.
bool comesBefore(const QuickReply &a, const QuickReply &b)
{
    if (a.useCountLastMonth != b.useCountLastMonth)
        return a.useCountLastMonth > b.useCountLastMonth;
    // toInt gives 0 for text that is not a number and for a number beyond int's range, so with
    // equal use such codes come before "1".
    const int numberA = a.shortcut.toInt();
    const int numberB = b.shortcut.toInt();
    if (numberA != numberB)
        return numberA < numberB;
    return a.shortcut < b.shortcut;
}

} // namespace QuickReplyDlgLocal

QuickReplyDlg::QuickReplyDlg(const QString &sessionId, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
    , m_sessionId(sessionId)
{
    // Has to come first: the connections and the first load below use the widgets it creates.
    buildForm();
    setTitle(QStringLiteral("快捷回复"));
    setFixedSize(420, 430);
    connect(m_pushButtonUpdate, &QCheckBox::clicked, this, &QuickReplyDlg::OnPushButtonUpdateClicked);
    connect(m_pushButtonSearch, &QPushButton::clicked, this, &QuickReplyDlg::OnPushButtonSearchClicked);
    connect(m_lineEditSearch, &QLineEdit::returnPressed, this, &QuickReplyDlg::OnPushButtonSearchClicked);
    connect(m_pageWidget, &CPageWidget::sgJumpToPage, this, &QuickReplyDlg::OnPageChanged);
    loadQuickReplyList(QString(), kRowsPerPage);
}

void QuickReplyDlg::buildForm()
{
    QWidget *content = getParent();
    content->resize(418, 390);
    auto *grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    m_lineEditSearch = new QLineEdit(content);
    m_lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    m_lineEditSearch->setPlaceholderText(QStringLiteral("请输入代码或内容关键字搜索"));
    m_lineEditSearch->setMinimumHeight(30);
    m_lineEditSearch->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid #d3dce6;color:#222222;font:14px}"
                                                   "QLineEdit:focus{border:1px solid #20a0ff;}"));
    grid->addWidget(m_lineEditSearch, 0, 0, 1, 3);

    m_pushButtonSearch = new QPushButton(QStringLiteral("搜索"), content);
    m_pushButtonSearch->setObjectName(QStringLiteral("pushButtonSearch"));
    m_pushButtonSearch->setFixedSize(60, 30);
    m_pushButtonSearch->setStyleSheet(QStringLiteral(
            "QPushButton{color:#ffffff;font:14px;background-color:#29A1F7;border:0px;border-radius:2px;}"
            "QPushButton:hover{background-color:#4ab0fb;}QPushButton:pressed{background-color:#2087d3;}"));
    grid->addWidget(m_pushButtonSearch, 0, 3);

    m_listWidget = new QListWidget(content);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setMinimumSize(400, 300);
    // A page of ten rows at 30 px each fills the 300 px minimum height, so it fits without scroll
    // bars.
    m_listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listWidget->setStyleSheet(QStringLiteral(
            "QListWidget{border:0px;outline:0px;background-color:#f9fafc;font:14px;}"
            "QListWidget::item{height:30px;}QListWidget::item:hover{background-color:#E1EDF7;}"
            "QListWidget::item:selected{background-color:#C6E3F8;}"));
    grid->addWidget(m_listWidget, 1, 0, 1, 4);

    m_pushButtonUpdate = new QCheckBox(QStringLiteral("同步数据"), content);
    m_pushButtonUpdate->setObjectName(QStringLiteral("pushButtonUpdate"));
    m_pushButtonUpdate->setFixedSize(90, 26);
    m_pushButtonUpdate->setCursor(Qt::PointingHandCursor);
    m_pushButtonUpdate->setStyleSheet(QStringLiteral(
            "QCheckBox{border:1px solid #209ffc;border-radius:4px;font:12px;color:#2087d3;padding-left:6px;}"
            "QCheckBox:hover{background-color:#e3effe;}"
            "QCheckBox:pressed{background-color:#209ffc;color:#ffffff;}"
            "QCheckBox::indicator{width:20px;height:20px;image:url(:/Resources/msgpage/sync_nor.png);}"
            "QCheckBox::indicator:pressed{image:url(:/Resources/msgpage/sync_hover.png);}"));
    grid->addWidget(m_pushButtonUpdate, 2, 0, 1, 2);

    m_pageWidget = new CPageWidget(content);
    m_pageWidget->setObjectName(QStringLiteral("pageWidget"));
    m_pageWidget->setMinimumHeight(26);
    grid->addWidget(m_pageWidget, 2, 2, 1, 2);
}

// Collects copies and sorts those, so the list passed in keeps its own order.
QList<QuickReply> QuickReplyDlg::matchingReplies(const QList<QuickReply> &replies, const QString &keyword)
{
    QList<QuickReply> matches;
    for (const QuickReply &reply : replies) {
        if (keyword.isEmpty() || reply.shortcut.contains(keyword) || reply.content.contains(keyword))
            matches.append(reply);
    }
    // std::sort is not stable: replies equal in use count and code may come out in either order.
    std::sort(matches.begin(), matches.end(), QuickReplyDlgLocal::comesBefore);
    return matches;
}

// Appends rows for the results from first on, at most count of them and cut to what exists. With
// 23 results, first 20 and count 10 give end 23 and three rows; a first beyond the end adds none.
// It does not clear the list, so callers do that before.
void QuickReplyDlg::addRows(int first, int count)
{
    const int end = qMin(first + count, m_results.size());
    for (int i = qMax(0, first); i < end; ++i) {
        auto *item = new QListWidgetItem(m_listWidget);
        auto *row = new QuickReplyItemWidget(m_results.at(i), m_listWidget);
        // Only the height matters here, taken from the row's fixed height; a width of 0 keeps long
        // replies from asking for a wider list.
        item->setSizeHint(QSize(0, row->height()));
        m_listWidget->addItem(item);
        // The list owns the row widget from here on, so clear() removes it together with its
        // connection.
        m_listWidget->setItemWidget(item, row);
        connect(row, &QuickReplyItemWidget::sgSendQuickReply, this, &QuickReplyDlg::sgSendQuickReply);
    }
}

// Rebuilds m_results from the context's present list, draws the first rowCount rows and resets the
// pager to the new total. The callers pass kRowsPerPage, the same page size the pager is given, so
// the rows drawn are exactly those of page 1.
void QuickReplyDlg::loadQuickReplyList(const QString &keyword, int rowCount)
{
    m_listWidget->clear();
    m_results = matchingReplies(DataContext::getQuickReplyList(), keyword);
    addRows(0, rowCount);
    // Every new list, a new search included, starts at page 1.
    m_pageWidget->setPageInfo(m_results.size(), kRowsPerPage, 1);
}

// Typing alone does not search; the field is read only here, on the button or on Return.
void QuickReplyDlg::OnPushButtonSearchClicked()
{
    loadQuickReplyList(m_lineEditSearch->text(), kRowsPerPage);
}

// Draws one page of m_results as the last load left it, so text typed since then has no effect.
// Page 3 starts at index (3 - 1) * 10 = 20.
void QuickReplyDlg::OnPageChanged(int page)
{
    m_listWidget->clear();
    // Page numbers below 1 show the first page rather than reaching before
    // the start of the list.
    const int shown = qMax(1, page);
    addRows((shown - 1) * kRowsPerPage, m_pageWidget->rowCountOfPage(shown));
}

// Works from a snapshot of the counts taken at the click: the same snapshot is uploaded and later
// subtracted, which is what lets uses counted in between survive. With no count above zero the
// snapshot is empty, and the sync still runs and fetches the list.
void QuickReplyDlg::OnPushButtonUpdateClicked()
{
    QuickReplyFrequencyBody used;
    for (const QuickReplyFrequency &frequency : qAsConst(DataContext::getQuickReplyFrequency())) {
        if (frequency.count > 0)
            used.replyList.append(frequency);
    }
    // One upload at a time: a second click would send the same uses again.
    // The counts are the data context's: they are settled even when the
    // dialog was closed meanwhile, after a failure too (the uses not taken
    // stay to be sent, a list that came is taken). A refusal or no answer of
    // either step is told.
    auto sync = std::make_shared<QuickReplySync>(); // filled on the pool, read once answered
    // Carries applySync's result from settle to show, which are separate closures; settle has to
    // run before show for the value to mean anything.
    auto reloaded = std::make_shared<bool>(false);
    // Captures no dialog pointer and works on the context alone, so it can run after the dialog is
    // gone. show, in contrast, draws in the dialog.
    const auto settle = [used, sync, reloaded] { *reloaded = applySync(used, *sync); };
    const auto show = [this, reloaded] {
        // Loads with an empty keyword, so after a sync the whole list is shown, whatever the
        // search field holds.
        if (*reloaded)
            loadQuickReplyList(QString(), kRowsPerPage);
    };
    // A list read back that does not read leaves the counts settled and the
    // dialog as it was, and says that the uses went up.
    WriteAnswer(this)
            .named(QStringLiteral("快捷回复"))
            .holding(m_pushButtonUpdate)
            .readsValue(WriteAnswer::Reads::View)
            .revert(settle)
            .failed([show](const WriteVerdict &) { show(); })
            .send(
                    [used, sync] {
                        ApiResponse<void *> update;
                        ApiService::instance()->updateQuickReplyList(used, &update);
                        sync->uploaded = update.isSuccess();
                        // Requested whatever became of the upload: a refused upload can still
                        // bring a new list, and applySync then carries the unsent uses over to it.
                        ApiService::instance()->getQuickReplyList(QString(), &sync->list);
                        const WriteVerdict uploaded = WriteVerdict::of(update);
                        // A failed upload is the verdict reported even if the list arrived; the
                        // list's own outcome counts only once the upload was agreed.
                        return uploaded.isAgreed() ? WriteVerdict::of(sync->list) : uploaded;
                    },
                    settle, show);
}

// First subtracts what the upload took, then swaps the list in and carries the remainder over.
// With 5 uses sent and 2 more counted meanwhile, the count goes from 7 to 2, and those 2 are added
// to the new list's entry; had the upload failed, all 7 would be.
bool QuickReplyDlg::applySync(const QuickReplyFrequencyBody &used, const QuickReplySync &sync)
{
    QMap<int, QuickReplyFrequency> &counts = DataContext::getQuickReplyFrequency();
    // Uses the server has taken are not sent again, here or at exit; after a
    // failed upload they stay to be sent next time. Uses counted while the
    // request ran are kept as well.
    if (sync.uploaded) {
        for (const QuickReplyFrequency &sent : qAsConst(used.replyList)) {
            // find, not operator[], so an entry that disappeared during the request is not created
            // again.
            auto entry = counts.find(sent.id);
            if (entry != counts.end())
                entry->count = qMax(0, entry->count - sent.count);
        }
    }
    // Without a new list the counts, already reduced if the upload went through, stay as they are.
    if (!sync.list.isSuccess())
        return false;
    // A copy of the remaining uses, taken before setQuickReplyList replaces the counts they come
    // from.
    QMap<int, int> unsent;
    for (const QuickReplyFrequency &frequency : qAsConst(counts)) {
        if (frequency.count > 0)
            unsent.insert(frequency.id, frequency.count);
    }
    // A new list starts its counts afresh; what was not uploaded is kept.
    DataContext::setQuickReplyList(sync.list.getBody().list);
    for (auto it = unsent.constBegin(); it != unsent.constEnd(); ++it) {
        // operator[] adds an entry when the new list has none for this id, which is why the id is
        // written as well.
        QuickReplyFrequency &frequency = DataContext::getQuickReplyFrequency()[it.key()];
        frequency.id = it.key();
        frequency.count += it.value();
    }
    return true;
}
