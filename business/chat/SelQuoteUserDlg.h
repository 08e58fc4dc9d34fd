#pragma once

#include "business/api/records/SPInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QString>
#include <QStringList>

#include <memory>

class CLineEditSearch;
class CReadFailedLine;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
template<typename T>
class ApiResponse;

// "选择报价对象": picks the one member of a conversation a quote is for. It
// lists the members of other organisations than the user's, without the
// service provider's user, under their organisations (ordered by the
// initials of the name, then the id as text), filtered by the search text
// on nick or organisation name. exec() is accepted through "确定" with a
// choice; selectedUserIds() then holds that one user id.
//
// The service provider is asked on a pool thread when the dialog is made;
// until it answers the list is empty unless the user searches. A read that
// fails says so above the list (which then leaves nobody out), with a link
// that reads again. Building the
// list may block the GUI thread to fetch an unknown member's data. Every
// rebuild drops the choice. GUI thread only.
class SelQuoteUserDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    SelQuoteUserDlg(const QString &sessionId, QWidget *parent);

    QStringList selectedUserIds() const { return m_selectedUserIds; }
    const SPInfo &serviceProvider() const { return m_spInfo; }

public slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_treeWidgetQuoteUserList_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_lineEditSearch_textChanged(const QString &text);
    void OnSelMember(QString id, bool isAdd);

private:
    void showSPInfo(const ApiResponse<SPInfo> &response);
    void buildForm();
    void readServiceProvider();
    void loadQuoteUserList();
    void showQuoteUsers(); // with the users the context has

    CLineEditSearch *m_lineEditSearch = nullptr;
    QTreeWidget *m_tree = nullptr;
    CReadFailedLine *m_readFailed = nullptr;
    QPushButton *m_pushButtonOk = nullptr;
    QPushButton *m_pushButtonCancel = nullptr;

    QString m_sessionId;
    QStringList m_selectedUserIds;
    SPInfo m_spInfo;
};
