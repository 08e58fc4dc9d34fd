#pragma once

#include "business/api/records/MsgCollectProject.h"
#include "business/api/records/ProjectFile.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class CReadFailedLine;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
template<typename T>
class ApiResponse;
struct MsgCollectProjects;

// Collects chat messages into the company's documents, as ungrouped files or
// inside a file group (an existing one, picked from a paged table, or a new
// one named in the table's first row). Modal; the opener sets the session and
// the message ids before exec(). The group pages load on the global pool; the
// group creation and the collect requests block the dialog, one request per
// message. Only a run in which every message was collected ends with the
// confirmation; otherwise the messages that failed are reported.
class CollectMsgDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;
    enum Choice { NoGroup = -2, NewGroup = -1 }; // any other value: a group id

    explicit CollectMsgDlg(QWidget *parent);
    ~CollectMsgDlg() override;

    void setSessionId(const QString &sessionId) { m_sessionId = sessionId; }
    void setMessageIds(QStringList ids) { m_messageIds = ids; }

    int chosenGroup() const { return m_chosenGroup; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; } // at least 1 once a page came in

    void loadProjects(int pageIndex, int pageSize);
    void fillProjectTable();

private slots:
    void OnTableItemChanged(QTableWidgetItem *pCurrent, QTableWidgetItem *previous);
    void OnPushButtonOkClicked();
    void OnPushButtonCancelClicked();
    void on_radioButtonProject_toggled(bool bToggled);
    void on_pushButtonFirstPage_clicked();
    void on_pushButtonPageup_clicked();
    void on_pushButtonPagedown_clicked();
    void on_pushButtonLastPage_clicked();

private:
    void showProjects(const ApiResponse<MsgCollectProjects> &response);
    void buildForm();
    void initWindow();
    void setPagingEnabled(bool on);
    void setIndicator(int row, bool checked);
    QLineEdit *nameEditor() const;
    // A message to collect, taken from the context on the GUI thread.
    struct PendingCollect
    {
        QString id;
        QString description; // what a failure report shows
        bool found = false;  // false: the context no longer holds it
        ProjectFile file;
    };
    struct CollectOutcome
    {
        bool groupReady = false; // false: the new group could not be created
        bool groupUnknown = false; // the server made the new group, its id did not come back
        bool created = false;
        int group = NoGroup;
        QList<bool> taken; // per pending message
    };
    QList<PendingCollect> pendingCollects(const QString &remarks) const;
    // Pool: creates the group named newGroupName (when not empty), then
    // sends one request per message found.
    static CollectOutcome sendCollects(int collectType, int group, const QString &newGroupName,
                                       const QList<PendingCollect> &pending);
    void finishCollect(bool toGroup, const QList<PendingCollect> &pending, const CollectOutcome &outcome);
    // What the user reads of a collect that did not fully go through; empty
    // when every message was taken.
    static QString failureText(const QList<PendingCollect> &pending, const CollectOutcome &outcome);

    QLabel *m_label = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QRadioButton *m_radioBackup = nullptr;
    QRadioButton *m_radioProject = nullptr;
    QTableWidget *m_table = nullptr;
    CReadFailedLine *m_projectsFailed = nullptr; // above the table: a page of groups could not be read
    QPushButton *m_firstPage = nullptr;
    QPushButton *m_pageUp = nullptr;
    QPushButton *m_pageDown = nullptr;
    QPushButton *m_lastPage = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;

    int m_chosenGroup = NoGroup;
    int m_currentPage = -1;
    int m_pageCount = -1;
    int m_pageSize = kPageSize;
    AnswerGeneration m_pageGeneration; // the latest page request; older replies are dropped
    QString m_sessionId;
    QStringList m_messageIds;
    QMap<QString, int> m_numberToId;
    QList<MsgCollectProject> m_projects;
};
