#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

template<typename T>
class ApiResponse;
class CChatViewBase;
class ChatPageCalls;
class ChatPageForm;
class MsgChatTitleBar;
struct InquiryInfoBody;

// The business actions behind the title menu of the session chat page:
// purchase on behalf, quotes (with the pop-up of the room's inquiries),
// complaints, the organisation's details, a themed group chat, the member
// panel, renaming the room and leaving a service room. Pages of the business
// browser open through a UI event; windows of other areas through
// SessionPageWindows.
//
// GUI thread only. The session is looked up by id for every action and
// nothing happens once it is gone. What the server did (a room made, renamed
// or ended) reaches the client's conversations whatever became of the page;
// what the page shows of an answer only while it is open.
class MsgChatActions : public QObject
{
    Q_OBJECT
public:
    // The page (parent of the dialogs) and its form outlive the actions;
    // the title bar lends its buttons and its user lookup, calls runs the
    // page's server calls.
    MsgChatActions(CChatViewBase *page, const ChatPageForm &form, QString sessionId, MsgChatTitleBar *titleBar,
                   ChatPageCalls *calls);
    ~MsgChatActions() override;

    void purchase();
    void quote();
    void complain();
    void organDetail();
    void groupChat();
    // Shows the member panel and reads the room's details again; a read
    // that fails says so in the panel, whose link reads again.
    void chatMembers();
    void editTitle();
    void exitChat();

public slots:
    void onQuote(const QString &inqId); // empty: a new quote without an inquiry

private:
    void showInquiries(const ApiResponse<InquiryInfoBody> &reply);
    void openTab(const QString &code, const QVariantMap &params);
    void postBusinessScript(const QString &script);
    void readRoomDetails();

    CChatViewBase *m_page;
    const ChatPageForm &m_form;
    QString m_sessionId;
    MsgChatTitleBar *m_titleBar;
    ChatPageCalls *m_calls;
    QWidget *m_detailsPage = nullptr;
    QWidget *m_quoteWnd = nullptr;
};
