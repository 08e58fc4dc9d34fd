#pragma once

#include "business/api/records/InquiryInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the transfer dialog is asked and what it answers.
struct TransferRequest
{
    int mode = 0;           // 0 a colleague, 1 service staff or organisation, 2 business-group staff
    QStringList excludedUserIds;
    int groupId = 0;        // used in mode 2 when above 0
    QString sessionId;
};

struct TransferChoice
{
    QStringList userIds;    // the first is the target
    QStringList messageIds; // the chat record to hand over
    int kind = 0;           // 1: the target is a service organisation
};

// The windows of other parts of the client that the session chat page opens
// from its title menu. The client installs the makers at start-up; without
// one a dialog counts as cancelled and a window is not shown, which is what
// tests see unless they install their own. GUI thread only.
struct SessionPageWindows
{
    // Shows the organisation's details; existing is the window made by an
    // earlier call (null the first time). Returns the window, owned by parent.
    std::function<QWidget *(QWidget *existing, QWidget *parent, int organId)> organDetails;
    // The inquiry pop-up: made once (no parent: it is a pop-up), filled before
    // each showing. It emits sgSelInquiry(QString) when an inquiry is picked.
    std::function<QWidget *(const QString &sessionId, QWidget *page)> makeQuoteWindow;
    std::function<void(QWidget *window, const QList<InquiryInfo> &inquiries)> fillQuoteWindow;
    // The receiver of a quote in a themed room; empty when cancelled.
    std::function<QString(const QString &sessionId, QWidget *page)> chooseQuoteUser;
    // Members of a new group chat and its title; false when cancelled.
    std::function<bool(QWidget *page, const QStringList &members, int unionId, const QString &defaultTitle,
                       QStringList &userIds, QString &title)>
        chooseGroupChatUsers;
    // A new title for the chat, preset with current; false when cancelled.
    std::function<bool(QWidget *page, const QString &current, QString &title)> editChatTitle;
    // The target and the messages of a transfer; false when cancelled.
    std::function<bool(QWidget *page, const TransferRequest &request, TransferChoice &choice)> chooseTransfer;
    // The member panel of the page refreshes its list.
    std::function<void(QWidget *panel, const QString &sessionId)> refreshMembers;

    static void install(const SessionPageWindows &windows);
    static const SessionPageWindows &current();
};
