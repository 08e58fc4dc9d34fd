/*
 * Runs the car-series part of the registration form. loadMakers fills the maker box, choosing a
 * maker loads its series, and choosing a series adds it to m_choice and puts both boxes back to
 * their prompts. m_choice holds the entries and m_model shows them, so every change has to reach
 * both. Both boxes report through currentIndexChanged, so code that refills them blocks their
 * signals.
 */
#include "business/account/KXRegisterCarSeries.h"

#include "business/account/CRegisterForm.h"
#include "business/account/KXCarSeriesPrompts.h"
#include "business/api/ApiService.h"
#include "business/api/records/MakersBody.h"
#include "business/api/records/SeriesListBody.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CMaincategoryCarSerises.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/CDelItemDelegate.h"
#include "business/widgets/delegates/CNoFocusDelegate.h"
#include "business/widgets/editors/ComboBoxDelegate.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFrame>
#include <QPushButton>

#include <algorithm>

namespace KXRegisterCarSeriesLocal {

// A completer's popup is a list separate from the box's own drop-down, so it needs its own style.
const char kCompleterStyle[] =
    "QAbstractItemView{border:1px solid #20a0ff;background:#ffffff;outline:0px;}"
    "QScrollBar:vertical{width:7px;border:none;background:#F6F7F9;}"
    "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";

} // namespace KXRegisterCarSeriesLocal

// The form is held by reference and must outlive this object, which the window owns as its QObject
// parent.
KXRegisterCarSeries::KXRegisterCarSeries(CRegisterForm &form, QWidget *window)
    : QObject(window)
    , m_form(form)
    , m_window(window)
{
    for (QComboBox *box : {static_cast<QComboBox *>(m_form.comboBoxFactory),
                           static_cast<QComboBox *>(m_form.comboBoxCarSerises)}) {
        // The completer works on the box's own model, so refilling a box renews its suggestions as
        // well. QComboBox accepts a completer only when it has a line edit, so both boxes must be
        // editable by now.
        auto *completer = new QCompleter(box->model(), window);
        // Typed text matches anywhere in a name, not just at its start.
        completer->setFilterMode(Qt::MatchContains);
        completer->popup()->setStyleSheet(QLatin1String(KXRegisterCarSeriesLocal::kCompleterStyle));
        completer->popup()->setItemDelegate(new ComboBoxDelegate(completer->popup()));
        box->setCompleter(completer);
    }
    // qOverload picks the signal that carries the index; Qt 5 also has one that carries the text.
    connect(m_form.comboBoxFactory, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KXRegisterCarSeries::onMakerChanged);
    connect(m_form.comboBoxCarSerises, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KXRegisterCarSeries::onSeriesChosen);

    CTableView *table = m_form.tableViewCarSerises;
    table->installColumnWidth({50, 30, -1, -1});
    m_model = new CMaincategoryCarSerises(table);
    table->setModel(m_model);
    auto *deleteDelegate = new CDelItemDelegate(table);
    deleteDelegate->setPosition(15, 7, -15, -8);
    table->setItemDelegateForColumn(0, deleteDelegate);
    connect(deleteDelegate, &CStyledItemDelegate::sg_button_clicked, this,
            [this](const QModelIndex &index, int) { removeEntry(index); });
    // A column's delegate takes precedence over the table's, so column 0 keeps its delete button.
    table->setItemDelegate(new CNoFocusDelegate(window));
    // A child of the table rather than a cell: it stays in the top left corner when rows scroll,
    // and disappears with the table when resizeTable hides it.
    auto *deleteAll = new QPushButton(QStringLiteral("全删"), table);
    deleteAll->setObjectName(QStringLiteral("pushButtonDeleteAll"));
    deleteAll->setGeometry(1, 1, 48, 33);
    deleteAll->setCursor(Qt::PointingHandCursor);
    deleteAll->setStyleSheet(QStringLiteral("QPushButton{border:none;background:#eef1f6;color:#222222;font:14px;}"
                                            "QPushButton:hover{background:#ff4948;color:#ffffff;}"));
    connect(deleteAll, &QPushButton::clicked, this, &KXRegisterCarSeries::removeAll);
}

KXRegisterCarSeries::~KXRegisterCarSeries() = default;

void KXRegisterCarSeries::loadMakers()
{
    // Told over the window, which owns this list and its boxes.
    ReadAnswer::toldOver(m_window, QStringLiteral("品牌信息")).fetch(
            [] {
                ApiResponse<MakersBody> response;
                ApiService::instance()->getMakers(&response);
                return response;
            },
            [this](const ApiResponse<MakersBody> &response) { applyMakers(response); });
}

void KXRegisterCarSeries::loadSeries(const QString &makeId)
{
    // Asked by the user's choice of maker.
    ReadAnswer::toldOver(m_window, QStringLiteral("车系")).about(m_seriesAsked.next()).fetch(
            [makeId] {
                ApiResponse<SeriesListBody> response;
                ApiService::instance()->getSeries(makeId, &response);
                return response;
            },
            [this](const ApiResponse<SeriesListBody> &response) { applySeries(response); });
}

