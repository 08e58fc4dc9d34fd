#pragma once

#include "business/api/records/SimpleOrgan.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

class CLineEditSearch;
class CReadFailedLine;
class KXUser;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
template<typename T>
class ApiResponse;
struct OrganMemberBody;
struct SimpleOrganBody;

// Picks people for a new group chat: a paged list of organisations (the own
// one first on page 1, then friend organisations), the employees of the
// organisation chosen there, and the people picked so far; optionally a
// theme. It creates nothing: after Accepted the opener reads theme() and
// selectedUsers(). Picks survive page changes and searches.
//
// GUI thread. Requests run on the global pool and reply to slots of the
// dialog; a page reply that a later page request has overtaken is dropped.
class CreateChatRoomDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit CreateChatRoomDlg(QWidget *parent = nullptr);
    ~CreateChatRoomDlg() override;

    void setThemeVisible(bool visible, const QString &theme);
    void setExcludedUsers(const QStringList &ids) { m_excluded = ids; }
    void setOkButtonText(const QString &text);
    void requestOrganPage(int pageIndex);
    void requestEmployees(int organId);

    QString theme() const { return m_theme; }
    // The picked ids in ascending text order.
    const QStringList &selectedUsers();

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }

public slots:
    void ShowOrganList(const QString &keyword);
    void ShowOrganList();
    // For the current organisation row; asks for its employees when none are
    // stored yet, once per choice of the row.
    void ShowUserList();
    void ShowSelectList(const QString &employeeID, const QString &employeeName, bool isAdd);
    void on_pushButtonFirPage_clicked();
    void on_pushButtonEndPage_clicked();
    void on_pushButtonNextPage_clicked();
    void on_pushButtonPreviousPage_clicked();
    void OnAccept();

private:
    void showOrganPage(const ApiResponse<SimpleOrganBody> &response, int pageIndex);
    void showEmployees(const ApiResponse<OrganMemberBody> &response, int organId);
    void setupUi();
    void showUserList(bool mayRequest);

    QFrame *frameChatTheme = nullptr;
    QLineEdit *lineEditTheme = nullptr;
    CLineEditSearch *lineEditSearch = nullptr;
    QTreeWidget *organTreeWidget = nullptr;
    QTreeWidget *employeeTreeWidget = nullptr;
    QTreeWidget *selectTreeWidget = nullptr;
    QLabel *label_3 = nullptr;
    QPushButton *pushButtonFirPage = nullptr;
    QPushButton *pushButtonPreviousPage = nullptr;
    QPushButton *pushButtonNextPage = nullptr;
    QPushButton *pushButtonEndPage = nullptr;
    QPushButton *pushButtonChatRoom = nullptr;
    QPushButton *pushButtonCancel = nullptr;
    CReadFailedLine *m_organsFailed = nullptr;    // above the organisations: their page could not be read
    CReadFailedLine *m_employeesFailed = nullptr; // above the employees: the current organisation's

    QMap<QString, bool> m_selection;
    QMap<int, QList<KXUser *>> m_employees; // the users belong to the platform context
    QStringList m_excluded;
    QStringList m_picked;
    QList<SimpleOrgan> m_organs;
    QString m_theme;
    int m_currentPage = 1;
    int m_pageCount = 1;
    AnswerGeneration m_pageGeneration; // the latest page request; older replies are dropped
};
