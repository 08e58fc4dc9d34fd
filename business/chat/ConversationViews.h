#pragma once

#include <QString>

#include <functional>

class ChatSession;
class IHistoryTranscript;
class QWidget;

// The widgets of the message page and the history window that other parts of the client make: the
// chat view of a conversation, the notice views of the message centre, the
// announcement strip and the customer-service phone pop-up. The client
// installs its makers at start-up; without one the page uses plain
// placeholder widgets (and no announcement or phone pop-up), which is what
// tests see. Every function runs on the GUI thread.
struct ConversationViews
{
    // A chat view for the session, parented to parent. Signals the page
    // connects by name when the view has them: closeSession(QString),
    // sgChatStick(bool), sgFocusIn().
    std::function<QWidget *(const QString &sessionId, QWidget *parent)> chatView;
    std::function<void(QWidget *view, bool stick)> setChatStick;
    std::function<void(QWidget *view)> hideSendArea;
    std::function<void(QWidget *view)> focusInput;

    // The notice view of a notice type (100, 200, 300, 500, 600), made with
    // no parent, and the loading of its stored notices.
    std::function<QWidget *(int noticeType)> noticeView;
    std::function<void(int noticeType, QWidget *view)> loadNoticeHistory;

    // The announcement strip (it manages its own visibility) and the slot
    // that reloads it; the phone pop-up, made with no parent.
    std::function<QWidget *(QWidget *parent)> announcement;
    std::function<void(QWidget *announcement)> updateAnnouncement;
    std::function<QWidget *()> servicePhoneWindow;

    // A transcript view of the history window for the session, parented to
    // parent (the window owns it through its widget); without one the
    // window shows plain text rows.
    std::function<IHistoryTranscript *(ChatSession *session, QWidget *parent)> historyTranscript;

    static void install(const ConversationViews &views);
    static const ConversationViews &current();
};
