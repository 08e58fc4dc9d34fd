// The account-completion dialog's lists: areas, company types, categories
// and car series.
#include "business/account/CCompleteAccountWnd.h"

#include "business/account/KXCarSeriesPrompts.h"
#include "business/api/ApiService.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CMaincategoryBrand.h"
#include "business/widgets/CMaincategoryCarSerises.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/CDelItemDelegate.h"
#include "business/widgets/delegates/CNoFocusDelegate.h"
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"
#include "ui/CKXMessageBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Sits over the header cell of column 0. That column is 50 wide and the header strip 35 high, so
// 48 by 33 at (1, 1) leaves a pixel of border around it. The table is its parent and deletes it.
QPushButton *deleteAllButton(CTableView *table)
{
    auto *button = new QPushButton(QStringLiteral("全删"), table);
    button->setObjectName(QStringLiteral("pushButtonDeleteAll"));
    button->setGeometry(1, 1, 48, 33);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:#eef1f6;color:#222222;font:14px;}"
                                         "QPushButton:hover{background:#ff4948;color:#ffffff;}"));
    return button;
}

// Leaves the placeholder as the single entry. Signals are blocked because clear() and addItem()
// change the current index, which the connected handlers would take for a choice. It is a template
// because the boxes are of different classes.
template<typename Box>
void resetTo(Box *box, const QString &placeholder)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(placeholder);
    box->setCurrentIndex(0);
}

} // namespace

// Creates both models, so it has to run before anything that counts, adds or deletes rows; the
// resize functions use them unchecked.
void CCompleteAccountWnd::setupTables()
{
    ui.tableViewVariety->installColumnWidth({50, 30, -1});
    ui.tableViewCarSerises->installColumnWidth({50, 30, -1, -1});
    // setItemDelegate does not take ownership: the dialog owns this delegate, and both tables
    // share it. In column 0 the delete delegates set below take precedence.
    auto *noFocus = new CNoFocusDelegate(this);
    ui.tableViewVariety->setItemDelegate(noFocus);
    ui.tableViewCarSerises->setItemDelegate(noFocus);

    m_categoryModel = new CMaincategoryBrand(ui.tableViewVariety);
    ui.tableViewVariety->setModel(m_categoryModel);
    auto *categoryDelete = new CDelItemDelegate(ui.tableViewVariety);
    categoryDelete->setPosition(15, 7, -15, -8);
    ui.tableViewVariety->setItemDelegateForColumn(0, categoryDelete);
    connect(categoryDelete, &CStyledItemDelegate::sg_button_clicked, this,
            [this](const QModelIndex &index, int) { on_delItem_category(index); });

    m_carSeriesModel = new CMaincategoryCarSerises(ui.tableViewCarSerises);
    ui.tableViewCarSerises->setModel(m_carSeriesModel);
    auto *seriesDelete = new CDelItemDelegate(ui.tableViewCarSerises);
    seriesDelete->setPosition(15, 7, -15, -8);
    ui.tableViewCarSerises->setItemDelegateForColumn(0, seriesDelete);
    connect(seriesDelete, &CStyledItemDelegate::sg_button_clicked, this,
            [this](const QModelIndex &index, int) { on_delItem_carserises(index); });

    ui.tableViewVariety->installEventFilter(this);
    ui.tableViewCarSerises->installEventFilter(this);
    connect(deleteAllButton(ui.tableViewVariety), &QPushButton::clicked, this,
            &CCompleteAccountWnd::on_delItem_allbrand);
    connect(deleteAllButton(ui.tableViewCarSerises), &QPushButton::clicked, this,
            &CCompleteAccountWnd::on_delItem_allcarserises);
}

