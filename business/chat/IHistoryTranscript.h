#pragma once

#include <QString>

class ChatSession;
class KXMessage;
class QWidget;

// A transcript view of the history window: it makes the items of a
// session's messages and keeps track of which messages it shows (a message
// is shown at most once). Type filter 17 stands for every message type.
// GUI thread only.
class IHistoryTranscript
{
public:
    static constexpr int kAllTypes = 17;
    static constexpr int kPageSize = 50;

    virtual ~IHistoryTranscript() = default;

    virtual QWidget *widget() = 0;
    // A non-null session becomes the view's session and paging is turned
    // off: every message of the filter is loaded.
    virtual void setShowAllMessages(ChatSession *session) = 0;
    // Adds the session's messages of the filter in time order from start.
    virtual void loadMessagePage(int start, int typeFilter) = 0;
    // Adds the messages whose time in whole seconds lies strictly between
    // the bounds; count is how many were added.
    virtual void loadMessagesByTime(unsigned after, unsigned before, int typeFilter, int &count) = 0;
    // Adds every text message whose text contains the keyword
    // (case-sensitive); count is how many were added.
    virtual void searchMessages(const QString &keyword, int &count) = 0;
    // Adds the item of one message; false when it is shown already.
    virtual bool appendMessage(KXMessage *message) = 0;
    virtual void clearMessages() = 0;
    virtual int lastPageStart() const = 0;
    virtual int nextPageStart() const = 0;
    virtual int prevPageStart() const = 0;
};
