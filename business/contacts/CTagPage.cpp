/*
 * Builds the tag dialog for one friend organisation and carries the user's choices to the server.
 * setOrgan() fixes the friend and the visible parts, then starts a background read; its answer
 * fills the tag lists, and showTags() rebuilds the buttons and inline inputs from them. Clicks are
 * recorded in a map that overrides the server's assignments at each rebuild, so unconfirmed
 * choices outlive a reload. Both ways of saving, confirming and creating a tag inline, send a
 * complete replacement list, so whatever is left out of it is unassigned.
 */
#include "business/contacts/CTagPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganLabelExtBody.h"
#include "business/context/DataContext.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/FlowLayout.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace CTagPageLocal {

constexpr int kPriceType = 2;
// Sent as the type of a new custom tag. When tags are shown, the test is for the price type alone,
// so a tag of a third type also lands among the custom ones.
constexpr int kCustomType = 1;
// These object names also route the slots: addTagInput() sets them, and on_addButton_clicked() and
// onAddTag() compare the sender's name with them to tell price from custom. With a name that
// matches none of them, the slots return without doing anything.
const QString kPriceAddName = QStringLiteral("btnPrice");
const QString kCustomAddName = QStringLiteral("btnCustom");
const QString kPriceEditName = QStringLiteral("editPrice");
const QString kCustomEditName = QStringLiteral("editCustom");

QLabel *partTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(30);
    label->setStyleSheet(QStringLiteral("QLabel{font:bold 14px;color:#282828;}"));
    return label;
}

} // namespace CTagPageLocal

CTagPage::CTagPage(QWidget *parent) : CTRVDialogTemplate(parent)
{
    // Must come first: the flow layouts and connections below use the frames and buttons it
    // creates.
    setupForm(getParent());
    m_priceGroup = new QButtonGroup(this);
    // An exclusive group unchecks the other buttons when one is checked, which keeps a friend to
    // one price tag. The custom group is not exclusive and serves to report clicks.
    m_priceGroup->setExclusive(true);
    m_customGroup = new QButtonGroup(this);
    m_customGroup->setExclusive(false);
    m_priceLayout = new FlowLayout(ui.framePriceTag, 0, 5, 5);
    m_customLayout = new FlowLayout(ui.frameCustomTag, 0, 5, 5);
    // A user's click is what the reload must keep; checks set by a reply are not.
    connect(m_priceGroup, &QButtonGroup::idClicked, this, &CTagPage::rememberChecks);
    connect(m_customGroup, &QButtonGroup::idClicked, this, &CTagPage::rememberChecks);

    setTitle(QStringLiteral("设置标签"));
    setFixedSize(540, 480);
    connect(ui.pushButtonClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.pushButtonConfirm, &QPushButton::clicked, this, &CTagPage::on_pushButtonConfirm_clicked);
    connect(ui.pushButtonTagManager, &QPushButton::clicked, this, &CTagPage::on_tagManager_clicked);
}

