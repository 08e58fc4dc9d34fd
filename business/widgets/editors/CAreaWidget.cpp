/*
 * Lets the user choose a province, city and district in three linked boxes whose lists are fetched
 * one level at a time. A box's index change drives the next level: it requests the child list, the
 * reply fills the child box, and selecting a row there goes on to the level below. The initial ids
 * are kept and applied as each list arrives, so they may be set before any list is there. A failed
 * read replaces the boxes with a line that offers a retry of the same request.
 */
#include "business/widgets/editors/CAreaWidget.h"

#include "business/api/ApiService.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>

namespace {

const char kGradeKey[] = "grade";
const char kParentKey[] = "parentID";

// The grade names the level asked of getAreas() and comes back in the reply's user map, where it
// decides which box is filled.
constexpr int kProvinceGrade = 2;
constexpr int kCityGrade = 3;
constexpr int kDistrictGrade = 4;

const char kComboBoxStyle[] =
    "QComboBox{background:#F9FAFC;border:1px solid #d3dce6;color:#222222;font:14px;}"
    "QComboBox:focus,QComboBox:on{background:#ffffff;border:1px solid #20a0ff;}"
    "QComboBox:disabled{background:#f3f5f7;border:1px solid #d3dce6;color:#c9d0d5;}"
    "QComboBox::drop-down{width:24px;margin-top:3px;margin-bottom:3px;border:none;"
    "border-image:url(:/Resources/login/drop-down_nor.png);}"
    "QComboBox::drop-down:hover{border-image:url(:/Resources/login/drop-down_hover.png);}"
    "QComboBox::drop-down:pressed{border-image:url(:/Resources/login/drop-down_press.png);}";

// Each placeholder stands in row 0 without an id, so the handlers take a row above 0 as a real
// choice.
QString provincePlaceholder() { return QStringLiteral("省"); }
QString cityPlaceholder() { return QStringLiteral("市"); }
QString districtPlaceholder() { return QStringLiteral("区/县"); }

} // namespace

CAreaWidget::CAreaWidget(QWidget *parent) : QWidget(parent)
{
    // The boxes and the failure line have to exist before their signals can be connected.
    setupForm();
    connect(ui.comboBoxprovince, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAreaWidget::onUpdateCityList);
    connect(ui.comboBoxcity, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAreaWidget::onUpdateRegionList);
    connect(ui.comboBoxregion, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAreaWidget::onSetRegionTips);
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, &CAreaWidget::readAgain);
}

void CAreaWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAreaWidget"));
    resize(253, 30);
    setMinimumHeight(30);
    setMaximumHeight(30);
    setWindowTitle(QStringLiteral("CAreaWidget"));

    ui.horizontalLayout = new QHBoxLayout(this);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(5);
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);

    const auto makeBox = [this](const char *name) {
        auto *box = new ComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setMinimumHeight(30);
        box->setMaximumHeight(30);
        box->setCursor(Qt::PointingHandCursor);
        box->setFocusPolicy(Qt::NoFocus);
        // Sized by the layout rather than by the longest area name.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
        QT_WARNING_POP
        box->setCurrentText(QString());
        box->setStyleSheet(QLatin1String(kComboBoxStyle));
        ui.horizontalLayout->addWidget(box);
        return box;
    };
    ui.comboBoxprovince = makeBox("comboBoxprovince");
    ui.comboBoxcity = makeBox("comboBoxcity");
    ui.comboBoxregion = makeBox("comboBoxregion");
    // Said in place of the boxes, which are of no use without the list.
    m_readFailed = new CReadFailedLine(this);
    m_readFailed->layout()->setContentsMargins(0, 0, 0, 0);
    ui.horizontalLayout->addWidget(m_readFailed, 1);
}

// Before the province list has arrived this leaves only placeholders, and the stored ids take
// effect with the replies. Afterwards it selects the province at once and fetches the lower levels
// again.
void CAreaWidget::setInitParam(int province, int city, int district)
{
    m_initProvince = province;
    m_initCity = city;
    m_initDistrict = district;
    InitProvinceAreas(province);
}

// A level with nothing chosen gives 0. The names differ here: getCurrentAreaName() returns the
// placeholder text for such a level.
void CAreaWidget::getCurrentArea(int &province, int &city, int &district) const
{
    province = currentId(ui.comboBoxprovince);
    city = currentId(ui.comboBoxcity);
    district = currentId(ui.comboBoxregion);
}

