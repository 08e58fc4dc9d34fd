#pragma once

#include "business/account/CRegisterForm.h"
#include "business/account/KXRegisterShopPhotos.h"
#include "business/account/KXResendCountdown.h"
#include "business/api/ApiResponses.h"
#include "business/api/records/IndExtInfo.h"
#include "business/api/records/IndustryInfo.h"
#include "business/api/records/InviteInfo.h"
#include "business/api/records/LocationCity.h"
#include "business/api/records/OfflineOrganInfo.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QMap>

#include <array>
#include <functional>
#include <memory>

class CMaincategoryCarSerises;
class FlowLayout;
class KXLoginInfo;
class KXRegisterCarSeries;
class QButtonGroup;
class QPushButton;
class WriteVerdict;

// The modal registration of a company: phone and SMS code, industry, names,
// password, company role and, for a company the service keeps on record,
// its further details, main car series (KXRegisterCarSeries) and shop
// photos (KXRegisterShopPhotos). Accepts itself after the service
// registered the company; the caller then reads the account with
// fillLoginInfo (a registration answered after the window was closed reaches
// setRegisteredLater instead). A refused or unanswered registration is told
// once and leaves the window as it was. GUI thread only; the back-end calls
// of the configuration, the catalogues, the lookup, the code, the agreement
// and the registration run on the pool, and their answers change the window
// only while it lives.
// A refused configuration leaves the window usable: adding a shop photo
// then says it failed and asks for the configuration again.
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
    using FilePicker = KXRegisterShopPhotos::FilePicker;
    // Told of the new account's login when the service registered it after
    // the window was gone (closed, and so deleted, while the request was out);
    // while it lives, the window accepts itself instead. GUI thread.
    using RegisteredLater = std::function<void(const KXLoginInfo &login)>;

    explicit CRegisteraccountWnd(QWidget *parent = nullptr, int resendTickMs = KXResendCountdown::kTickMs);
    ~CRegisteraccountWnd() override;

    void fillLoginInfo(KXLoginInfo &info) const;
    void setVerifiedPhone(QString phone, QString vcode, QString verId);

    void setAgreementViewer(AgreementViewer viewer) { m_agreementViewer = std::move(viewer); }
    void setCategoryEditor(CategoryEditor editor) { m_categoryEditor = std::move(editor); }
    void setFilePicker(FilePicker picker) { m_shopPhotos->setFilePicker(std::move(picker)); }
    void setRegisteredLater(RegisteredLater registered) { m_registeredLater = std::move(registered); }

    CRegisterForm ui;

    // What the window holds for the save; read by tests.
    const OfflineOrganInfo &offlineOrgan() const { return m_offlineOrgan; }
    const QList<OrganVehicleInfo> &carSeries() const;
    const QList<OrganPhotoInfo> &shopPhotos() const { return m_shopPhotos->photos(); }
    const QStringList &photoPaths() const { return m_shopPhotos->paths(); }
    QButtonGroup *organRoleGroup() const { return m_organRoleGroup; }
    QButtonGroup *roleTypeGroup() const { return m_roleTypeGroup; }
    KXResendCountdown *countdown() const { return m_countdown; }
    CMaincategoryCarSerises *carSeriesModel() const;

private slots:
    void onVerifyAccount();
    void onIndustryChange(int index);
    void onOrganRoleChange(int id);
    void onRoleTypeChange(int id);
    void OnUpdateLocalCity();
    void on_pushButtonGetVerify_clicked();
    void on_pushButtonRegister_clicked();
    void on_editCategory_clicked();
    void on_pushButtonRegisterProtocol_clicked();

private:
    void InitWindow();
    void applyIndustries(const ApiResponse<IndExtBody> &response);
    void applyCompanyTypes(const ApiResponse<IndustryBody> &response);
    void applyOfflineOrgan(const ApiResponse<OfflineOrganBody> &response, const QString &phone,
                           const QString &name, const QVariantMap &invite);
    void applyLocalCities(const ApiResponse<LocationCityBody> &response);
    // body null: the service said yes in an answer that did not read.
    void showRegistered(int mode, const LoginRespBody *body);
    void applyVerificationCode(const ApiResponse<VerificationCodes> &response);
    void showCodeFailure(const WriteVerdict &verdict);
    void applyConfig(const ApiResponse<ConfigBody> &config);
    void loadConfig();
    void loadCompanyTypes();
    void loadIndustries();
    void loadOfflineOrgan(QString phone, QString organName);
    void loadLocalCities(int provinceId, int cityId, int areaId);
    void showCategories(QList<OrganCategoryInfo> categories);
    void showLocalCities();
    void updateRoleFrames();
    void setLabelWidths();
    void buildRoleTypes(const IndustryInfo &role, const QString &checkName);
    QString checkedText(QButtonGroup *group) const;
    bool refuseSave(const QString &text);
    void showAgreement(const QString &file);

    QButtonGroup *m_organRoleGroup = nullptr;
    QButtonGroup *m_roleTypeGroup = nullptr;
    QButtonGroup *m_categoryGroup = nullptr;
    FlowLayout *m_organRoleLayout = nullptr;
    FlowLayout *m_roleTypeLayout = nullptr;
    FlowLayout *m_categoryLayout = nullptr;
    QPushButton *m_editCategoryButton = nullptr;
    KXResendCountdown *m_countdown = nullptr;
    QString m_phone;
    QString m_vcode;
    QString m_verId;
    bool m_phoneVerified = false;
    OfflineOrganInfo m_offlineOrgan;
    QMap<int, IndustryInfo> m_companyTypes;
    QList<OrganCategoryInfo> m_categories;
    QList<IndExtInfo> m_industries;
    QList<LocationCity> m_localCities;
    KXRegisterCarSeries *m_carSeries = nullptr;
    KXRegisterShopPhotos *m_shopPhotos = nullptr;
    InviteInfo m_inviteInfo;
    // A lookup or market answer that is not the latest of its kind would
    // undo the later one: it changes nothing.
    AnswerGeneration m_lookup;
    AnswerGeneration m_markets;
    std::array<int, 3> m_marketArea{}; // the province, city and district whose markets were asked for
    // The code request out and the phone it asked for: its answer counts
    // only while the field still holds that phone.
    AnswerGeneration m_codeAnswers;
    QString m_codePhone;
    RegisteredLater m_registeredLater;
    AgreementViewer m_agreementViewer;
    CategoryEditor m_categoryEditor;
};
