#pragma once

#include "business/api/records/EmployeeExt.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QString>

#include <memory>

class CChooseObjecterModel;
class CReadFailedLine;
class CTableView;
class QFrame;
class QModelIndex;
template<typename T>
class ApiResponse;
struct OrganMemberBody;

// Lists the employees of one organisation (never the own user) with avatar,
// name, presence and a "发消息" button, which opens the one-to-one chat with
// that employee and closes the page. The members load on the global pool
// once setOrganId() is called; a reply for an earlier organisation is
// dropped, and a read that fails says so above the table, with a link that
// reads again. Modal, GUI thread only.
class CChooseobjecterPage : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit CChooseobjecterPage(QWidget *parent);
    ~CChooseobjecterPage() override;

    void setOrganId(const QString &organId);

protected slots:
    void on_sendmsg(const QModelIndex &index);

private:
    void showMembers(const ApiResponse<OrganMemberBody> &reply);
    void buildForm();

    QFrame *m_content = nullptr;
    CTableView *m_table = nullptr;
    CReadFailedLine *m_membersFailed = nullptr;
    QString m_organId;
    QList<EmployeeExt> m_members;
    CChooseObjecterModel *m_model = nullptr;
    AnswerGeneration m_memberGeneration; // the latest member request
};
