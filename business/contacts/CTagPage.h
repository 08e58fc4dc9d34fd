#pragma once

#include "business/api/records/OrganLabelExt.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class CPushButtonSelect;
class CReadFailedLine;
class FlowLayout;
class QButtonGroup;
class QFrame;
class QLineEdit;
class QPushButton;
template<typename T>
class ApiResponse;
struct OrganLabelExtBody;

// "设置标签": assigns the own organisation's tags to one friend
// organisation. Price tags (type 2, at most one per friend, offered only for
// friends in the customer group "KH") and custom tags (any other type) are
// shown as check buttons; new tags are created inline, at most 5 price and
// 20 custom tags. "确定" sends the checked tags and accepts once the server
// took them. A tag created inline is assigned together with the tags checked
// at that moment, and checks the user changed but has not confirmed yet
// survive the reload that follows; when the server made the tag but refused
// its assignment, the tag is shown unchecked and nothing is reported saved.
// Every request runs on the global pool, and only one assignment is out at
// a time: while a new tag is made and assigned, its edit, "确定" and the tag
// management link are disabled, and while the checked tags are sent "确定",
// the link and the inputs for new tags are. A refusal or no answer is told
// once. "关闭", Escape and the close button still end the dialog; the answer
// then only reaches the handler given to setOnSaved().
class CTagPage : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    static constexpr int kMaxPriceTags = 5;
    static constexpr int kMaxCustomTags = 20;

    struct Form
    {
        QFrame *framePrice = nullptr;
        QFrame *framePriceTag = nullptr;
        QFrame *frameCustom = nullptr;
        QFrame *frameCustomTag = nullptr;
        QPushButton *pushButtonTagManager = nullptr;
        QPushButton *pushButtonClose = nullptr;
        QPushButton *pushButtonConfirm = nullptr;
    };

    explicit CTagPage(QWidget *parent = nullptr);

    // Loads the tags of friendOrganId; the price part is shown only when the
    // group's code (from the data context) is "KH".
    void setOrgan(int groupId, int friendOrganId);
    // Runs on the window thread when the server took the checked tags, also
    // after the dialog was ended before the answer: the caller reloads the
    // friend's tags where it shows them.
    void setOnSaved(std::function<void()> saved) { m_onSaved = std::move(saved); }

    const Form &form() const { return ui; }
    const QList<CPushButtonSelect *> &tagButtons() const { return m_tagButtons; }

signals:
    void sgJumpToTagManager();

public slots:
    void on_pushButtonConfirm_clicked();
    void on_tagManager_clicked();
    void on_addButton_clicked();
    void onAddTag();

private:
    void on_apigetTagList_finished(std::unique_ptr<ApiResponse<OrganLabelExtBody>> response);
    void setupForm(QWidget *content);
    void apiGetTagList();
    void showTags();
    void addTagInput(QFrame *frame, FlowLayout *layout);
    void clearTagInputs();
    void rememberChecks();
    QList<int> checkedIds() const;

    Form ui;
    QButtonGroup *m_priceGroup = nullptr;
    QButtonGroup *m_customGroup = nullptr;
    FlowLayout *m_priceLayout = nullptr;
    FlowLayout *m_customLayout = nullptr;
    QPushButton *m_priceAdd = nullptr;
    QPushButton *m_customAdd = nullptr;
    QLineEdit *m_priceEdit = nullptr;
    QLineEdit *m_customEdit = nullptr;
    int m_friendOrganId = 0;
    QString m_groupCode;
    QList<OrganLabelExt> m_tags;
    QList<int> m_assignedIds;       // from every reply; only grows
    AnswerGeneration m_tagsGeneration; // of the latest tag list read
    CReadFailedLine *m_readFailed = nullptr;
    QMap<int, bool> m_userChecks;   // check states the user set, not yet confirmed
    QList<CPushButtonSelect *> m_tagButtons;
    std::function<void()> m_onSaved;
};
