#pragma once

#include "business/api/records/OrganFullInfoBody.h"
#include "business/organisations/CDetailsPageForm.h"
#include "business/organisations/KXShopPhotos.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "platform/core/KXFileInfo.h"

#include <QString>

#include <memory>

class KXAvatar;
class QLabel;
template<typename T>
class ApiResponse;

// The details window of one organisation: name and logo, the data sheet,
// the shop photos (a click opens the image viewer) and, for a company in
// normal mode, the buyer and seller figures of the last 90 days.
//
// setOrganId loads the profile on the global pool; only the reply for the
// organisation asked for last is applied, and a failed load replaces the
// sheet with an error text. Shop photos arrive as the object store finishes
// their downloads. GUI thread only.
class CDetailsPage : public CTRVDialogTemplate<qss_dialog_orgdetail, 0, 0>
{
    Q_OBJECT
public:
    explicit CDetailsPage(QWidget *parent = nullptr);
    ~CDetailsPage() override;

    // May be called again on an open window, which then shows the new
    // organisation once its reply is in.
    void setOrganId(int organId);

    const CDetailsPageForm &form() const { return m_form; }
    KXAvatar *avatar() const { return m_avatar; }
    QLabel *errorLabel() const { return m_error; }
    const KXShopPhotos &shopPhotos() const { return *m_photos; }

protected slots:
    void OnDownloadImageFinished(const KXFileInfo &file, uint ret);
    // Opens the viewer on the photos up to the clicked one; a label whose
    // reference is no photo of this organisation opens nothing.
    void openImage(QString path);

private:
    void on_apiGetOrganInfo_finished(std::unique_ptr<ApiResponse<OrganFullInfoBody>> reply);
    void fillDetails();
    void showOrganTitle();
    void showLoadError(const QString &text);

    CDetailsPageForm m_form;
    QString m_organId;
    OrganFullInfoBody m_organInfo;
    KXAvatar *m_avatar = nullptr;
    QLabel *m_error = nullptr;
    std::unique_ptr<KXShopPhotos> m_photos;
};