void KXRegisterCarSeries::applyMakers(const ApiResponse<MakersBody> &response)
{
    // Kept after the box is filled, because onSeriesChosen looks up the maker's brand here.
    m_makers = response.getBody().makesList;
    // Makers with equal keys keep the order in which the service sent them.
    std::stable_sort(m_makers.begin(), m_makers.end(),
                     [](const MakerInfo &a, const MakerInfo &b) { return a.pyf < b.pyf; });
    {
        // Without this, clearing and refilling would run onMakerChanged halfway through.
        const QSignalBlocker quiet(m_form.comboBoxFactory);
        m_form.comboBoxFactory->clear();
        // The prompt takes index 0 and carries no data, so real makers start at index 1.
        m_form.comboBoxFactory->addItem(QStringLiteral("请选择厂家"));
        for (const MakerInfo &maker : qAsConst(m_makers))
            m_form.comboBoxFactory->addItem(maker.name, maker.makeID);
        m_form.comboBoxFactory->setCurrentIndex(0);
    }
    // The blocked signal did not run onMakerChanged, so the series box is reset by hand.
    resetSeriesBox();
}

void KXRegisterCarSeries::resetSeriesBox()
{
    const QSignalBlocker quiet(m_form.comboBoxCarSerises);
    m_form.comboBoxCarSerises->clear();
    m_form.comboBoxCarSerises->addItem(QStringLiteral("请选择车系"));
    m_form.comboBoxCarSerises->setEnabled(false);
    m_seriesAsked.invalidate(); // a series list still on its way belongs to no maker now
}

// An index of 0 (the prompt) or -1 (no selection) resets the series box; a higher one loads series
// only if its entry carries a positive id.
void KXRegisterCarSeries::onMakerChanged(int index)
{
    if (index > 0) {
        // toInt gives 0 for an entry without a number, which leads to the reset below instead of a
        // request.
        const int makeId = m_form.comboBoxFactory->itemData(index).toInt();
        if (makeId > 0) {
            m_form.comboBoxCarSerises->setEnabled(true);
            loadSeries(QString::number(makeId));
        } else if (m_form.comboBoxCarSerises->isEnabled()) {
            resetSeriesBox();
        }
        return;
    }
    resetSeriesBox();
}

void KXRegisterCarSeries::applySeries(const ApiResponse<SeriesListBody> &response)
{
    m_series = response.getBody().seriesList;
    const QSignalBlocker quiet(m_form.comboBoxCarSerises);
    m_form.comboBoxCarSerises->clear();
    m_form.comboBoxCarSerises->addItem(QStringLiteral("请选择车系"));
    // The number 0 comes back as the text "0" in onSeriesChosen, the same id that replaceWithAll
    // gives the entry.
    m_form.comboBoxCarSerises->addItem(KXCarSeriesChoice::allSeriesName(), 0);
    for (const SeriesInfo &series : qAsConst(m_series))
        m_form.comboBoxCarSerises->addItem(series.name, series.seriesid);
    m_form.comboBoxCarSerises->setCurrentIndex(0);
}

void KXRegisterCarSeries::onSeriesChosen(int index)
{
    // The prompt at index 0 and an emptied box at -1 are not choices.
    if (index < 1)
        return;
    // All four values are read before the boxes are reset, since that empties the series box.
    const QString makerName = m_form.comboBoxFactory->currentText();
    const QString makerId = m_form.comboBoxFactory->currentData().toString();
    const QString seriesName = m_form.comboBoxCarSerises->currentText();
    const QString seriesId = m_form.comboBoxCarSerises->currentData().toString();
    // Signals stay on here on purpose: going back to the prompt runs onMakerChanged, which clears
    // and disables the series box.
    m_form.comboBoxFactory->setCurrentIndex(0);
    {
        const QSignalBlocker quiet(m_form.comboBoxCarSerises);
        m_form.comboBoxCarSerises->setCurrentIndex(0);
    }
    // Stays empty if no loaded maker has this id.
    QString brandId;
    for (const MakerInfo &maker : qAsConst(m_makers)) {
        if (maker.makeID == makerId.toInt()) {
            brandId = QString::number(maker.brandID);
            break;
        }
    }
    KXCarSeriesPrompts::add(m_window, m_choice, brandId, makerId, makerName, seriesId, seriesName);
    // Runs whatever the outcome; after a refused choice the table shows the same entries again.
    showEntries();
}

void KXRegisterCarSeries::removeEntry(const QModelIndex &index)
{
    // Both ids are read through the index before DelItem removes the row it points to.
    m_choice.remove(index.data(CMaincategoryCarSerises::MakerIdRole).toString(),
                    index.data(CMaincategoryCarSerises::SeriesIdRole).toString());
    m_model->DelItem(index.row());
    resizeTable();
}

void KXRegisterCarSeries::removeAll()
{
    m_model->DelItems();
    m_choice.clear();
    resizeTable();
}

// Changes the choice only; the table follows when showEntries is called.
void KXRegisterCarSeries::setEntries(const QList<OrganVehicleInfo> &entries)
{
    m_choice.setEntries(entries);
}

void KXRegisterCarSeries::showEntries()
{
    m_model->setEntries(m_choice.entries());
    resizeTable();
}

void KXRegisterCarSeries::resizeTable()
{
    const int n = m_model->rowCount();
    for (int row = 0; row < n; ++row)
        m_form.tableViewCarSerises->setRowHeight(row, 35);
    // Each row takes 35 pixels and the header another 35: 3 rows give 140, and the frame below
    // then gets 180. With no rows the table has height 0 and the frame keeps 40.
    m_form.tableViewCarSerises->setFixedHeight(n > 0 ? 35 * n + 35 : 0);
    // Reads the table's height just set above, so the two lines cannot change places.
    m_form.frameCarSerises->setFixedHeight(m_form.tableViewCarSerises->height() + 40);
    m_form.tableViewCarSerises->setVisible(n != 0);
}
