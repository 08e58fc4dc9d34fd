// The registration window's choices from the service's catalogues.
#include "business/account/CRegisteraccountWnd.h"

#include "business/account/KXCarSeriesPrompts.h"
#include "business/api/ApiService.h"
#include "business/widgets/CAreaWidget.h"
#include "business/widgets/CMaincategoryCarSerises.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/FlowLayout.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace {

template<typename Body>
std::unique_ptr<ApiResponse<Body>> registeraccountWndChoicesTake(void *result)
{
    return std::unique_ptr<ApiResponse<Body>>(static_cast<ApiResponse<Body> *>(result));
}

bool isLatest(const QVariantMap &asked, int latest)
{
    return asked.value(QStringLiteral("seq")).toInt() == latest;
}

} // namespace

void CRegisteraccountWnd::on_apiGetIndustryList_finished(void *result)
{
    auto response = registeraccountWndChoicesTake<IndExtBody>(result);
    if (!response->isSuccess())
        return;
    m_industries = response->getBody().list;
    const QSignalBlocker quiet(ui.comboIndustry);
    ui.comboIndustry->clear();
    int chosen = 0;
    for (int i = 0; i < m_industries.size(); ++i) {
        ui.comboIndustry->insertItem(i, m_industries[i].indName, m_industries[i].id);
        if (m_industries[i].indCode == QLatin1String("QPHY"))
            chosen = i;
    }
    ui.comboIndustry->setCurrentIndex(chosen);
    onIndustryChange(chosen);
}

void CRegisteraccountWnd::onIndustryChange(int index)
{
    const int id = ui.comboIndustry->itemData(index).toInt();
    QString code;
    for (const IndExtInfo &industry : qAsConst(m_industries)) {
        if (industry.id == id) {
            code = industry.indCode;
            break;
        }
    }
    const bool parts = code == QLatin1String("QPHY") || code.isEmpty();
    ui.frameCompanyType->setVisible(parts);
    ui.frameOrganType->setVisible(parts && m_organRoleGroup->checkedButton() && m_organRoleGroup->checkedId() == 0);
}

void CRegisteraccountWnd::on_apiGetCompanyType_finished(void *result)
{
    auto response = registeraccountWndChoicesTake<IndustryBody>(result);
    if (!response->isSuccess())
        return;
    qDeleteAll(m_organRoleGroup->buttons());
    qDeleteAll(m_roleTypeGroup->buttons());
    for (const IndustryInfo &role : response->getBody().list) {
        m_companyTypes.insert(role.id, role);
        auto *button = new CPushButtonSelect(role.className, ui.frameOrganRole);
        button->setItemID(role.id);
        m_organRoleGroup->addButton(button, role.id);
        m_organRoleLayout->addWidget(button);
    }
}

void CRegisteraccountWnd::onOrganRoleChange(int id)
{
    if (!m_companyTypes.contains(id))
        return;
    const IndustryInfo &role = m_companyTypes[id];
    const bool hasTypes = !role.classifyRolesList.isEmpty();
    ui.labelRoleType->setVisible(hasTypes);
    ui.frameRoleType->setVisible(hasTypes);
    ui.labelRoleTypeExplain->hide();
    const bool retailer = role.className.contains(QStringLiteral("零售商"));
    const bool wholesaler = role.className.contains(QStringLiteral("批发商"));
    const bool repairShop = role.className.contains(QStringLiteral("修理厂"));
    if (m_offlineOrgan.id <= 0) {
        ui.areaFrame->setVisible(repairShop);
        ui.addressFrame->setVisible(repairShop);
    }
    ui.label_17->setVisible(retailer || wholesaler);
    ui.comboLocalCity->setVisible(retailer || wholesaler);
    ui.frameOrganType->setVisible(id == 0);
    buildRoleTypes(role, QString());
    updateRoleFrames();
    setLabelWidths();
}

void CRegisteraccountWnd::onRoleTypeChange(int id)
{
    const IndustryInfo role = m_companyTypes.value(m_organRoleGroup->checkedId());
    for (const OrganRoleType &type : role.classifyRolesList) {
        if (type.id == id) {
            SetPlainText(ui.labelRoleTypeExplain, type.explain);
            ui.labelRoleTypeExplain->setVisible(!type.explain.isEmpty());
            break;
        }
    }
    updateRoleFrames();
    setLabelWidths();
}

void CRegisteraccountWnd::OnUpdateLocalCity()
{
    int province = 0, city = 0, district = 0;
    ui.areaWidget->getCurrentArea(province, city, district);
    loadLocalCities(province, city, district);
}

void CRegisteraccountWnd::on_apiGetLocationCity_finished(void *result)
{
    auto response = registeraccountWndChoicesTake<LocationCityBody>(result);
    // Markets of an area the user has left would be saved with the new area.
    if (!isLatest(response->getUserMap(), m_marketSeq) || !response->isSuccess())
        return;
    m_localCities = response->getBody().partList;
    showLocalCities();
}

