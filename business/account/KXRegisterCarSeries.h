#pragma once

#include "business/account/KXCarSeriesChoice.h"
#include "business/api/records/MakerInfo.h"
#include "business/api/records/SeriesInfo.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QObject>

#include <memory>

template<typename T>
class ApiResponse;
class CMaincategoryCarSerises;
class CRegisterForm;
class QModelIndex;
class QWidget;
struct MakersBody;
struct SeriesListBody;

// The main car series of the registration window: the maker and series
// boxes filled from the service's catalogue, the rules of the choice
// (KXCarSeriesChoice, asked through KXCarSeriesPrompts) and the table of
// chosen entries with its delete buttons. The window decides when the
// makers load and when the entries on record are shown.
//
// GUI thread only. The catalogue calls run as background jobs; a series
// list that is not the answer to the latest maker chosen is dropped.
class KXRegisterCarSeries : public QObject
{
    Q_OBJECT
public:
    // form: the window's widgets; window: the parent of the prompts. Both
    // outlive this object.
    KXRegisterCarSeries(CRegisterForm &form, QWidget *window);
    ~KXRegisterCarSeries() override;

    void loadMakers();
    void setEntries(const QList<OrganVehicleInfo> &entries); // shown by showEntries()
    void showEntries();
    const QList<OrganVehicleInfo> &entries() const { return m_choice.entries(); }
    CMaincategoryCarSerises *model() const { return m_model; }

private slots:
    void onMakerChanged(int index);
    void onSeriesChosen(int index);
    void removeEntry(const QModelIndex &index);
    void removeAll();

private:
    void applyMakers(const ApiResponse<MakersBody> &response);
    void applySeries(const ApiResponse<SeriesListBody> &response);
    void loadSeries(const QString &makeId);
    void resetSeriesBox();
    void resizeTable();

    CRegisterForm &m_form;
    QWidget *m_window;
    CMaincategoryCarSerises *m_model = nullptr;
    QList<MakerInfo> m_makers;
    QList<SeriesInfo> m_series;
    KXCarSeriesChoice m_choice;
    AnswerGeneration m_seriesAsked; // the series of a maker no longer chosen change nothing
};
