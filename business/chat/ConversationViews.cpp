/*
 * Keeps one process-wide set of functions that make the views of the message page. current() hands
 * out that set, which consists of placeholders until install() replaces it.
 */
#include "business/chat/ConversationViews.h"

#include "business/chat/CHistoryMessageList.h"

#include <QWidget>

namespace {

ConversationViews placeholders()
{
    ConversationViews views;
    views.chatView = [](const QString &sessionId, QWidget *parent) {
        auto *view = new QWidget(parent);
        view->setObjectName(QStringLiteral("chatView"));
        view->setProperty("sessionId", sessionId);
        return view;
    };
    views.noticeView = [](int noticeType) {
        auto *view = new QWidget;
        view->setProperty("noticeType", noticeType);
        return view;
    };
    views.historyTranscript = [](ChatSession *, QWidget *parent) -> IHistoryTranscript * {
        return new CHistoryMessageList(parent);
    };
    return views;
}

ConversationViews &installed()
{
    // Built on first use, so current() works before any install().
    static ConversationViews views = placeholders();
    return views;
}

} // namespace

void ConversationViews::install(const ConversationViews &views)
{
    // Merging starts from fresh placeholders, not from the installed set: a maker left out of a
    // second install() falls back to its placeholder.
    ConversationViews merged = placeholders();
    if (views.chatView)
        merged.chatView = views.chatView;
    if (views.noticeView)
        merged.noticeView = views.noticeView;
    if (views.historyTranscript)
        merged.historyTranscript = views.historyTranscript;
    // These members have no placeholder and may stay empty. Calling an empty std::function throws,
    // so callers must test them first.
    merged.setChatStick = views.setChatStick;
    merged.hideSendArea = views.hideSendArea;
    merged.focusInput = views.focusInput;
    merged.loadNoticeHistory = views.loadNoticeHistory;
    merged.announcement = views.announcement;
    merged.updateAnnouncement = views.updateAnnouncement;
    merged.servicePhoneWindow = views.servicePhoneWindow;
    installed() = merged;
}

const ConversationViews &ConversationViews::current()
{
    return installed();
}
