#pragma once

#include "business/api/records/OrganGroups.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "platform/core/ApiResponseHeader.h"

#include <QList>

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
// show here too; the box of a hint is left to the write action that read
// the reply, which tells its refusal itself. The groups arrive from a background request; the given
// group's counterpart (customers for suppliers and back) is preselected.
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
        QPushButton *pushButtonCancel = nullptr;
        QPushButton *pushButtonOk = nullptr;
    };

    FriendTypePage(int mode, int groupId, QWidget *parent = nullptr);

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
