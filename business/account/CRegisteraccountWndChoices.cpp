// The registration window's choices from the service's catalogues.
#include "business/account/CRegisteraccountWnd.h"

#include "business/api/ApiService.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/FlowLayout.h"
#include "ui/KXUiUtils.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

#include <memory>

// Refills the industry combo and then runs onIndustryChange by hand, exactly once, so the company
// role frames match the selected entry.
void CRegisteraccountWnd::applyIndustries(const ApiResponse<IndExtBody> &response)
{
    ui.industryReadFailed->hide();
    m_industries = response.getBody().list;
    // Without the blocker, clearing and filling the combo could emit index changes while the list
    // is only half built.
    const QSignalBlocker quiet(ui.comboIndustry);
    ui.comboIndustry->clear();
    // The first entry stays chosen when no industry has the code QPHY; if several have it, the
    // last one wins.
    int chosen = 0;
    for (int i = 0; i < m_industries.size(); ++i) {
        ui.comboIndustry->insertItem(i, m_industries[i].indName, m_industries[i].id);
        if (m_industries[i].indCode == QLatin1String("QPHY"))
            chosen = i;
    }
    ui.comboIndustry->setCurrentIndex(chosen);
    onIndustryChange(chosen);
}

// Finds the industry by the id stored in the combo item. With an empty combo the id is 0 and
// normally matches nothing, so the code stays empty.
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
    // An empty code counts like QPHY, so the role choice stays reachable when the catalogue came
    // back empty.
    const bool parts = code == QLatin1String("QPHY") || code.isEmpty();
    ui.frameCompanyType->setVisible(parts);
    ui.frameOrganType->setVisible(parts && m_organRoleGroup->checkedButton() && m_organRoleGroup->checkedId() == 0);
}

void CRegisteraccountWnd::applyCompanyTypes(const ApiResponse<IndustryBody> &response)
{
    ui.rolesReadFailed->hide();
    // Deleting a button also takes it out of its group and layout; buttons() returns a copy of the
    // list, so the loop is not disturbed.
    qDeleteAll(m_organRoleGroup->buttons());
    qDeleteAll(m_roleTypeGroup->buttons());
    for (const IndustryInfo &role : response.getBody().list) {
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
    // For a company on record (id above 0) the area and address frames keep their state.
    // Visibility matters beyond looks: the save demands province, city and district only while
    // areaFrame is shown.
    if (m_offlineOrgan.id <= 0) {
        ui.areaFrame->setVisible(repairShop);
        ui.addressFrame->setVisible(repairShop);
    }
    // The save sends the chosen market only while this combo is visible, so hiding it also drops
    // the value.
    ui.label_17->setVisible(retailer || wholesaler);
    ui.comboLocalCity->setVisible(retailer || wholesaler);
    ui.frameOrganType->setVisible(id == 0);
    buildRoleTypes(role, QString());
    updateRoleFrames();
    setLabelWidths();
}

void CRegisteraccountWnd::onRoleTypeChange(int id)
{
    // With no role checked the id is -1, and value() then gives an empty role whose loop finds
    // nothing.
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

void CRegisteraccountWnd::applyLocalCities(const ApiResponse<LocationCityBody> &response)
{
    ui.localCityReadFailed->hide();
    m_localCities = response.getBody().partList;
    showLocalCities();
}

void CRegisteraccountWnd::on_editCategory_clicked()
{
    if (!m_categoryEditor)
        return;
    // The editor works on a copy, so a cancelled edit leaves m_categories as it was.
    QList<OrganCategoryInfo> chosen = m_categories;
    if (!m_categoryEditor(this, chosen))
        return;
    m_categories = chosen;
    showCategories(m_categories);
}
