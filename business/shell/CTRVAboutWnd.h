#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

class QFrame;
class QLabel;
class QPushButton;

// The about dialog: logo, display name and version, the product
// description, the user-agreement link, the owner notice and the hotline.
// The run configuration's default about-dialog factory makes it without a
// parent; the main window runs it modally and deletes it afterwards.
//
// GUI thread. The agreement link fetches the agreement in the background and
// opens it when it arrives; the link is disabled meanwhile.
class CTRVAboutWnd : public CTRVDialogTemplate<qss_dialog_php, 0, 0>
{
    Q_OBJECT
public:
    explicit CTRVAboutWnd(QWidget *parent = nullptr);
    ~CTRVAboutWnd() override;

    // The version with the build's channel: "3.4.0", "3.4.0(测试)".
    static QString versionText(const QString &version, const QString &clientTypeLabel);

protected slots:
    void on_pushButtonUserProtocol_clicked();

private:
    void buildForm();
    void initAbout();
    void showAgreement(const QString &file); // empty: the fetch failed

    QFrame *m_frameMain = nullptr;
    QLabel *m_labelLogo = nullptr;
    QLabel *m_labelSoftName = nullptr;
    QLabel *m_labelSoftVer = nullptr;
    QLabel *m_labelExplain = nullptr;
    QPushButton *m_protocolLink = nullptr;
};
