#pragma once

#include "business/chat/IHistoryTranscript.h"

#include <QListWidget>
#include <QSet>

// A plain transcript view: one text row per message (its id under
// Qt::UserRole). The history window uses it until the client installs its
// chat transcript view (ConversationViews::historyTranscript).
class CHistoryMessageList : public QListWidget, public IHistoryTranscript
{
    Q_OBJECT
public:
    explicit CHistoryMessageList(QWidget *parent = nullptr);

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

    QStringList shownIds() const; // in row order

private:
    int messageCount(int typeFilter) const;

    ChatSession *m_session = nullptr;
    bool m_paging = true;
    int m_pageStart = 0;
    int m_filter = kAllTypes;
    QSet<QString> m_shown;
};