// Grade 2 asks for the provinces, 3 for the cities of a province and 4 for the regions of a city.
// The box one level up supplies parentId.
void CCompleteAccountWnd::loadAreas(int grade, int parentId)
{
    // Areas under a province or city the user has left would be saved with
    // the new choice: only the answer for the current parent is shown, and
    // only its failure told.
    const auto current = [this, grade, parentId] {
        const auto chosen = [parentId](const QComboBox *box) {
            return box->currentIndex() > 0 && box->currentData().toInt() == parentId;
        };
        // Provinces have no parent and stay current. If the cities of province 12 arrive after the
        // user has moved to province 15, the ids differ and the answer is dropped; a return to the
        // placeholder drops it as well.
        return !((grade == 3 && !chosen(ui.comboBoxprovince)) || (grade == 4 && !chosen(ui.comboBoxcity)));
    };
    ReadAnswer::inPlace(this,
                        [this, grade, parentId](const WriteVerdict &verdict) {
                            m_failedAreas = {grade, parentId};
                            ui.areaReadFailed->showFailure(QStringLiteral("地区"), verdict);
                        })
            .about(current)
            .fetch(
                    [grade, parentId] {
                        ApiResponse<AreaBody> response;
                        ApiService::instance()->getAreas(grade, parentId, &response);
                        return response;
                    },
                    [this, grade](const ApiResponse<AreaBody> &response) { on_apiGetAreas_finished(grade, response); });
}

void CCompleteAccountWnd::on_apiGetAreas_finished(int grade, const ApiResponse<AreaBody> &response)
{
    ui.areaReadFailed->hide();
    switch (grade) {
    case 2:
        m_provinces = response.getBody().areaList;
        showProvinces();
        break;
    case 3:
        m_cities = response.getBody().areaList;
        showCities();
        break;
    case 4:
        m_regions = response.getBody().areaList;
        showRegions();
        break;
    default:
        break;
    }
}

// Index 0 is the placeholder without data, so area i of m_provinces is entry i + 1, with its id as
// item data. New provinces make older cities and regions meaningless, hence the resets and the
// disabled boxes.
void CCompleteAccountWnd::showProvinces()
{
    {
        const QSignalBlocker quiet(ui.comboBoxprovince);
        ui.comboBoxprovince->clear();
        ui.comboBoxprovince->addItem(QStringLiteral("省"));
        for (const AreaInfo &area : qAsConst(m_provinces))
            ui.comboBoxprovince->addItem(area.name, area.id);
        ui.comboBoxprovince->setCurrentIndex(0);
    }
    resetTo(ui.comboBoxcity, QStringLiteral("市"));
    resetTo(ui.comboBoxregion, QStringLiteral("区/县"));
    ui.comboBoxcity->setEnabled(false);
    ui.comboBoxregion->setEnabled(false);
}

void CCompleteAccountWnd::showCities()
{
    {
        // The inner block ends the blocker before the test for a single city. With signals still
        // blocked, choosing index 1 there would not reach onUpdateRegionList, and no regions would
        // be asked for.
        const QSignalBlocker quiet(ui.comboBoxcity);
        ui.comboBoxcity->clear();
        ui.comboBoxcity->addItem(QStringLiteral("市"));
        for (const AreaInfo &area : qAsConst(m_cities))
            ui.comboBoxcity->addItem(area.name, area.id);
        ui.comboBoxcity->setCurrentIndex(0);
    }
    if (m_cities.size() == 1)
        ui.comboBoxcity->setCurrentIndex(1); // the one city is the choice: its regions load
}

void CCompleteAccountWnd::showRegions()
{
    const QSignalBlocker quiet(ui.comboBoxregion);
    ui.comboBoxregion->clear();
    ui.comboBoxregion->addItem(QStringLiteral("区/县"));
    for (const AreaInfo &area : qAsConst(m_regions))
        ui.comboBoxregion->addItem(area.name, area.id);
    ui.comboBoxregion->setCurrentIndex(0);
}

void CCompleteAccountWnd::onUpdateCityList(int index)
{
    if (index > 0) {
        ui.comboBoxcity->setEnabled(true);
        loadAreas(3, ui.comboBoxprovince->itemData(index).toInt());
        ui.comboBoxregion->setEnabled(false);
        return;
    }
    // Back at the placeholder. With no province chosen and the city box reset, the test in
    // loadAreas also drops city and region answers still on their way.
    ui.comboBoxcity->setEnabled(false);
    resetTo(ui.comboBoxcity, QStringLiteral("市"));
    resetTo(ui.comboBoxregion, QStringLiteral("区/县"));
}

