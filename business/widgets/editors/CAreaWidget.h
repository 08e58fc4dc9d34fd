#pragma once

#include "business/api/records/AreaInfo.h"
#include "business/widgets/editors/CComboBoxStyle.h"

#include <QMap>
#include <QWidget>

#include <memory>

class CReadFailedLine;
class QHBoxLayout;
class WriteVerdict;
template<typename T>
class ApiResponse;
struct AreaBody;

// The three-level address picker: province, city and district/county
// drop-downs, each filled on demand from the back end's area catalogue and
// enabled only while the level above has a choice. Requests run as
// background jobs; a reply for a province or city that is no longer the
// current one is dropped, and a reply that arrives after the picker is gone
// is freed by the runner. A level whose list could not be read says so in
// place of the boxes, with a link that reads it again.
class CAreaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAreaWidget(QWidget *parent = nullptr);

    // Stores the ids to select as the lists arrive and refills the province
    // drop-down from the provinces held.
    void setInitParam(int province, int city, int district);
    // The id of each level's current row; 0 for a placeholder.
    void getCurrentArea(int &province, int &city, int &district) const;
    // Each level's current text; the placeholder text for a level without a choice.
    void getCurrentAreaName(QString &province, QString &city, QString &district) const;
    // Fixes each drop-down at a third of width (less the spacing) by height.
    void setWidgetSize(int width, int height);
    // A level's list could not be read (and has not been read since): a
    // choice missing below it is not the user's omission.
    bool areasUnread() const { return m_unread; }
    CReadFailedLine *readFailedLine() const { return m_readFailed; }

signals:
    void sgAreaChange();

protected slots:
    void onUpdateCityList(int row);
    void onUpdateRegionList(int row);
    void onSetRegionTips(int row);

protected:
    void InitProvinceAreas(int id);
    void InitCityAreas(int id);
    void InitRegionAreas(int id);
    void getAreaInfo(int grade, int parentId);
    void showEvent(QShowEvent *event) override;

private:
    void on_apiGetAreas_finished(std::unique_ptr<ApiResponse<AreaBody>> response);
    using ComboBox = CComboBoxStyle<qss_combobox_ffffff>;

    struct Form
    {
        QHBoxLayout *horizontalLayout = nullptr;
        ComboBox *comboBoxprovince = nullptr;
        ComboBox *comboBoxcity = nullptr;
        ComboBox *comboBoxregion = nullptr;
    };

    void setupForm();
    void showReadFailure(const WriteVerdict &verdict, int grade, int parentId);
    void readAgain();
    static int fill(QComboBox *box, const QString &placeholder, const QMap<int, AreaInfo> &areas, int id);
    static void resetTo(QComboBox *box, const QString &placeholder);
    static int currentId(const QComboBox *box);

    Form ui;
    QMap<int, AreaInfo> m_provinces;
    QMap<int, AreaInfo> m_cities;
    QMap<int, AreaInfo> m_districts;
    int m_initProvince = 0;
    int m_initCity = 0;
    int m_initDistrict = 0;
    bool m_requested = false;
    bool m_unread = false;
    CReadFailedLine *m_readFailed = nullptr;
    int m_failedGrade = 0;  // the level whose read failed
    int m_failedParent = 0; // and the choice above it
};
