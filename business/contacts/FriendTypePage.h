#pragma once

#include "business/api/records/OrganGroups.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "platform/core/ApiResponseHeader.h"

#include <QList>

#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QWidget;
template<typename T>
class ApiResponse;
struct OrganGroupsBody;

// Chooses one of the own organisation's default contact groups, the trade
// relation of a friend: mode 0 for a new friend ("选择交易关系"), any other
// mode to move one ("选择分组"). It only chooses: after exec() returned 1
// the opener reads currentGroupId() and makes its call while the dialog
// still exists, so hints of that reply (return codes beginning "OMB-")
// show here too. A hint other than "OMB-100" and "OMB-102" comes with a box
// of the server's message, except for a reply a write action read: that
// action tells its refusal itself, once. The groups arrive from a background
// request; the given group's counterpart (customers for suppliers and back)
// is preselected, and groups that could not be loaded are said so in the
// dialog.
class FriendTypePage : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    struct Form
    {
        QWidget *widgetHint = nullptr;
        QLabel *labelHint = nullptr;
        QPushButton *pushButtonProcess = nullptr;
        QLabel *labelQuestion = nullptr;
        QWidget *widgetBtnGroup = nullptr;
        QLabel *labelLoadError = nullptr; // shown when the groups could not be loaded
        QPushButton *pushButtonCancel = nullptr;
        QPushButton *pushButtonOk = nullptr;
    };

    FriendTypePage(int mode, int groupId, QWidget *parent = nullptr);

    // Runs a chooser of mode and groupId modal over parent. When a group was
    // chosen, calls followUp with its id and returns true; the chooser, a
    // hidden child of parent, lives on until followUp's done() runs, so that
    // it hears the reply of the call followUp makes (parent deleted first
    // takes it along). False, the chooser gone, when it was cancelled.
    using FollowUp = std::function<void(int groupId, const std::function<void()> &done)>;
    static bool chooseThen(int mode, int groupId, QWidget *parent, const FollowUp &followUp);

    int currentGroupId() const { return m_groupId; }
    const Form &form() const { return ui; }
    QButtonGroup *buttonGroup() const { return m_btnGroup; }

    // The first group in reply order whose code is the counterpart of the
    // code of the group with id ("KH" <-> "GYS", others themselves); 0 when
    // none has it. Pure.
    static int counterpartGroupId(const QList<OrganGroups> &groups, int id);

public slots:
    void onFriendRequestMessage(ApiResponseHeader header);
    void onTradeRelationChange(int index);
    void OnOk();

private:
    void setupForm(QWidget *content);
    void apiGetDefaultOrganGroups();
    void on_apiGetDefaultOrganGroups_finished(std::unique_ptr<ApiResponse<OrganGroupsBody>> response);
    void initGroupButtons();

    Form ui;
    int m_mode = 0;
    int m_groupId = 0;
    QList<OrganGroups> m_groups;
    QButtonGroup *m_btnGroup = nullptr;
};
