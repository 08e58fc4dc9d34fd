#include "business/chat/CHistoryTranscriptView.h"

#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/KXMessage.h"
#include "ui/CKXChatViewConfiguration.h"

#include <algorithm>

namespace CHistoryTranscriptViewLocal {

// The history window's look: both sides at full width, names and times
// above each bubble.
constexpr int kViewMode = 1;
constexpr int kTwoSideWidth = 1000;
constexpr int kTitleMode = 5;

} // namespace CHistoryTranscriptViewLocal

CHistoryTranscriptView::CHistoryTranscriptView(ChatSession *session, QWidget *parent)
    : CTRVGraphicsView(parent)
    , m_history(session)
{
    namespace L = CHistoryTranscriptViewLocal;
    if (session) {
        configure(new CKXChatViewConfiguration(CKXChatViewMode(L::kViewMode), L::kTwoSideWidth,
                                               new MyChatViewModelAccess(session), L::kTitleMode));
    }
    CTRVGraphicsView::setShowAllMessages(session);
}

void CHistoryTranscriptView::setShowAllMessages(ChatSession *session)
{
    if (!session)
        return;
    m_history = session;
    CTRVGraphicsView::setShowAllMessages(session);
}

void CHistoryTranscriptView::loadMessagePage(int start, int typeFilter)
{
    m_start = start;
    m_filter = typeFilter;
    CTRVGraphicsView::loadMessagePage(start, typeFilter);
    updateItems();
}

void CHistoryTranscriptView::loadMessagesByTime(unsigned after, unsigned before, int typeFilter, int &count)
{
    CTRVGraphicsView::loadMessagesByTime(after, before, typeFilter, &count);
    updateItems();
}

void CHistoryTranscriptView::searchMessages(const QString &keyword, int &count)
{
    CTRVGraphicsView::searchMessages(keyword, &count);
    updateItems();
}

bool CHistoryTranscriptView::appendMessage(KXMessage *message)
{
    // Only a shown message has an item to update.
    if (!message || updateMessageItem(message))
        return false;
    addMessageItem(message, 0);
    return true;
}

void CHistoryTranscriptView::clearMessages()
{
    CTRVGraphicsView::clearMessages();
}

int CHistoryTranscriptView::messageCount() const
{
    if (!m_history)
        return 0;
    const QList<KXMessage *> messages = m_history->getSortedMessages();
    const int filter = m_filter;
    return int(std::count_if(messages.begin(), messages.end(), [filter](KXMessage *message) {
        return filter == CTRVGraphicsView::kAllTypes || message->getType() == unsigned(filter);
    }));
}

int CHistoryTranscriptView::lastPageStart() const
{
    return std::max(0, messageCount() - CTRVGraphicsView::kPageSize);
}

int CHistoryTranscriptView::nextPageStart() const
{
    const int next = m_start + CTRVGraphicsView::kPageSize;
    return next < messageCount() ? next : m_start;
}

int CHistoryTranscriptView::prevPageStart() const
{
    return std::max(0, m_start - CTRVGraphicsView::kPageSize);
}