void CCompleteAccountWnd::onUpdateRegionList(int index)
{
    if (index > 0) {
        ui.comboBoxregion->setEnabled(true);
        loadAreas(4, ui.comboBoxcity->itemData(index).toInt());
        return;
    }
    ui.comboBoxregion->setEnabled(false);
    resetTo(ui.comboBoxregion, QStringLiteral("区/县"));
}

void CCompleteAccountWnd::on_apiGetCompanyType_finished(const ApiResponse<IndustryBody> &response)
{
    ui.typesReadFailed->hide();
    // Until this the group is null, which checkOrganInfo reads as no type chosen.
    m_companyTypeGroup = new QButtonGroup(this);
    m_companyTypeGroup->setExclusive(true);
    // In an exclusive group a change of choice toggles two buttons. Going from type 5 to type 6
    // calls the slot with (5, false) and (6, true), so one frame closes and the other opens.
    connect(m_companyTypeGroup, &QButtonGroup::idToggled, this,
            &CCompleteAccountWnd::on_companytypechange);
    for (const IndustryInfo &type : response.getBody().list) {
        auto *button = new QPushButton(type.className, this);
        button->setFixedHeight(30);
        button->setCheckable(true);
        button->setContentsMargins(5, 0, 5, 0);
        button->setStyleSheet(QStringLiteral(
                "QPushButton{border:1px solid #d3dce6;background:#ffffff;font:14px;color:#999999;}"
                "QPushButton:checked{border-image:url(:/Resources/login/small_check.png);font:14px;color:#999999;}"));
        // The service's type id becomes the button id, which on_companytypechange and
        // checkOrganInfo compare with 5 and 6.
        m_companyTypeGroup->addButton(button, type.id);
        ui.horizontalLayoutType->addWidget(button);
        ui.horizontalLayoutType->addSpacing(5);
    }
}

// Hiding a frame keeps the rows entered in it, so they are back when the user returns to that
// type. checkOrganInfo sends the list that fits the checked type.
void CCompleteAccountWnd::on_companytypechange(int id, bool checked)
{
    if (id == 5)
        ui.frameCarSerises->setVisible(checked);
    else if (id == 6)
        ui.frameVariety->setVisible(checked);
    adjustContentHeight();
}

void CCompleteAccountWnd::on_apiGetCategory_finished(const ApiResponse<MyCategoryBody> &response)
{
    m_categoryCatalogue = response.getBody().gcategoryList;
    OnFilterCategory(QString());
}

// Rebuilds the box from the stored catalogue; an empty text matches every name, and the match is
// case-sensitive. Positions shift with the filter: if just the third category matches, it becomes
// entry 1. OnSaveCategory therefore takes the code from the item data and does not use the index
// on the catalogue.
void CCompleteAccountWnd::OnFilterCategory(const QString text)
{
    const QSignalBlocker quiet(ui.comboBoxVariety);
    ui.comboBoxVariety->clear();
    ui.comboBoxVariety->addItem(QStringLiteral("请选择主营品类"));
    for (const GCategory &category : qAsConst(m_categoryCatalogue))
        if (category.gcategoryName.contains(text))
            ui.comboBoxVariety->addItem(category.gcategoryName, category.gcategoryCode);
    ui.comboBoxVariety->setCurrentIndex(0);
}