void CTagPage::setupForm(QWidget *content)
{
    using namespace CTagPageLocal;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ui.framePrice = new QFrame(content);
    ui.framePrice->setObjectName(QStringLiteral("framePrice"));
    // The #name selector keeps the border on this frame; plain properties would also be inherited
    // as a rule by the child widgets. It works only while the object name matches.
    ui.framePrice->setStyleSheet(QStringLiteral("#framePrice{border:0px;border-bottom:1px solid #D3DCE6;}"));
    auto *price = new QVBoxLayout(ui.framePrice);
    price->setContentsMargins(12, 0, 12, 10);
    price->setSpacing(5);
    auto *priceTitle = new QHBoxLayout;
    QLabel *priceLabel = partTitle(QStringLiteral("价格标签"), ui.framePrice);
    priceLabel->setFixedWidth(60);
    auto *priceHint = new QLabel(QStringLiteral("（价格标签可以为不同客户分组设置不同的价格）"), ui.framePrice);
    priceHint->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#666666;}"));
    priceTitle->addWidget(priceLabel);
    priceTitle->addWidget(priceHint);
    priceTitle->addStretch();
    price->addLayout(priceTitle);
    ui.framePriceTag = new QFrame(ui.framePrice);
    ui.framePriceTag->setObjectName(QStringLiteral("framePriceTag"));
    ui.framePriceTag->setMinimumHeight(40);
    price->addWidget(ui.framePriceTag);
    layout->addWidget(ui.framePrice);

    ui.frameCustom = new QFrame(content);
    ui.frameCustom->setObjectName(QStringLiteral("frameCustom"));
    auto *custom = new QVBoxLayout(ui.frameCustom);
    custom->setContentsMargins(12, 0, 12, 10);
    custom->setSpacing(5);
    custom->addWidget(partTitle(QStringLiteral("自定义标签"), ui.frameCustom));
    auto *scroll = new QScrollArea(ui.frameCustom);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:#FFFFFF;border:none;}"
                                         "QScrollBar:vertical{width:7px;}"));
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    ui.frameCustomTag = new QFrame;
    ui.frameCustomTag->setObjectName(QStringLiteral("frameCustomTag"));
    ui.frameCustomTag->setMinimumHeight(40);
    ui.frameCustomTag->setStyleSheet(QStringLiteral("#frameCustomTag{background:#FFFFFF;}"));
    scroll->setWidget(ui.frameCustomTag);
    custom->addWidget(scroll);
    // The stretch gives this part the height left over, also when the price part is hidden.
    layout->addWidget(ui.frameCustom, 1);

    auto *buttons = new QFrame(content);
    buttons->setObjectName(QStringLiteral("frameButton"));
    buttons->setFixedHeight(50);
    buttons->setStyleSheet(QStringLiteral("#frameButton{border:0px;border-top:1px solid #D3DCE6;}"));
    auto *bar = new QHBoxLayout(buttons);
    bar->setContentsMargins(12, 10, 12, 10);
    bar->setSpacing(10);
    ui.pushButtonTagManager = new QPushButton(QStringLiteral("标签管理"), buttons);
    ui.pushButtonTagManager->setObjectName(QStringLiteral("pushButtonTagManager"));
    ui.pushButtonTagManager->setCursor(Qt::PointingHandCursor);
    ui.pushButtonTagManager->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;font:14px;"
                                                          "color:#20a0ff;}QPushButton:hover{color:#6cc0ff;}"));
    ui.pushButtonClose = new QPushButton(QStringLiteral("取消"), buttons);
    ui.pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    ui.pushButtonClose->setMinimumSize(80, 30);
    // Without a focus policy, a click here does not take the focus from an inline edit, so it does
    // not finish that edit and create a tag on the way.
    ui.pushButtonClose->setFocusPolicy(Qt::NoFocus);
    ui.pushButtonClose->setStyleSheet(QStringLiteral(
            "QPushButton{background:#EFFAFE;border:1px solid #29a1f7;color:#29a1f7;font:14px;border-radius:2px;}"));
    ui.pushButtonConfirm = new QPushButton(QStringLiteral("确定"), buttons);
    ui.pushButtonConfirm->setObjectName(QStringLiteral("pushButtonConfirm"));
    ui.pushButtonConfirm->setMinimumSize(80, 30);
    ui.pushButtonConfirm->setFocusPolicy(Qt::NoFocus);
    ui.pushButtonConfirm->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29a1f7;border:none;color:#FFFFFF;font:14px;border-radius:2px;}"));
    bar->addWidget(ui.pushButtonTagManager);
    bar->addStretch();
    bar->addWidget(ui.pushButtonClose);
    bar->addWidget(ui.pushButtonConfirm);
    // A tag list that could not be read says so above the buttons.
    m_readFailed = new CReadFailedLine(content);
    layout->addWidget(m_readFailed);
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, &CTagPage::apiGetTagList);
    layout->addWidget(buttons);
}

// Call after setOnSaved() or before it, but before the user can act: it sets the friend that the
// read and both assignments name.
void CTagPage::setOrgan(int groupId, int friendOrganId)
{
    m_friendOrganId = friendOrganId;
    m_groupCode = DataContext::getGroup(groupId).groupCode;
    const bool customers = m_groupCode == QLatin1String("KH");
    // This hides the price part but does not leave it out: showTags() still builds its buttons, so
    // a price tag already assigned stays checked and is sent again with the rest instead of being
    // dropped by the replacement.
    ui.framePrice->setVisible(customers);
    if (!customers)
        setFixedSize(540, 320);
    apiGetTagList();
}

