#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

class CLoadingWnd;
class KXWebDlgBrowser;
class QVBoxLayout;

// A fixed-size dialog showing one web page of the service. Type 0 is the
// company-information dialog of the registration window: it ends Accepted
// once the page has reported the company data complete and the login with
// the page's account has succeeded; closing it ends Rejected.
class KXWebDialog : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    enum WebDialogType { CompanyInfo = 0 };

    KXWebDialog(int type, QWidget *parent = nullptr);
    ~KXWebDialog() override;

    void ShowLoading();
    void HideLoading();

    KXWebDlgBrowser *webFrame() const { return m_webFrame; }
    CLoadingWnd *loadingWnd() const { return m_loading; }
    // The address InitWebPage loads for a type.
    static QString pageAddress(int type);

public slots:
    void InitWebPage();

private:
    int m_type;
    QVBoxLayout *m_layout = nullptr;
    KXWebDlgBrowser *m_webFrame = nullptr;
    CLoadingWnd *m_loading = nullptr;
};
