#pragma once

#include "business/account/CCompleteAccountForm.h"
#include "business/account/KXCarSeriesChoice.h"
#include "business/api/ApiResponses.h"
#include "business/api/records/AreaInfo.h"
#include "business/api/records/EditOrganInfo.h"
#include "business/api/records/GCategory.h"
#include "business/api/records/MakerInfo.h"
#include "business/api/records/SeriesInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "platform/core/KXFileInfo.h"
#include "support/kx_base/LaterAnswer.h"

#include <QStringList>

#include <functional>
#include <memory>

class CMaincategoryBrand;
class CMaincategoryCarSerises;
class QButtonGroup;

// The modal completion of a company's account: names, address, contact,
// company type with its categories or car series, licence and shop photos
// and an introduction, saved in one call. The caller hands the account over
// with setAccountInfo before exec(); accepted after a successful save.
// GUI thread only; the lists, the configuration and the save run as
// background jobs, and the save button is disabled until the save's reply.
// The completed account is the client's whatever became of the dialog; a
// refused or unanswered save is told once and changes nothing.
class CCompleteAccountWnd : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    using FilePicker = std::function<QString(QWidget *parent, const QString &caption)>;

    explicit CCompleteAccountWnd(QWidget *parent);
    ~CCompleteAccountWnd() override;

    void setAccountInfo(QString userId, int organId, QString companyName, QString contactPhone);
    void setFilePicker(FilePicker picker) { m_filePicker = std::move(picker); }

    CCompleteAccountForm ui;

    // For tests: what the save sends and what was chosen.
    const EditOrganInfo &organInfo() const { return m_organInfo; }
    QButtonGroup *companyTypeGroup() const { return m_companyTypeGroup; }
    const QList<OrganVehicleInfo> &carSeries() const { return m_carSeries.entries(); }
    CMaincategoryBrand *categoryModel() const { return m_categoryModel; }
    QString licenceKey() const { return m_licenceKey; }
    const QStringList &shopPhotoKeys() const { return m_shopPhotoKeys; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_companytypechange(int id, bool checked);
    void on_pushButtonYes_clicked();
    void on_delItem_carserises(const QModelIndex &index);
    void on_delItem_category(const QModelIndex &index);
    void on_delItem_allbrand();
    void on_delItem_allcarserises();
    void onUpdateCityList(int index);
    void onUpdateRegionList(int index);
    void OnUpdateCarSerises(int index);
    void OnSaveCategory(int index);
    void OnSaveCarSerises(int index);
    bool getCurrentCategory(QList<OrganCategoryInfo> &categories);
    void OnFilterCategory(const QString text);
    void OnFilterFactory(const QString text);
    void OnFilterCarSerices(const QString text);
    void on_uploading();
    void on_frameHeight(int height);
    void on_uploadingshopphoto();
    void on_delshopphoto(int index);
    void OnUploadImgFinished(const KXFileInfo &file, uint code);

private:
    void on_apiGetAreas_finished(int grade, const ApiResponse<AreaBody> &response);
    void on_apiGetCategory_finished(const ApiResponse<MyCategoryBody> &response);
    void on_apiGetFactory_finished(const ApiResponse<MakersBody> &response);
    void on_apiGetCarSeries_finished(const ApiResponse<SeriesListBody> &response);
    void on_apiGetCompanyType_finished(const ApiResponse<IndustryBody> &response);
    void InitWindow();
    void setupTables();
    void loadConfig();
    static void applyConfig(const ApiResponse<ConfigBody> &response);
    void showSaved();
    static void fileSavedAccount(const LoginRespBody &reply);
    bool checkOrganInfo();
    bool refuse(const QString &text);
    void adjustContentHeight();
    void loadAreas(int grade, int parentId);
    void loadCompanyTypes();
    void showProvinces();
    void showCities();
    void showRegions();
    void resizeCategoryTable();
    void resizeCarSeriesTable();
    void showCarSeriesRows();
    void resetSeriesBox();
    void refreshOwnUser();
    QString newPhotoKey(const QString &file) const;

    QButtonGroup *m_companyTypeGroup = nullptr;
    CMaincategoryBrand *m_categoryModel = nullptr;
    CMaincategoryCarSerises *m_carSeriesModel = nullptr;
    EditOrganInfo m_organInfo;
    QString m_userId;
    int m_organId = 0;
    QList<AreaInfo> m_provinces, m_cities, m_regions;
    QPair<int, int> m_failedAreas; // the grade and parent of the area read that failed
    QList<MakerInfo> m_makers;
    QList<GCategory> m_categoryCatalogue;
    QList<SeriesInfo> m_series;
    KXCarSeriesChoice m_carSeries;
    QString m_licenceKey;
    QString m_licenceFile; // the chosen file while its upload runs
    QStringList m_shopPhotoKeys;
    AnswerGeneration m_seriesAsked;
    FilePicker m_filePicker;
};