void CTagPage::apiGetTagList()
{
    // Copied so that the request, which runs on a pool thread, does not reach into the dialog.
    const int friendOrganId = m_friendOrganId;
    m_readFailed->hide();
    // Confirming sets the company's tags to those checked: it waits until
    // the assigned ones are known, and stays off when they could not be read.
    ui.pushButtonConfirm->setEnabled(false);
    // Each read takes the next generation, which ties its answer to this read and not to an
    // earlier one. A failure is shown in the line above the buttons, whose link calls this method
    // again.
    ReadAnswer::inPlace(this, m_readFailed->shows(QStringLiteral("标签")))
            .about(m_tagsGeneration.next())
            .fetchTo(
                    [friendOrganId]() {
                        auto response = std::make_unique<ApiResponse<OrganLabelExtBody>>();
                        ApiService::instance()->getLabelList(friendOrganId, response.get());
                        return response;
                    },
                    &CTagPage::on_apigetTagList_finished);
}

void CTagPage::on_apigetTagList_finished(std::unique_ptr<ApiResponse<OrganLabelExtBody>> response)
{
    // The tag list is replaced while the assigned ids are appended. An id that arrives in two
    // replies does no more than one, since showTags() merely asks whether the list contains it.
    m_tags = response->getBody().organLabel;
    for (const FriendsLabel &label : response->getBody().friendsLabel)
        m_assignedIds.append(label.labelID);
    // The counterpart of the disabling in apiGetTagList(): the assigned tags are known from here
    // on, so a replacement list can be put together.
    ui.pushButtonConfirm->setEnabled(true);
    showTags();
}

void CTagPage::showTags()
{
    using namespace CTagPageLocal;
    // The buttons are deleted here and the list emptied at once, because checkedIds() and
    // rememberChecks() follow its pointers. The inputs go as well, so that new ones are placed
    // behind the new tag buttons.
    qDeleteAll(m_tagButtons);
    m_tagButtons.clear();
    clearTagInputs();

    int priceCount = 0;
    int customCount = 0;
    for (const OrganLabelExt &tag : qAsConst(m_tags)) {
        const bool price = tag.type == kPriceType;
        QFrame *frame = price ? ui.framePriceTag : ui.frameCustomTag;
        auto *button = new CPushButtonSelect(tag.labelName, frame);
        button->setItemID(tag.id);
        (price ? m_priceGroup : m_customGroup)->addButton(button, tag.id);
        (price ? m_priceLayout : m_customLayout)->addWidget(button);
        // A recorded choice wins over the server's state. If tag 7 is assigned but the user
        // unchecked it, the map holds 7 as false and the tag stays unchecked. contains() is needed
        // because value() also gives false for an id never recorded.
        const bool checked = m_userChecks.contains(tag.id) ? m_userChecks.value(tag.id)
                                                           : m_assignedIds.contains(tag.id);
        if (checked)
            button->setItemChecked(true);
        m_tagButtons.append(button);
        if (tag.type == kPriceType)
            ++priceCount;
        else if (tag.type == kCustomType)
            ++customCount;
    }
    ui.framePriceTag->adjustSize();
    ui.frameCustomTag->adjustSize();

    // With 4 price tags the inputs are offered, with 5 they are not; the pointers then stay null
    // from clearTagInputs(), which is why the slots test them.
    if (priceCount < kMaxPriceTags)
        addTagInput(ui.framePriceTag, m_priceLayout);
    if (customCount < kMaxCustomTags)
        addTagInput(ui.frameCustomTag, m_customLayout);
}

// Adds a button and a hidden edit behind it; on_addButton_clicked() swaps the two. The member
// pointers are overwritten, so clearTagInputs() must have run before.
void CTagPage::addTagInput(QFrame *frame, FlowLayout *layout)
{
    using namespace CTagPageLocal;
    const bool price = frame == ui.framePriceTag;
    auto *add = new QPushButton(frame);
    add->setObjectName(price ? kPriceAddName : kCustomAddName);
    add->setFlat(true);
    add->setFixedSize(16, 16);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(:/Resources/friendpage/add_tag.png);}"));
    connect(add, &QPushButton::clicked, this, &CTagPage::on_addButton_clicked);
    layout->addWidget(add);

    auto *edit = new QLineEdit(frame);
    edit->setObjectName(price ? kPriceEditName : kCustomEditName);
    edit->setFixedSize(180, 30);
    edit->setStyleSheet(QStringLiteral("QLineEdit{background:#f9fafc;border:1px solid #d3dce6;font:14px;color:#222222;}"
                                       "QLineEdit:focus{background:#FFFFFF;border:1px solid #20a0ff;}"));
    connect(edit, &QLineEdit::editingFinished, this, &CTagPage::onAddTag);
    edit->hide();
    edit->setPlaceholderText(QStringLiteral("新增标签名称"));
    layout->addWidget(edit);

    (price ? m_priceAdd : m_customAdd) = add;
    (price ? m_priceEdit : m_customEdit) = edit;
}

