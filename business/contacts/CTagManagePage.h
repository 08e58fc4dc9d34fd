#pragma once

#include "business/api/records/LabelMember.h"
#include "business/api/records/OrganLabelExt.h"
#include "business/contacts/CTagItemWidget.h"
#include "business/widgets/KXItemWidget.h"
#include "support/kx_base/LaterAnswer.h"

#include <QMap>
#include <QWidget>

#include <memory>

class CPageWidget;
class CReadFailedLine;
class QFrame;
class QIconPushButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
template<typename T>
class ApiResponse;
struct LabelExtBody;
struct LabelMemberBody;

// The contacts area's page for the own organisation's tags: price tags
// (type 2, at most 5) and custom tags (any other type, at most 20) in two
// trees, the members of the selected tag ten to a page, and adding, renaming
// and deleting tags and adding and removing members. Lists load in the
// background; a list that could not be read says so in place, with a link
// that reads again; a member reply for a tag or page asked for before the latest
// request, or for a tag no longer selected, is dropped, so a removal always
// names and changes the tag on view. Changes run on the global pool too: the
// row or button that started one is disabled until the answer (an add button
// until the new tag is answered, also after its dialog ended), a change the
// server took reloads the tags and the members of the tag selected then, and
// a refusal or no answer is told once. The host calls apiGetTagList() each
// time it shows the page.
class CTagManagePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kMaxPriceTags = 5;
    static constexpr int kMaxCustomTags = 20;

    struct Form
    {
        QStackedWidget *stackedWidget = nullptr;
        QTreeWidget *PriceTreeWidget = nullptr;
        QPushButton *pushButtonAddPriceTag = nullptr;
        QPushButton *emptyPriceAdd = nullptr;
        QIconPushButton *labelPriceTip = nullptr;
        QStackedWidget *stackedWidget_2 = nullptr;
        QTreeWidget *CustomTreeWidget = nullptr;
        QPushButton *pushButtonAddCustomTag = nullptr;
        QPushButton *emptyCustomAdd = nullptr;
        QFrame *memberFrame = nullptr;
        QFrame *frame_3 = nullptr;
        QPushButton *pushButtonAddMember = nullptr;
        QTreeWidget *memberTreeWidget = nullptr;
        QFrame *frameNoData = nullptr;
        QLabel *labelEmpty = nullptr;
        QPushButton *emptyMemberAdd = nullptr;
    };

    explicit CTagManagePage(QWidget *parent = nullptr);

    const Form &form() const { return ui; }
    CPageWidget *pager() const { return m_pageWidget; }
    int currentTagId() const { return m_currentTagId; }

public slots:
    void apiGetTagList();
    void OnItemSelected(QTreeWidgetItem *item, int column);
    void OnItemClicked(CTagItemWidget *row, TagItemOperatorType type);
    void OnMemberItemClicked(KXItemWidget *row, KXItemWidgetOperator op);
    void OnUpdateTagMember(int page);
    void on_pushButtonAddPriceTag_clicked();
    void on_pushButtonAddCustomTag_clicked();
    void on_pushButtonAddMember_clicked();

private:
    void on_apiGetTagList_finished(std::unique_ptr<ApiResponse<LabelExtBody>> response);
    void on_apiGetTagMember_finished(std::unique_ptr<ApiResponse<LabelMemberBody>> response);
    void setupForm();
    void initPage();
    void apiGetTagMember(int tagId, int page);
    void updateTagTrees();
    void updateMemberList(int tagId);
    void addTag(int type);
    void reloadAfterMemberChange();

    Form ui;
    CPageWidget *m_pageWidget = nullptr;
    bool m_isPaging = false;
    int m_currentTagId = 0;
    QTreeWidgetItem *m_currentTagItem = nullptr;
    QMap<int, OrganLabelExt> m_tags;
    QMap<int, LabelMember> m_members;
    int m_memberRequest = 0; // the latest member request; older replies are dropped
    AnswerGeneration m_tagsGeneration; // of the latest tag list read
    CReadFailedLine *m_tagsFailed = nullptr;
    CReadFailedLine *m_membersFailed = nullptr;
    int m_membersFailedPage = 1; // what the members' failure line reads again
};
