#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/records/QuickReply.h"
#include "business/api/records/QuickReplyBody.h"
#include "business/api/records/QuickReplyFrequencyBody.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QList>
#include <QString>

class CPageWidget;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "快捷回复": the customer-service staff's canned replies from the data
// context, searched by code or text, ordered by last month's use and code,
// ten to a page. Each row's button is reported through sgSendQuickReply;
// the dialog stays open after a send (the opener counts the use and sends).
// "同步数据" uploads the uses since login and reloads the list on the pool;
// the button is disabled until the answer is in. GUI thread only.
class QuickReplyDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    static constexpr int kRowsPerPage = 10;

    QuickReplyDlg(const QString &sessionId, QWidget *parent);

    // The replies whose code or text contains keyword (case-sensitive; an
    // empty keyword keeps all), most used last month first, then by code as
    // a number (not a number: 0), then by code as text.
    static QList<QuickReply> matchingReplies(const QList<QuickReply> &replies, const QString &keyword);

    const QList<QuickReply> &resultList() const { return m_results; }

signals:
    void sgSendQuickReply(int id);

public slots:
    void OnPushButtonUpdateClicked();
    void OnPushButtonSearchClicked();
    void OnPageChanged(int page);

private:
    struct QuickReplySync
    {
        bool uploaded = false;
        ApiResponse<QuickReplyBody> list;
    };
    // Settles the data context's counts and list after a sync; true when
    // the list was reloaded.
    static bool applySync(const QuickReplyFrequencyBody &used, const QuickReplySync &sync);

    void buildForm();
    void loadQuickReplyList(const QString &keyword, int rowCount);
    void addRows(int first, int count);

    QLineEdit *m_lineEditSearch = nullptr;
    QPushButton *m_pushButtonSearch = nullptr;
    QListWidget *m_listWidget = nullptr;
    QCheckBox *m_pushButtonUpdate = nullptr;
    CPageWidget *m_pageWidget = nullptr;

    QString m_sessionId;
    QList<QuickReply> m_results;
};
