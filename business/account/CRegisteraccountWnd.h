#pragma once

#include "business/account/CRegisterForm.h"
#include "business/account/KXCarSeriesChoice.h"
#include "business/account/KXResendCountdown.h"
#include "business/api/ApiResponses.h"
#include "business/api/records/IndExtInfo.h"
#include "business/api/records/IndustryInfo.h"
#include "business/api/records/InviteInfo.h"
#include "business/api/records/LocationCity.h"
#include "business/api/records/MakerInfo.h"
#include "business/api/records/OfflineOrganInfo.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/api/records/SeriesInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "platform/core/KXFileInfo.h"

#include <QHash>
#include <QMap>

#include <functional>

class CMaincategoryCarSerises;
class FlowLayout;
class KXLoginInfo;
class QButtonGroup;
class QPushButton;

// The modal registration of a company: phone and SMS code, industry, names,
// password, company role and, for a company the service keeps on record,
// its further details and shop photos. Accepts itself after the service
// registered the company; the caller then reads the account with
// fillLoginInfo. GUI thread only; the back-end calls of the configuration,
// the catalogues, the lookup, the code, the agreement and the registration
// run as background jobs.
class CRegisteraccountWnd : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    // Shows the agreement page file under a title; the browser provides it.
    using AgreementViewer = std::function<void(QWidget *parent, const QString &title, const QString &file)>;
    // Runs the category editor over the current choice; true and the new
    // choice when the user confirmed.
    using CategoryEditor = std::function<bool(QWidget *parent, QList<OrganCategoryInfo> &categories)>;
    // Asks for a picture file; empty when cancelled.
    using FilePicker = std::function<QString(QWidget *parent, const QString &caption)>;

    explicit CRegisteraccountWnd(QWidget *parent = nullptr, int resendTickMs = KXResendCountdown::kTickMs);
    ~CRegisteraccountWnd() override;

    void fillLoginInfo(KXLoginInfo &info) const;
    void setVerifiedPhone(QString phone, QString vcode, QString verId);

    void setAgreementViewer(AgreementViewer viewer) { m_agreementViewer = std::move(viewer); }
    void setCategoryEditor(CategoryEditor editor) { m_categoryEditor = std::move(editor); }
    void setFilePicker(FilePicker picker) { m_filePicker = std::move(picker); }

    CRegisterForm ui;

    // What the window holds for the save; read by tests.
    const OfflineOrganInfo &offlineOrgan() const { return m_offlineOrgan; }
    const QList<OrganVehicleInfo> &carSeries() const { return m_carSeries.entries(); }
    const QList<OrganPhotoInfo> &shopPhotos() const { return m_shopPhotos; }
    const QStringList &photoPaths() const { return m_photoPaths; }
    QButtonGroup *organRoleGroup() const { return m_organRoleGroup; }
    QButtonGroup *roleTypeGroup() const { return m_roleTypeGroup; }
    KXResendCountdown *countdown() const { return m_countdown; }
    CMaincategoryCarSerises *carSeriesModel() const { return m_carSeriesModel; }

private slots:
    void onVerifyAccount();
    void on_apiGetIndustryList_finished(void *response);
    void on_apiGetCompanyType_finished(void *response);
    void on_apiGetOfflineOrgan_finished(void *response);
    void on_apiGetLocationCity_finished(void *response);
    void on_apiGetFactory_finished(void *response);
    void on_apiGetCarSeries_finished(void *response);
    void On_DownloadedImage_finished(const KXFileInfo &file, uint ret);
    void On_UploadedImage_finished(const KXFileInfo &file, uint ret);
    void openImage(QString imgName);
    void onUpdateImage();
    void onIndustryChange(int index);
    void onOrganRoleChange(int id);
    void onRoleTypeChange(int id);
    void OnFactoryChange(int index);
    void OnSaveCarSerises(int index);
    void OnUpdateLocalCity();
    void on_delItem_carserises(const QModelIndex &index);
    void on_delItem_allcarserises();
    void on_pushButtonGetVerify_clicked();
    void on_pushButtonRegister_clicked();
    void on_pushButtonAddImg_clicked();
    void on_editCategory_clicked();
    void onRegisterAccount(void *response);
    void onGetVerificationCode(void *response);
    void on_pushButtonRegisterProtocol_clicked();

private:
    void InitWindow();
    void applyConfig(const ApiResponse<ConfigBody> &config);
    void loadCompanyTypes();
    void loadOfflineOrgan(QString phone, QString organName);
    void loadLocalCities(int provinceId, int cityId, int areaId);
    void loadMakers();
    void loadSeries(QString makeId);
    void showCategories(QList<OrganCategoryInfo> categories);
    void showLocalCities();
    void loadShopPhotos();
    void showShopPhotos();
    void updateRoleFrames();
    void showCarSeries();
    void resizeCarSeriesTable();
    void setLabelWidths();
    void resetSeriesBox();
    void buildRoleTypes(const IndustryInfo &role, const QString &checkName);
    QString checkedText(QButtonGroup *group) const;
    QString photoCachePath(const QString &key) const;
    bool refuseSave(const QString &text);
    void showAgreement(const QString &file); // empty: the fetch failed

    QButtonGroup *m_organRoleGroup = nullptr;
    QButtonGroup *m_roleTypeGroup = nullptr;
    QButtonGroup *m_categoryGroup = nullptr;
    FlowLayout *m_organRoleLayout = nullptr;
    FlowLayout *m_roleTypeLayout = nullptr;
    FlowLayout *m_categoryLayout = nullptr;
    QPushButton *m_editCategoryButton = nullptr;
    CMaincategoryCarSerises *m_carSeriesModel = nullptr;
    KXResendCountdown *m_countdown = nullptr;
    QString m_phone;
    QString m_vcode;
    QString m_verId;
    bool m_phoneVerified = false;
    OfflineOrganInfo m_offlineOrgan;
    QList<OrganPhotoInfo> m_shopPhotos;
    QHash<QString, QString> m_uploadedPhotoPaths; // object key -> the path shown for it
    QMap<int, IndustryInfo> m_companyTypes;
    QList<OrganCategoryInfo> m_categories;
    QList<IndExtInfo> m_industries;
    QList<LocationCity> m_localCities;
    QStringList m_photoPaths;
    QList<MakerInfo> m_makers;
    QList<SeriesInfo> m_series;
    KXCarSeriesChoice m_carSeries;
    InviteInfo m_inviteInfo;
    // Each lookup, market and series request is numbered; a reply that is
    // not the answer to the latest request of its kind is dropped.
    int m_lookupSeq = 0;
    int m_marketSeq = 0;
    int m_seriesSeq = 0;
    AgreementViewer m_agreementViewer;
    CategoryEditor m_categoryEditor;
    FilePicker m_filePicker;
};