// Deletes directly, so it must not run inside a signal of one of these widgets. It is reached from
// showTags(), when a list answer arrives.
void CTagPage::clearTagInputs()
{
    for (QWidget *widget : {static_cast<QWidget *>(m_priceAdd), static_cast<QWidget *>(m_customAdd),
                            static_cast<QWidget *>(m_priceEdit), static_cast<QWidget *>(m_customEdit)}) {
        if (widget) {
            // An edit that still has the focus would report editingFinished while it goes.
            widget->disconnect(this);
            delete widget;
        }
    }
    m_priceAdd = m_customAdd = nullptr;
    m_priceEdit = m_customEdit = nullptr;
}

void CTagPage::on_addButton_clicked()
{
    using namespace CTagPageLocal;
    // Called directly instead of by a signal, sender() is null, the name is empty and the slot
    // returns.
    const QString name = sender() ? sender()->objectName() : QString();
    QPushButton *add = nullptr;
    QLineEdit *edit = nullptr;
    if (name == kPriceAddName && m_priceEdit) {
        add = m_priceAdd;
        edit = m_priceEdit;
    } else if (name == kCustomAddName && m_customEdit) {
        add = m_customAdd;
        edit = m_customEdit;
    } else {
        return;
    }
    add->hide();
    edit->show();
    // The edit needs the focus for more than typing: it reports its end on Return or when the
    // focus leaves.
    edit->setFocus();
}

void CTagPage::onAddTag()
{
    using namespace CTagPageLocal;
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    int type = 0;
    if (edit->objectName() == kPriceEditName)
        type = kPriceType;
    else if (edit->objectName() == kCustomEditName)
        type = kCustomType;
    else
        return;
    QPushButton *add = type == kPriceType ? m_priceAdd : m_customAdd;

    // A name of blanks alone counts as empty: nothing is sent and the add button comes back.
    const QString name = edit->text().trimmed();
    if (name.isEmpty()) {
        edit->hide();
        if (add)
            add->show();
        return;
    }

    // Return and the focus leaving both finish the edit: the tag is made
    // once. The edit waits for the answer; a refused name can be tried again.
    edit->disconnect(this);

    // The assignment replaces the friend's tags: send the ones checked now
    // with the new one, which as a price tag takes the place of the others.
    QList<int> kept;
    // Example: price tag 3 and custom tags 8 and 9 are checked. A new price tag 12 gives kept 8, 9
    // and replaced 3, so 8, 9, 12 are sent. A new custom tag 12 keeps all three, so 3, 8, 9, 12
    // are sent.
    QList<int> replaced;
    for (CPushButtonSelect *button : qAsConst(m_tagButtons)) {
        if (!button->isChecked())
            continue;
        if (type == kPriceType && m_priceGroup->buttons().contains(button))
            replaced.append(button->getItemID());
        else
            kept.append(button->getItemID());
    }
    const int friendOrganId = m_friendOrganId;
    // A list reload may delete the edit before the answer comes; the guarded pointer then turns
    // null.
    QPointer<QLineEdit> guarded(edit);
    // The id of a tag made whose assignment then failed: the tag exists and
    // is shown, unchecked.
    auto made = std::make_shared<std::atomic_int>(0);
    // "确定" and the tag management link wait too: a second assignment would
    // race with this one.
    WriteAnswer(this)
            .named(QStringLiteral("标签"), name)
            .holding(edit)
            .holding(ui.pushButtonConfirm)
            .holding(ui.pushButtonTagManager)
            .failed([this, guarded, made](const WriteVerdict &) {
                // Still 0 means the tag itself was not made: the name stays in the edit for
                // another try and no reload is needed.
                if (!*made)
                    return;
                if (guarded)
                    guarded->clear();
                apiGetTagList();
            })
            // A tag made whose id did not read is shown unassigned.
            .readsValue(WriteAnswer::Reads::View)
            .reload({}, [this, guarded] {
                if (guarded)
                    guarded->clear();
                apiGetTagList();
            })
            // The edit takes a name again whatever the answer, also when the
            // list read after it fails and leaves this edit in place; a name
            // the server took is not offered a second time.
            .afterwards([this, guarded] {
                // Restores the connection cut before sending. The unique flag keeps it single, as
                // a doubled one would create the tag twice.
                if (guarded)
                    connect(guarded, &QLineEdit::editingFinished, this, &CTagPage::onAddTag, Qt::UniqueConnection);
            })
            .send(
                    [name, type, friendOrganId, kept, made]() -> Written<int> {
                        ApiResponse<int> created;
                        ApiService::instance()->AddOrganLabel(name, type, &created);
                        // A refused creation ends here, before the friend's assignment is touched.
                        if (!created.isSuccess())
                            return Written<int>::of(created);
                        // Stored before the assignment is tried, so that the failure handler can
                        // tell a refused assignment from a refused creation. It is atomic because
                        // the pool thread writes it and the handler reads it.
                        const int newId = created.getBody();
                        *made = newId;
                        ApiResponse<void *> assigned;
                        ApiService::instance()->setFriendLabel(friendOrganId, kept + QList<int>{newId}, &assigned);
                        return {WriteVerdict::of(assigned), newId};
                    },
                    // The friend's tags were replaced along with the new tag.
                    [saved = m_onSaved](int) {
                        if (saved)
                            saved();
                    },
                    [this, guarded, replaced](int newId) {
                        if (guarded)
                            guarded->clear();
                        // Recorded before the reload so that showTags() finds them. In the example
                        // above, 3 becomes false and 12 true; without the first entry, 3 would be
                        // checked again from the assigned ids.
                        for (int id : replaced)
                            m_userChecks.insert(id, false);
                        m_userChecks.insert(newId, true);
                        apiGetTagList();
                    });
}