void CAreaWidget::getCurrentAreaName(QString &province, QString &city, QString &district) const
{
    province = ui.comboBoxprovince->currentText();
    city = ui.comboBoxcity->currentText();
    district = ui.comboBoxregion->currentText();
}

void CAreaWidget::setWidgetSize(int width, int height)
{
    // The 10 px are the two 5 px gaps between three boxes: a width of 253 gives 81 each, and 252
    // gives 80 with 2 px left over.
    const int each = (width - 10) / 3;
    for (QComboBox *box : {static_cast<QComboBox *>(ui.comboBoxprovince), static_cast<QComboBox *>(ui.comboBoxcity),
                           static_cast<QComboBox *>(ui.comboBoxregion)})
        box->setFixedSize(each, height);
}

void CAreaWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The province list is requested on the first show only. Later shows refill the box from the
    // stored list and select the initial province again, in place of what the user had chosen.
    if (!m_requested) {
        m_requested = true;
        getAreaInfo(kProvinceGrade, 0);
    } else {
        InitProvinceAreas(m_initProvince);
    }
}

void CAreaWidget::getAreaInfo(int grade, int parentId)
{
    auto *response = new ApiResponse<AreaBody>();
    // Both values must be in the map before the request starts, since on_apiGetAreas_finished()
    // knows the reply only by them.
    response->getUserMap().insert(QLatin1String(kGradeKey), grade);
    // The parent tells a reply for an earlier choice from the current one.
    response->getUserMap().insert(QLatin1String(kParentKey), parentId);
    // The typed job: a reply that finds the picker gone is freed by the runner.
    // A failure for a choice the user has left says nothing.
    ReadAnswer::inPlace(this, [this, grade, parentId](const WriteVerdict &verdict) {
        showReadFailure(verdict, grade, parentId);
    })
            .fetchTo(
                    [grade, parentId, response]() {
                        ApiService::instance()->getAreas(grade, parentId, response);
                        return response;
                    },
                    &CAreaWidget::on_apiGetAreas_finished);
}

void CAreaWidget::showReadFailure(const WriteVerdict &verdict, int grade, int parentId)
{
    // Province failures always pass, as that level has no parent that could have changed.
    if ((grade == kCityGrade && parentId != currentId(ui.comboBoxprovince))
        || (grade == kDistrictGrade && parentId != currentId(ui.comboBoxcity)))
        return;
    m_unread = true;
    // Kept so that readAgain() can repeat exactly this request, and so that a good reply for
    // another level does not take the line away.
    m_failedGrade = grade;
    m_failedParent = parentId;
    for (QComboBox *box : {static_cast<QComboBox *>(ui.comboBoxprovince), static_cast<QComboBox *>(ui.comboBoxcity),
                           static_cast<QComboBox *>(ui.comboBoxregion)})
        box->hide();
    m_readFailed->showFailure(QStringLiteral("省市区"), verdict);
    m_readFailed->setToolTip(PlainToolTip(m_readFailed->text()));
}

// m_unread stays set until the answer comes; the reply for the failed grade then hides the line.
void CAreaWidget::readAgain()
{
    for (QComboBox *box : {static_cast<QComboBox *>(ui.comboBoxprovince), static_cast<QComboBox *>(ui.comboBoxcity),
                           static_cast<QComboBox *>(ui.comboBoxregion)})
        box->show();
    getAreaInfo(m_failedGrade, m_failedParent);
}

void CAreaWidget::on_apiGetAreas_finished(std::unique_ptr<ApiResponse<AreaBody>> response)
{
    const QVariantMap &map = response->getUserMap();
    const int grade = map.value(QLatin1String(kGradeKey)).toInt();
    const int parentId = map.value(QLatin1String(kParentKey)).toInt();
    const auto collect = [&response](QMap<int, AreaInfo> &areas) {
        // Clearing first drops the areas of the former parent. The map sorts by id, which becomes
        // the order of the rows, and a repeated id keeps its last entry.
        areas.clear();
        for (const AreaInfo &area : response->getBody().areaList)
            areas.insert(area.id, area);
    };
    // Requests overlap when the user changes a level quickly; only the reply
    // for the level above's current choice may fill a list.
    if (grade == kProvinceGrade) {
        collect(m_provinces);
        InitProvinceAreas(m_initProvince);
    } else if (grade == kCityGrade && parentId == currentId(ui.comboBoxprovince)) {
        collect(m_cities);
        InitCityAreas(m_initCity);
    } else if (grade == kDistrictGrade && parentId == currentId(ui.comboBoxcity)) {
        collect(m_districts);
        InitRegionAreas(m_initDistrict);
    } else {
        return;
    }
    if (m_unread && grade == m_failedGrade) {
        m_unread = false;
        m_readFailed->hide();
    }
}