void CRegisteraccountWnd::on_apiGetFactory_finished(void *result)
{
    auto response = registeraccountWndChoicesTake<MakersBody>(result);
    if (!response->isSuccess()) {
        CKXMessageBox::warning(this, QStringLiteral("提示"),
                               QStringLiteral("获取品牌信息失败原因：%1").arg(response->getReturnMsg()),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    m_makers = response->getBody().makesList;
    std::stable_sort(m_makers.begin(), m_makers.end(),
                     [](const MakerInfo &a, const MakerInfo &b) { return a.pyf < b.pyf; });
    {
        const QSignalBlocker quiet(ui.comboBoxFactory);
        ui.comboBoxFactory->clear();
        ui.comboBoxFactory->addItem(QStringLiteral("请选择厂家"));
        for (const MakerInfo &maker : qAsConst(m_makers))
            ui.comboBoxFactory->addItem(maker.name, maker.makeID);
        ui.comboBoxFactory->setCurrentIndex(0);
    }
    resetSeriesBox();
}

void CRegisteraccountWnd::resetSeriesBox()
{
    const QSignalBlocker quiet(ui.comboBoxCarSerises);
    ui.comboBoxCarSerises->clear();
    ui.comboBoxCarSerises->addItem(QStringLiteral("请选择车系"));
    ui.comboBoxCarSerises->setEnabled(false);
    ++m_seriesSeq; // a series list still on its way belongs to no maker now
}

void CRegisteraccountWnd::OnFactoryChange(int index)
{
    if (index > 0) {
        const int makeId = ui.comboBoxFactory->itemData(index).toInt();
        if (makeId > 0) {
            ui.comboBoxCarSerises->setEnabled(true);
            loadSeries(QString::number(makeId));
        } else if (ui.comboBoxCarSerises->isEnabled()) {
            resetSeriesBox();
        }
        return;
    }
    resetSeriesBox();
}

void CRegisteraccountWnd::on_apiGetCarSeries_finished(void *result)
{
    auto response = registeraccountWndChoicesTake<SeriesListBody>(result);
    // The series of a maker chosen before the current one is dropped.
    if (!isLatest(response->getUserMap(), m_seriesSeq))
        return;
    if (!response->isSuccess()) {
        CKXMessageBox::warning(this, QStringLiteral("企业信息"), QStringLiteral("获取车系信息失败！"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    m_series = response->getBody().seriesList;
    const QSignalBlocker quiet(ui.comboBoxCarSerises);
    ui.comboBoxCarSerises->clear();
    ui.comboBoxCarSerises->addItem(QStringLiteral("请选择车系"));
    ui.comboBoxCarSerises->addItem(KXCarSeriesChoice::allSeriesName(), 0);
    for (const SeriesInfo &series : qAsConst(m_series))
        ui.comboBoxCarSerises->addItem(series.name, series.seriesid);
    ui.comboBoxCarSerises->setCurrentIndex(0);
}

void CRegisteraccountWnd::OnSaveCarSerises(int index)
{
    if (index < 1)
        return;
    const QString makerName = ui.comboBoxFactory->currentText();
    const QString makerId = ui.comboBoxFactory->currentData().toString();
    const QString seriesName = ui.comboBoxCarSerises->currentText();
    const QString seriesId = ui.comboBoxCarSerises->currentData().toString();
    ui.comboBoxFactory->setCurrentIndex(0);
    {
        const QSignalBlocker quiet(ui.comboBoxCarSerises);
        ui.comboBoxCarSerises->setCurrentIndex(0);
    }
    QString brandId;
    for (const MakerInfo &maker : qAsConst(m_makers)) {
        if (maker.makeID == makerId.toInt()) {
            brandId = QString::number(maker.brandID);
            break;
        }
    }
    KXCarSeriesPrompts::add(this, m_carSeries, brandId, makerId, makerName, seriesId, seriesName);
    showCarSeries();
}

void CRegisteraccountWnd::on_delItem_carserises(const QModelIndex &index)
{
    m_carSeries.remove(index.data(CMaincategoryCarSerises::MakerIdRole).toString(),
                       index.data(CMaincategoryCarSerises::SeriesIdRole).toString());
    m_carSeriesModel->DelItem(index.row());
    resizeCarSeriesTable();
}

void CRegisteraccountWnd::on_delItem_allcarserises()
{
    m_carSeriesModel->DelItems();
    m_carSeries.clear();
    resizeCarSeriesTable();
}

void CRegisteraccountWnd::on_editCategory_clicked()
{
    if (!m_categoryEditor)
        return;
    QList<OrganCategoryInfo> chosen = m_categories;
    if (!m_categoryEditor(this, chosen))
        return;
    m_categories = chosen;
    showCategories(m_categories);
}