void CTagPage::rememberChecks()
{
    // Records every button, not just the clicked one: clicking price tag 5 also unchecks 3 through
    // the exclusive group. With 5 alone recorded, a reload would check 3 again from the assigned
    // ids.
    for (CPushButtonSelect *button : qAsConst(m_tagButtons))
        m_userChecks.insert(button->getItemID(), button->isChecked());
}

QList<int> CTagPage::checkedIds() const
{
    // Follows the order of the buttons and includes those in a hidden price part. With nothing
    // checked the list is empty, and it is sent like that.
    QList<int> ids;
    for (CPushButtonSelect *button : m_tagButtons) {
        if (button->isChecked())
            ids.append(button->getItemID());
    }
    return ids;
}

void CTagPage::on_pushButtonConfirm_clicked()
{
    const int friendOrganId = m_friendOrganId;
    // Taken at the click: the tag buttons are not held, so changes made while waiting are not part
    // of this request.
    const QList<int> ids = checkedIds();
    // The inline tag inputs wait too: a tag made meanwhile would be assigned
    // in a race with this assignment.
    WriteAnswer(this)
            .about(stillOpen())
            .named(QStringLiteral("企业好友的标签"))
            .holding(ui.pushButtonConfirm)
            .holding(ui.pushButtonTagManager)
            .holding(m_priceAdd)
            .holding(m_customAdd)
            .holding(m_priceEdit)
            .holding(m_customEdit)
            .send(
                    [friendOrganId, ids] {
                        ApiResponse<void *> response;
                        ApiService::instance()->setFriendLabel(friendOrganId, ids, &response);
                        return WriteVerdict::of(response);
                    },
                    [saved = m_onSaved] {
                        // Uses a copy of the handler, not the dialog's member, so it can run after
                        // the dialog has ended; accepting is left to the separate step below.
                        if (saved)
                            saved();
                    },
                    [this] { accept(); });
}

void CTagPage::on_tagManager_clicked()
{
    // Closes before the signal, so the dialog is already ended when the receiver switches pages.
    // Checks not yet confirmed are not sent.
    close();
    emit sgJumpToTagManager();
}