// Rebuilds the box and returns the row of id, or 0 if it is not listed, leaving the selection to
// the caller. With areas 11 and 12 and id 12 the result is 2, after the placeholder and 11.
// clear() and the first addItem() move the current index, so the change handlers run with -1 and 0
// during the refill.
int CAreaWidget::fill(QComboBox *box, const QString &placeholder, const QMap<int, AreaInfo> &areas, int id)
{
    box->clear();
    box->addItem(placeholder, QVariant());
    int row = 0;
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        box->addItem(it.value().name, it.key());
        if (it.key() == id)
            row = box->count() - 1;
    }
    return row;
}

void CAreaWidget::resetTo(QComboBox *box, const QString &placeholder)
{
    box->clear();
    box->addItem(placeholder, QVariant());
}

int CAreaWidget::currentId(const QComboBox *box)
{
    // A placeholder or an empty box has no data, which toInt() turns into 0; 0 therefore means no
    // choice.
    return box->currentData(Qt::UserRole).toInt();
}

void CAreaWidget::InitProvinceAreas(int id)
{
    const int row = fill(ui.comboBoxprovince, provincePlaceholder(), m_provinces, id);
    // The refill has left the index at 0, so choosing even the same province as before is a change
    // and starts the city request.
    ui.comboBoxprovince->setCurrentIndex(row);
    // For a real row onUpdateCityList() has already taken over the lower boxes, and resetting them
    // here would undo its work.
    if (row > 0)
        return;
    resetTo(ui.comboBoxcity, cityPlaceholder());
    resetTo(ui.comboBoxregion, districtPlaceholder());
    ui.comboBoxcity->setEnabled(false);
    ui.comboBoxregion->setEnabled(false);
}

void CAreaWidget::InitCityAreas(int id)
{
    int row = fill(ui.comboBoxcity, cityPlaceholder(), m_cities, id);
    // A municipality's single city is chosen by itself.
    if (m_cities.size() == 1)
        row = 1;
    // A row above 0 makes onUpdateRegionList() request the districts, so a lone city leads on
    // without a click.
    ui.comboBoxcity->setCurrentIndex(row);
}

// The end of the chain: nothing is fetched below this level, and the index change only updates the
// tip and reports the area.
void CAreaWidget::InitRegionAreas(int id)
{
    ui.comboBoxregion->setCurrentIndex(fill(ui.comboBoxregion, districtPlaceholder(), m_districts, id));
}

void CAreaWidget::onUpdateCityList(int row)
{
    if (row > 0) {
        ui.comboBoxcity->setEnabled(true);
        const int provinceId = ui.comboBoxprovince->itemData(row, Qt::UserRole).toInt();
        ui.comboBoxprovince->setToolTip(PlainToolTip(ui.comboBoxprovince->currentText()));
        // Districts hang on a city, so their box stays disabled until onUpdateRegionList() sees a
        // city row above 0.
        ui.comboBoxregion->setEnabled(false);
        if (provinceId > 0)
            getAreaInfo(kCityGrade, provinceId);
        return;
    }
    // Reached for the placeholder and also for -1, while the box is being cleared. Resetting the
    // city box runs onUpdateRegionList() in turn.
    resetTo(ui.comboBoxcity, cityPlaceholder());
    ui.comboBoxcity->setEnabled(false);
    resetTo(ui.comboBoxregion, districtPlaceholder());
}

void CAreaWidget::onUpdateRegionList(int row)
{
    if (row > 0) {
        ui.comboBoxregion->setEnabled(true);
        const int cityId = ui.comboBoxcity->itemData(row, Qt::UserRole).toInt();
        ui.comboBoxcity->setToolTip(PlainToolTip(ui.comboBoxcity->currentText()));
        if (cityId > 0)
            getAreaInfo(kDistrictGrade, cityId);
        return;
    }
    resetTo(ui.comboBoxregion, districtPlaceholder());
    ui.comboBoxregion->setEnabled(false);
}

// Runs for resets as well as choices: refilling a box that had a selection and picking row 3 emits
// sgAreaChange() three times, for -1, 0 and 3. Receivers must accept a district id of 0.
void CAreaWidget::onSetRegionTips(int row)
{
    Q_UNUSED(row)
    ui.comboBoxregion->setToolTip(PlainToolTip(ui.comboBoxregion->currentText()));
    emit sgAreaChange();
}
