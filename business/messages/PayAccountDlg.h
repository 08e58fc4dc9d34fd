#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"
#include "support/kx_base/LaterAnswer.h"

#include <memory>

class CReadFailedLine;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class WriteVerdict;

template<typename T>
class ApiResponse;
struct AccountInfo;
struct AccountInfoBody;
struct PubService;

// The bank accounts of one organisation (in practice an offline customer):
// payment accounts on page 0, collection accounts on page 1. Lists, adds,
// deletes, and looks the bank's name up from the account number. The
// requests run on the pool; "新增" is off while its request is out, so a
// double click adds one account, and an answer fills the page that asked.
class PayAccountDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit PayAccountDlg(QWidget *parent = nullptr);

    // The widgets of one page (0 payment, 1 collection).
    struct Page
    {
        QLineEdit *account = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *bank = nullptr;
        QLabel *tip = nullptr;
        QPushButton *ok = nullptr;
        QPushButton *cancel = nullptr;
        QTableWidget *table = nullptr;
        CReadFailedLine *readFailed = nullptr; // under the table: the accounts could not be read
    };
    const Page &page(int index) const { return m_pages[index]; }
    QStackedWidget *stackedWidget() const { return m_stack; }
    QPushButton *payPushButton() const { return m_payTab; }
    QPushButton *gatherPushButton() const { return m_gatherTab; }

    static QString identifyTipText();
    // The organisation last given to initTable() by any dialog (GUI thread).
    static int currentOrganId();

public slots:
    void okButtonClicked();
    void cancelClicked();
    void getBankName();
    void showIdentifyTip();
    void initTable(int organId);
    void payPushButtonClick();
    void gatherPushButtonClick();

private:
    void initUi();
    void loadAccountList(int organId);
    bool checkInput();
    void addAccount();
    void setIdentifyTip(bool show);
    void on_apiGetAccountInfoList_finished(const ApiResponse<AccountInfoBody> &reply);
    void on_apiCreatePayAccount_finished(int index); // the server took the page's new account
    void on_apiGetBankType_finished(int index, const ApiResponse<PubService> &reply);
    void showBankFailure(int index, const WriteVerdict &verdict);
    void fillTable(QTableWidget *table, const QList<AccountInfo> &accounts);
    void resetBankField(Page &page, const QString &placeholder);
    int currentPage() const;
    int pageOfSender() const;

    QStackedWidget *m_stack = nullptr;
    QPushButton *m_payTab = nullptr;
    QPushButton *m_gatherTab = nullptr;
    Page m_pages[2];
    AnswerGeneration m_listAsked; // the lists of an earlier request would replace newer ones
    AnswerGeneration m_bankAsked[2]; // per page: the bank of the number typed last
};