void CCompleteAccountWnd::OnSaveCategory(int index)
{
    if (index < 1)
        return;
    // Name and code are read before the lines below, which rebuild the box and return it to the
    // placeholder.
    const QString name = ui.comboBoxVariety->currentText();
    const QString code = ui.comboBoxVariety->itemData(index).toString();
    // Clearing a filled search field already rebuilds the box through textChanged. A field that is
    // empty sends no signal, so the explicit call is needed to put the box back.
    ui.comboBoxVariety->m_searchEdit->clear();
    OnFilterCategory(QString());
    // Duplicates are found by the name shown in column 2, ignoring case, and not by the code.
    for (int row = 0; row < m_categoryModel->rowCount(); ++row) {
        if (m_categoryModel->index(row, 2).data().toString().compare(name, Qt::CaseInsensitive) == 0) {
            CKXMessageBox::information(this, QStringLiteral("企业信息"), QStringLiteral("您已添加了该品类！"),
                                       CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
            return;
        }
    }
    m_categoryModel->InsertItem({name, code});
    resizeCategoryTable();
    adjustContentHeight();
}

void CCompleteAccountWnd::on_delItem_category(const QModelIndex &index)
{
    m_categoryModel->DelItem(index.row());
    resizeCategoryTable();
    adjustContentHeight();
}

void CCompleteAccountWnd::on_delItem_allbrand()
{
    m_categoryModel->DelItems();
    resizeCategoryTable();
    adjustContentHeight();
}

// Appends to the list, so the caller passes an empty one. A row whose code matches no catalogue
// entry is left out. A row with code 12 matches id 12 and gives one entry, with the code kept as
// text and the name taken from the catalogue.
bool CCompleteAccountWnd::getCurrentCategory(QList<OrganCategoryInfo> &categories)
{
    for (int row = 0; row < m_categoryModel->rowCount(); ++row) {
        const QString code = m_categoryModel->index(row, 0).data(Qt::UserRole + 1).toString();
        // The row keeps the category's code; the catalogue entry is found by
        // its numeric id, which the service gives the same value.
        for (const GCategory &entry : qAsConst(m_categoryCatalogue)) {
            if (entry.id == code.toInt()) {
                OrganCategoryInfo category;
                category.categoryID = code;
                category.categoryName = entry.gcategoryName;
                categories.append(category);
                break;
            }
        }
    }
    return true;
}

void CCompleteAccountWnd::resizeCategoryTable()
{
    const int rows = m_categoryModel->rowCount();
    for (int row = 0; row < rows; ++row)
        ui.tableViewVariety->setRowHeight(row, 35);
    // Row heights plus a header strip: three rows give 35 * 3 + 35 = 140 for the table and 140 +
    // 40 = 180 for the frame. The table grows with its rows, and the outer scroll area does the
    // scrolling.
    ui.tableViewVariety->setFixedHeight(35 * rows + 35);
    ui.frameVariety->setFixedHeight(ui.tableViewVariety->height() + 40);
}

// Same sums as resizeCategoryTable. The callers run adjustContentHeight afterwards, since this
// changes the frame but not the scrolled widget around it.
void CCompleteAccountWnd::resizeCarSeriesTable()
{
    const int rows = m_carSeriesModel->rowCount();
    for (int row = 0; row < rows; ++row)
        ui.tableViewCarSerises->setRowHeight(row, 35);
    ui.tableViewCarSerises->setFixedHeight(35 * rows + 35);
    ui.frameCarSerises->setFixedHeight(ui.tableViewCarSerises->height() + 40);
}

void CCompleteAccountWnd::on_apiGetFactory_finished(const ApiResponse<MakersBody> &response)
{
    m_makers = response.getBody().makesList;
    // Stable, so makers with the same pyf keep the order in which the service sent them.
    std::stable_sort(m_makers.begin(), m_makers.end(),
                     [](const MakerInfo &a, const MakerInfo &b) { return a.pyf < b.pyf; });
    OnFilterFactory(QString());
    resetSeriesBox();
    adjustContentHeight();
}

void CCompleteAccountWnd::resetSeriesBox()
{
    resetTo(ui.comboBoxCarSerises, QStringLiteral("请选择车系"));
    ui.comboBoxCarSerises->setEnabled(false);
    m_seriesAsked.invalidate(); // a series list on its way belongs to no maker now
}

// Refills with signals blocked, so a search does not count as choosing a maker. The entries carry
// makeID, from which the series request and the saved choice are made.
void CCompleteAccountWnd::OnFilterFactory(const QString text)
{
    const QSignalBlocker quiet(ui.comboBoxFactory);
    ui.comboBoxFactory->clear();
    ui.comboBoxFactory->addItem(QStringLiteral("请选择厂家"));
    for (const MakerInfo &maker : qAsConst(m_makers))
        if (maker.name.contains(text))
            ui.comboBoxFactory->addItem(maker.name, maker.makeID);
    ui.comboBoxFactory->setCurrentIndex(0);
}

void CCompleteAccountWnd::OnUpdateCarSerises(int index)
{
    if (index <= 0) {
        resetSeriesBox();
        return;
    }
    ui.comboBoxCarSerises->setEnabled(true);
    const QString makeId = QString::number(ui.comboBoxFactory->itemData(index).toInt());
    // The series of a maker chosen before the current one change nothing.
    // Asked by the user's choice of maker: a failure is told over the dialog.
    ReadAnswer::toldOver(this, QStringLiteral("车系")).about(m_seriesAsked.next()).fetch(
            [makeId] {
                ApiResponse<SeriesListBody> response;
                ApiService::instance()->getSeries(makeId, &response);
                return response;
            },
            [this](const ApiResponse<SeriesListBody> &response) { on_apiGetCarSeries_finished(response); });
}

void CCompleteAccountWnd::on_apiGetCarSeries_finished(const ApiResponse<SeriesListBody> &response)
{
    m_series = response.getBody().seriesList;
    OnFilterCarSerices(QString());
}

void CCompleteAccountWnd::OnFilterCarSerices(const QString text)
{
    const QSignalBlocker quiet(ui.comboBoxCarSerises);
    ui.comboBoxCarSerises->clear();
    ui.comboBoxCarSerises->addItem(QStringLiteral("请选择车系"));
    // Offered whatever the filter text is, with 0 as its id. It is entry 1, so the maker's own
    // series start at entry 2.
    ui.comboBoxCarSerises->addItem(KXCarSeriesChoice::allSeriesName(), 0);
    for (const SeriesInfo &series : qAsConst(m_series))
        if (series.name.contains(text))
            ui.comboBoxCarSerises->addItem(series.name, series.seriesid);
    ui.comboBoxCarSerises->setCurrentIndex(0);
}

void CCompleteAccountWnd::OnSaveCarSerises(int index)
{
    if (index < 1)
        return;
    // The names and ids are read first, because the resets below empty both boxes.
    const QString makerName = ui.comboBoxFactory->currentText();
    const QString makerId = ui.comboBoxFactory->itemData(ui.comboBoxFactory->currentIndex()).toString();
    const QString seriesName = ui.comboBoxCarSerises->currentText();
    const QString seriesId = ui.comboBoxCarSerises->itemData(index).toString();
    // Clearing a filled series search refills the series box from the old m_series through
    // textChanged. resetSeriesBox therefore comes last and leaves just the placeholder.
    ui.comboBoxFactory->m_searchEdit->clear();
    ui.comboBoxCarSerises->m_searchEdit->clear();
    OnFilterFactory(QString());
    resetSeriesBox();
    QString brandId;
    // The box carries the maker's id but not its brand, so the brand is looked up in m_makers;
    // brandId stays empty if no maker matches.
    for (const MakerInfo &maker : qAsConst(m_makers)) {
        if (maker.makeID == makerId.toInt()) {
            brandId = QString::number(maker.brandID);
            break;
        }
    }
    if (!KXCarSeriesPrompts::add(this, m_carSeries, brandId, makerId, makerName, seriesId, seriesName))
        return;
    showCarSeriesRows();
}

// Copies m_carSeries into the table model as a whole. m_carSeries is what checkOrganInfo saves;
// the model is there to show it.
void CCompleteAccountWnd::showCarSeriesRows()
{
    m_carSeriesModel->setEntries(m_carSeries.entries());
    resizeCarSeriesTable();
    adjustContentHeight();
}

void CCompleteAccountWnd::on_delItem_carserises(const QModelIndex &index)
{
    // The ids are read through the index, so this comes before DelItem removes the row it points
    // to. Both the stored choice and the model have to lose the entry: the first is saved, the
    // second shown.
    m_carSeries.remove(index.data(CMaincategoryCarSerises::MakerIdRole).toString(),
                       index.data(CMaincategoryCarSerises::SeriesIdRole).toString());
    m_carSeriesModel->DelItem(index.row());
    resizeCarSeriesTable();
    adjustContentHeight();
}

void CCompleteAccountWnd::on_delItem_allcarserises()
{
    m_carSeriesModel->DelItems();
    // Without this the table would look empty while the save still sent the removed series.
    m_carSeries.clear();
    resizeCarSeriesTable();
    adjustContentHeight();
}
