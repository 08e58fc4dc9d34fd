#pragma once

#include "platform/core/KXEventMessage.h"

#include <QString>
#include <QWidget>

#include <memory>

class CLineEditSearch;
class CReadFailedLine;
class KXSession;
class KXUser;
class QFrame;
class WriteAnswer;
class QIconPushButton;
class QLabel;
class QPushButton;
class QTreeWidget;
template<typename T>
class ApiResponse;
struct BusiGroupMembersBody;

// The member panel beside a room's chat page: the room's members grouped by
// organisation (owners' organisations, strict-selection companies, other
// companies, then individual users), a search field, and the actions invite,
// remove (owners only) and leave. It follows the platform's events for its
// session: event 20 rebuilds it, and room notices in the session change the
// member list or make the panel fetch the room's details again.
//
// GUI thread only. The removal request blocks the GUI thread until the
// server answers; the detail reload and the business-group member request
// run on the global pool and report back to slots of the panel.
class ChatRoomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChatRoomWidget(QWidget *parent = nullptr);
    ~ChatRoomWidget() override;

    // Binds the panel to a session and rebuilds it; an unknown session is
    // only remembered.
    void setSessionId(const QString &sessionId);
    // Rebuilds title, member tree and buttons from the context's session;
    // nothing happens for a session the context does not hold. Members the
    // context lacks are fetched without waiting and shown when they arrive.
    void refreshMembers(const QString &sessionId);
    QString sessionId() const { return m_sessionId; }
    // Above the member list: says that the room's details could not be read.
    CReadFailedLine *detailsFailedLine() const { return m_detailsFailed; }

    // A user's name in room notices: nick, and "-" with the short
    // organisation name for a user of a company.
    static QString displayName(const KXUser &user);
    // Whether a removal notice of sender may take removed out of the
    // session: the member itself leaving, or an owner of the room.
    static bool mayRemove(const KXSession &session, const QString &sender, const QString &removed);
    // Organisation ids of business-group members, gathered by every panel of
    // the process; the organisation rows read it when they are built.
    static bool isBusiGroupMember(int organId);
    // The pause before the details are fetched after the own invitation
    // notice, so that the server has taken the new members in; tests shorten it.
    static void setOwnNoticeWaitMs(int ms);

signals:
    void sg_Exit(QString sessionId);

public slots:
    void onButtonCloseClicked();
    void onButtonAddClicked();
    void onButtonExitClicked();
    void onDelMember(const QString &buId);
    void onSearchItem(const QString &key);
    void onUpdateMember(uint type, KXEventMessage msg);
    void onApiGetChatRoomDetailFinished();

private:
    static void fileBusiGroupMembers(const ApiResponse<BusiGroupMembersBody> &response);
    void setupUi();
    void loadBusiGroupMembers(int grpId);
    void reloadDetails(bool afterOwnNotice);
    void onRoomNotice(const QString &messageId);
    void showMembers(const QString &sessionId); // with the users the context has
    // Data effects of the server's answers: they run whatever became of the panel.
    static void memberRemoved(const QString &sessionId, const QString &buId);
    // panel: for the view effects of later, which run only while it lives.
    static void addChosenMembers(WriteAnswer answer, ChatRoomWidget *panel, const QString &sessionId,
                                 const QStringList &chosen);
    void addOrganRows(const QString &organId, const QString &organName, const QStringList &memberIds,
                      const QStringList &admins);
    static void sendNotice(const QString &sessionId, const QString &kind, const QString &text, const QString &linkNo);

    QFrame *m_frame = nullptr;
    QLabel *labelTitle = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QIconPushButton *pushButtonAdd = nullptr;
    CLineEditSearch *lineEditSearch = nullptr;
    QTreeWidget *treeWidgetChatMemberList = nullptr;
    QPushButton *pushButtonDelAndExit = nullptr;
    CReadFailedLine *m_detailsFailed = nullptr;

    QString m_sessionId;
};
