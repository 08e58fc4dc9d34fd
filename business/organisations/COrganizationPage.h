#pragma once

#include "business/api/records/OrganFullInfoBody.h"
#include "business/organisations/COrganizationPageForm.h"
#include "business/organisations/KXShopPhotos.h"
#include "business/widgets/CWidgetBase.h"
#include "platform/core/KXFileInfo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMotFriendPageDataBaseWnd;
class FlowLayout;
class QCalendarWidget;
class QLabel;
class QListWidgetItem;
template<typename T>
class ApiResponse;
struct OrganMemberBody;

// The page of one partner organisation inside the contacts page: a title
// card (logo, name, certified badge, labels, chat and the friend actions
// the user's rights allow) over the yellow page and the trade records; the
// documents, shop and chat-record pages are filled but kept out of the tab
// bar. The same page serves every organisation it is asked for.
//
// The profile loads on the global pool and only the reply for the
// organisation asked for last is applied; a failed load replaces the card
// and tabs with an error text. Friend requests, deletions and moves ask the
// back end in the background, their button off until the answer; the back
// end is the guard of the rights. A refusal or no answer is told once by
// the page, with the server's message where it sent one; the group chooser,
// kept until the answer, shows the hint of a reply coded "OMB-…" beside.
// GUI thread only.
class COrganizationPage : public CWidgetBase
{
    Q_OBJECT
public:
    // The choosers of other areas that the page runs. moveGroup, given the
    // present contact group, calls followUp with the chosen one while the
    // chooser still exists, which stays until followUp's done() runs, and
    // returns false when it was cancelled (as FriendTypePage::chooseThen);
    // editTags calls saved whenever the server took tags for the organisation
    // (also after its dialog was ended before the answer) and jumpToTags when
    // the user asks for the tag management. Until the client installs them,
    // both cancel.
    struct Dialogs
    {
        using FollowUp = std::function<void(int newGroupId, const std::function<void()> &done)>;
        std::function<bool(QWidget *parent, int currentGroupId, const FollowUp &followUp)> moveGroup;
        std::function<void(QWidget *parent, int groupId, int organId, const std::function<void()> &jumpToTags,
                           const std::function<void()> &saved)>
                editTags;
    };
    static void installDialogs(const Dialogs &dialogs);

    explicit COrganizationPage(int kind = 7, QWidget *parent = nullptr);
    ~COrganizationPage() override;

    const COrganizationPageForm &form() const { return m_form; }
    const OrganFullInfoBody &organInfo() const { return m_organInfo; }
    const KXShopPhotos &shopPhotos() const { return *m_photos; }
    const QStringList &chatSessionIds() const { return m_sessionIds; }
    QLabel *errorLabel() const { return m_error; }
    QWidget *labelEditor() const { return m_labelEditor; }
    bool isLoaded() const { return m_loaded; }

    // The pages' addresses for the organisation shown; empty for the order
    // history without an own user or a tools host.
    QString historyOrderAddress() const;
    QString documentAddress() const;
    QString shopAddress() const;

public slots:
    void loadOrganInfo(int groupId, int organId);
    void reloadData() override {}

signals:
    void sgDelOrganize(int nOrganID);
    void sgUpdateGroupMember();
    void sgJumpTagPage();
    void sgJumpGroupPage(int groupID);
    void sgOrganChat(int organID);

protected slots:
    void onSendMsg(int type, QWidget *item);
    void on_pushButtonChat_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonDel_clicked();
    void on_pushButtonMove_clicked();
    void onModifyLabelClicked();
    void on_pushButtonCalendar_clicked();
    void onCalendarClicked(QDate date);
    void onDownloadedImagesFinished(const KXFileInfo &file, uint ret);
    void onComboBoxChange(int);
    // A label whose reference is no photo of this organisation opens nothing.
    void openImage(QString imgName);
    void OnItemClicked(QListWidgetItem *item);
    void on_pushButtonBack_clicked();

private:
    void onApiGetOrganInfoFinished(std::unique_ptr<ApiResponse<OrganFullInfoBody>> reply);
    void onGetMemberChatUserFinished(std::unique_ptr<ApiResponse<OrganMemberBody>> reply);
    void initPage();
    void initTabs();
    void showOrganInfo(const OrganFullInfoBody &record);
    void showLoadError(const QString &text);
    void updateTitle();
    void updateLabels();
    void updateYellowPage();
    void loadHistoryOrderPage();
    void loadDocumentPage();
    void loadShopPage();
    void initChatRecordFilters();
    void reloadChatRecords();
    void loadChatSessions();
    static bool mayManage();
    // isDialog 1: the organisation is a service station, offered for pinning.
    void onFriendRequestSent(int organId, int isDialog);

    COrganizationPageForm m_form;
    CMotFriendPageDataBaseWnd *m_staff = nullptr;
    std::unique_ptr<QCalendarWidget> m_calendar;
    FlowLayout *m_labelLayout = nullptr;
    QList<QWidget *> m_labelWidgets;
    QWidget *m_labelEditor = nullptr;
    QLabel *m_error = nullptr;
    OrganFullInfoBody m_organInfo;
    QString m_organId;
    int m_groupId = 0;
    int m_kind = 7;
    bool m_loaded = false;
    std::unique_ptr<KXShopPhotos> m_photos;
    // The rows of the chat-record list, by session id: the sessions belong
    // to the context, which may drop them at any time.
    QStringList m_sessionIds;
};
