#pragma once

#include "business/api/records/OrganCategoryInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class CReadFailedLine;
class CategoryWidgetItem;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
template<typename T>
class ApiResponse;
struct CategoryBody;

// The modal editor of an organisation's main product categories: the
// catalogue's first level, the second level of the category last expanded,
// and the chosen categories. The caller hands in the current choice with
// getInitParam right after construction, runs exec() and, on 1, reads the
// choice with getSelectedCategorys. The current choice is shown at once and
// kept whatever the catalogue replies, so confirming never loses it.
// A catalogue read that failed says so in the dialog, with a link that
// reads again. GUI thread only; the catalogue requests run as background jobs.
class EditProductCategory : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit EditProductCategory(QWidget *parent = nullptr);
    ~EditProductCategory() override;

    void getInitParam(QList<OrganCategoryInfo> categories);
    // Id to name, ascending by id; empty unless the confirm button was pressed.
    QMap<int, QString> getSelectedCategorys() const { return m_selected; }

    void initWindow();
    void getListData(int parentId);
    void writeBackCategoryInfo();

    // The three columns and the buttons, for the owner's tests.
    QListWidget *firstColumn() const { return m_firstList; }
    QListWidget *secondColumn() const { return m_secondList; }
    QListWidget *chosenColumn() const { return m_chosenList; }
    CReadFailedLine *readFailedLine() const { return m_readFailed; }

public slots:
    void on_cancelButton_clicked();
    void on_okButton_clicked();
    void operatorTheFirstCol(QString name, int id, int childCount, CategoryWidgetItem *row);
    void deleteItem(QString name, int id, int childCount, CategoryWidgetItem *row);
    void setTheThirdCol(QString name, int id, int childCount, CategoryWidgetItem *row);

private:
    void onApiGetCategoryFinished(std::unique_ptr<ApiResponse<CategoryBody>> response);
    void onApiGetCategoryListDataFinished(std::unique_ptr<ApiResponse<CategoryBody>> response);
    void buildForm(QWidget *root);
    void readCategories(int parentId, void (EditProductCategory::*slot)(std::unique_ptr<ApiResponse<CategoryBody>>));
    void addRow(QListWidget *list, const QString &name, int id, int childCount, int kind,
                void (EditProductCategory::*slot)(QString, int, int, CategoryWidgetItem *));

    QListWidget *m_firstList = nullptr;
    QListWidget *m_secondList = nullptr;
    QListWidget *m_chosenList = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QList<int> m_chosenIds;
    QList<OrganCategoryInfo> m_initial;
    QMap<int, QString> m_selected;
    CReadFailedLine *m_readFailed = nullptr;
    std::function<void()> m_readAgain; // the read that failed last
    AnswerGeneration m_firstLevel;
    AnswerGeneration m_secondLevel;
};
