/*
 * Fills a list widget with rows taken from a ChatSession by page, by time span or by keyword. The
 * three loaders add to what is there and go through appendMessage(), which lets a message id in
 * once; clearMessages() starts afresh. A session must be set first, otherwise the loaders add
 * nothing. m_pageStart and m_filter, kept from the last page load, drive the page-start methods.
 */
#include "business/chat/CHistoryMessageList.h"

#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/TextMessage.h"
#include "platform/core/KXMessage.h"

#include <algorithm>

namespace {

bool matches(KXMessage *message, int typeFilter)
{
    return typeFilter == IHistoryTranscript::kAllTypes || message->getType() == unsigned(typeFilter);
}

QString textOf(KXMessage *message)
{
    // The cast is unchecked: call this just for messages whose type is Text, as both callers do.
    return static_cast<TextMessage *>(message)->text();
}

// The first ten digits of the millisecond time: whole seconds.
unsigned secondsOf(KXMessage *message)
{
    return unsigned(QString::number(message->getTime()).left(10).toULongLong());
}

} // namespace

CHistoryMessageList::CHistoryMessageList(QWidget *parent)
    : QListWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CHistoryMessageList::setShowAllMessages(ChatSession *session)
{
    if (!session)
        return;
    m_session = session;
    // With paging off, loadMessagePage() adds everything from start on instead of stopping after
    // kPageSize rows.
    m_paging = false;
}

bool CHistoryMessageList::appendMessage(KXMessage *message)
{
    if (!message)
        return false;
    if (m_shown.contains(message->getID()))
        return false;
    m_shown.insert(message->getID());
    auto *row = new QListWidgetItem(message->getType() == KXMessageType::Text ? textOf(message) : QString(), this);
    row->setData(Qt::UserRole, message->getID());
    return true;
}

int CHistoryMessageList::messageCount(int typeFilter) const
{
    if (!m_session)
        return 0;
    const QList<KXMessage *> messages = m_session->getSortedMessages();
    return int(std::count_if(messages.begin(), messages.end(),
                             [typeFilter](KXMessage *message) { return matches(message, typeFilter); }));
}

void CHistoryMessageList::loadMessagePage(int start, int typeFilter)
{
    m_pageStart = start;
    m_filter = typeFilter;
    if (!m_session)
        return;
    int index = 0;
    int added = 0;
    for (KXMessage *message : m_session->getSortedMessages()) {
        if (!matches(message, typeFilter))
            continue;
        // start counts messages that pass the filter, not positions in the session.
        if (index++ < start)
            continue;
        if (m_paging && added == kPageSize)
            break;
        added += appendMessage(message);
    }
}

void CHistoryMessageList::loadMessagesByTime(unsigned after, unsigned before, int typeFilter, int &count)
{
    count = 0;
    if (!m_session)
        return;
    for (KXMessage *message : m_session->getSortedMessages()) {
        const unsigned seconds = secondsOf(message);
        // Both bounds are exclusive: after 1699999999 and before 1700000001 let in just the second
        // 1700000000.
        if (matches(message, typeFilter) && seconds > after && seconds < before)
            count += appendMessage(message);
    }
}

void CHistoryMessageList::searchMessages(const QString &keyword, int &count)
{
    count = 0;
    if (!m_session)
        return;
    for (KXMessage *message : m_session->getSortedMessages()) {
        if (message->getType() == KXMessageType::Text && textOf(message).contains(keyword, Qt::CaseSensitive))
            count += appendMessage(message);
    }
}

void CHistoryMessageList::clearMessages()
{
    clear();
    // m_shown must be emptied with the rows, or appendMessage() would refuse these messages from
    // then on.
    m_shown.clear();
}

int CHistoryMessageList::lastPageStart() const
{
    // Counted back from the end, not in whole pages: 45 messages and a page of 20 would give 25.
    return std::max(0, messageCount(m_filter) - kPageSize);
}

int CHistoryMessageList::nextPageStart() const
{
    const int next = m_pageStart + kPageSize;
    // When no message lies beyond this page, the current start is returned, so a reload stays
    // where it is.
    return next < messageCount(m_filter) ? next : m_pageStart;
}

int CHistoryMessageList::prevPageStart() const
{
    return std::max(0, m_pageStart - kPageSize);
}

QStringList CHistoryMessageList::shownIds() const
{
    QStringList ids;
    for (int row = 0; row < count(); ++row)
        ids << item(row)->data(Qt::UserRole).toString();
    return ids;
}
