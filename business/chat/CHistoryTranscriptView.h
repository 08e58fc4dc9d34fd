#pragma once

#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/IHistoryTranscript.h"

// The history window's transcript as the chat shows it: bubbles with
// sender and time, pictures and file cards, over the session it is given.
// GUI thread only; the session belongs to the context (or to the window).
class CHistoryTranscriptView : public CTRVGraphicsView, public IHistoryTranscript
{
    Q_OBJECT
public:
    // session: not owned, may be null (the view then stays empty).
    CHistoryTranscriptView(ChatSession *session, QWidget *parent);

    QWidget *widget() override { return this; }
    void setShowAllMessages(ChatSession *session) override;
    void loadMessagePage(int start, int typeFilter) override;
    void loadMessagesByTime(unsigned after, unsigned before, int typeFilter, int &count) override;
    void searchMessages(const QString &keyword, int &count) override;
    bool appendMessage(KXMessage *message) override;
    void clearMessages() override;
    int lastPageStart() const override;
    int nextPageStart() const override;
    int prevPageStart() const override;

private:
    int messageCount() const;

    ChatSession *m_history = nullptr;
    int m_start = 0;
    int m_filter = CTRVGraphicsView::kAllTypes;
};
