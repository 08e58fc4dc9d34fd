/*
 * Builds a three-column picker for product categories and turns the user's clicks into a chosen
 * set. The constructor lays out the form, connects the buttons by object name and starts reading
 * the first level. A click there either chooses a childless category or loads its children into
 * the second column, where a click chooses. Both columns and the initial choice feed the third,
 * and m_chosenIds mirrors its rows to keep an id from appearing twice. Confirming copies the third
 * column into m_selected before the dialog ends, so the caller must read the result after that.
 */
#include "business/organisations/EditProductCategory.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/CategoryBody.h"
#include "business/contacts/CategoryWidgetItem.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace EditProductCategoryLocal {

// Set on the root widget so that it reaches the scroll bars of all three lists, whose own sheet
// has rules for the list and its items alone.
const char kScrollBarStyle[] =
        "QScrollBar:vertical{width:7px;border:0px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}"
        "QScrollBar:horizontal{height:7px;border:0px;background:#F6F7F9;}"
        "QScrollBar::handle:horizontal{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:horizontal:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;border:0px;}";

const char kListStyle[] =
        "QListWidget{border:1px solid #EAEDF4;border-radius:5px;background:transparent;}"
        "QListWidget::item{height:30px;width:180px;background:transparent;}"
        "QListWidget::item:hover{background:#E1EDF7;}"
        "QListWidget::item:selected{background:#C7E4F9;}";

const char kLabelStyle[] = "QLabel{border:0px;background:transparent;color:#454545;font:bold 14px }";

const char kButtonStyle[] = ".QPushButton{font:14px;color:white;background:#29A1F7;border:0px;border-radius:2px;}"
                            ".QPushButton:hover{background:#4ab0fb;}"
                            ".QPushButton:pressed{background:#2087d3;}";

// Switching the vertical bar off hides the bar but does not stop scrolling: a list longer than its
// column still moves with the wheel.
QListWidget *makeList(QWidget *parent, const char *name, Qt::ScrollBarPolicy vertical)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFrameShape(QFrame::Box);
    list->setVerticalScrollBarPolicy(vertical);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAutoScroll(true);
    list->setStyleSheet(QString::fromLatin1(kListStyle));
    return list;
}

// The top margin lines the lists up. A column with a caption passes 0, because the caption takes
// at least 30 pixels; the second column has no caption and passes 30 instead.
QFrame *makeColumn(QWidget *parent, const char *name, const char *layoutName, int top)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMinimumWidth(160);
    auto *layout = new QVBoxLayout(frame);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(2, top, 2, 0);
    return frame;
}

QLabel *makeCaption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumHeight(30);
    label->setStyleSheet(QString::fromLatin1(kLabelStyle));
    return label;
}

// Minimum and maximum height are both 30, so a button can grow in width but not in height. Without
// a focus policy it is left out of tabbing and does not take the focus from the lists when
// clicked.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, int minWidth)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(minWidth, 30);
    button->setMaximumHeight(30);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    return button;
}

} // namespace EditProductCategoryLocal

EditProductCategory::EditProductCategory(QWidget *parent) : CTRVDialogTemplate(parent)
{
    // The order matters. connectSlotsByName finds the buttons by the object names buildForm gives
    // them, so renaming "okButton" or "cancelButton" silently cuts off on_okButton_clicked or
    // on_cancelButton_clicked. initWindow comes last because the read it starts uses the failure
    // line that buildForm creates.
    buildForm(getParent());
    QMetaObject::connectSlotsByName(this);
    setFixedSize(650, 600);
    initWindow();
}

EditProductCategory::~EditProductCategory() = default;

void EditProductCategory::buildForm(QWidget *root)
{
    // A name the widget already has is kept, so style rules or lookups that go by it still match.
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("EditProductCategory"));
    root->setWindowTitle(QStringLiteral("EditProductCategory"));
    root->resize(620, 550);
    root->setStyleSheet(QString::fromLatin1(EditProductCategoryLocal::kScrollBarStyle));
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setObjectName(QStringLiteral("verticalLayout_9"));
    rootLayout->setSpacing(6);
    rootLayout->setContentsMargins(11, 11, 11, 11);

    auto *boundary = new QFrame(root);
    boundary->setObjectName(QStringLiteral("boundaryFrame"));
    boundary->setFrameShape(QFrame::StyledPanel);
    boundary->setStyleSheet(QStringLiteral("background-color:#FFFFFF;border:0px;"));
    auto *boundaryLayout = new QVBoxLayout(boundary);
    boundaryLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    boundaryLayout->setSpacing(0);
    boundaryLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(boundary);

    auto *content = new QFrame(boundary);
    content->setObjectName(QStringLiteral("contentFrame"));
    content->setMinimumSize(450, 360);
    content->setFrameShape(QFrame::StyledPanel);
    content->setFrameShadow(QFrame::Raised);
    content->setStyleSheet(QStringLiteral(".QWidget{background:#ffffff;border:0px}"));
    auto *columns = new QHBoxLayout(content);
    columns->setObjectName(QStringLiteral("horizontalLayout_2"));
    columns->setSpacing(10);
    columns->setContentsMargins(11, 11, 11, 11);
    boundaryLayout->addWidget(content);
    // A catalogue read that failed says so below the columns; its link reads again.
    m_readFailed = new CReadFailedLine(boundary);
    boundaryLayout->addWidget(m_readFailed);
    // m_readAgain is empty until a read has failed, hence the test. It is looked up at the time of
    // the click, so the link repeats the latest failure and not the one known when the form was
    // built.
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, [this] {
        if (m_readAgain)
            m_readAgain();
    });

    QFrame *first = EditProductCategoryLocal::makeColumn(content, "addCategoryFrame", "verticalLayout", 0);
    first->layout()->addWidget(
            EditProductCategoryLocal::makeCaption(first, "addCategoryLabel", QStringLiteral("添加主营品类")));
    m_firstList = EditProductCategoryLocal::makeList(first, "addCategoryListWidget", Qt::ScrollBarAlwaysOff);
    first->layout()->addWidget(m_firstList);
    columns->addWidget(first);

    QFrame *second = EditProductCategoryLocal::makeColumn(content, "level_2CategoryFrame", "verticalLayout_6", 30);
    m_secondList = EditProductCategoryLocal::makeList(second, "level_2CategoryListWidget", Qt::ScrollBarAsNeeded);
    second->layout()->addWidget(m_secondList);
    columns->addWidget(second);

    QFrame *chosen = EditProductCategoryLocal::makeColumn(content, "chocedCategoryFrame", "verticalLayout_2", 0);
    QLabel *chosenCaption =
            EditProductCategoryLocal::makeCaption(chosen, "chocedCategoryLabel", QStringLiteral("已选品类"));
    QFont bold = chosenCaption->font();
    bold.setWeight(75);
    chosenCaption->setFont(bold);
    chosen->layout()->addWidget(chosenCaption);
    m_chosenList = EditProductCategoryLocal::makeList(chosen, "chocedCategoryListWidget", Qt::ScrollBarAsNeeded);
    chosen->layout()->addWidget(m_chosenList);
    columns->addWidget(chosen);

    auto *response = new QFrame(boundary);
    response->setObjectName(QStringLiteral("responseFrame"));
    response->setFrameShape(QFrame::StyledPanel);
    response->setFrameShadow(QFrame::Raised);
    auto *buttons = new QHBoxLayout(response);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(11, 11, 11, 11);
    // The expanding spacer takes up the free width and so pushes both buttons to the right edge.
    buttons->addSpacerItem(new QSpacerItem(416, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancelButton = EditProductCategoryLocal::makeButton(response, "cancelButton", QStringLiteral("取消"), 60);
    m_okButton = EditProductCategoryLocal::makeButton(response, "okButton", QStringLiteral("确认"), 70);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    boundaryLayout->addWidget(response);
}

void EditProductCategory::initWindow()
{
    setTitle(QStringLiteral("编辑品类"));
    // Parent id 0 stands for the top of the catalogue, both here and in the parentID of the
    // records that come back.
    readCategories(0, &EditProductCategory::onApiGetCategoryFinished);
}

// Starts one catalogue read and sends its reply to the given slot. Both levels share the failure
// line and m_readAgain, so a new read hides an older message, and a new failure replaces the older
// retry. The retry keeps parentId and slot by value and goes through this method again, which
// gives it a fresh generation.
void EditProductCategory::readCategories(int parentId,
                                         void (EditProductCategory::*slot)(std::unique_ptr<ApiResponse<CategoryBody>>))
{
    m_readFailed->hide();
    // Only the level asked for last is shown (another category may have
    // been expanded meanwhile); the chosen ones stay whatever the read does.
    auto stillShows = parentId == 0 ? m_firstLevel.next() : m_secondLevel.next();
    ReadAnswer::inPlace(this,
                        [this, parentId, slot](const WriteVerdict &verdict) {
                            m_readAgain = [this, parentId, slot] { readCategories(parentId, slot); };
                            m_readFailed->showFailure(QStringLiteral("品类"), verdict);
                        })
            .about(std::move(stillShows))
            .fetchTo(
                    [parentId]() {
                        // This part runs as a background job, so it captures the id by value and
                        // touches neither widgets nor members. The response it fills is handed
                        // over whole to the slot.
                        auto response = std::make_unique<ApiResponse<CategoryBody>>();
                        ApiService::instance()->getCategoryList(parentId, QString(), response.get());
                        return response;
                    },
                    slot);
}

void EditProductCategory::getInitParam(QList<OrganCategoryInfo> categories)
{
    // The current choice is shown before, and whatever, the catalogue replies:
    // a failed catalogue must not make confirming erase it.
    m_initial = std::move(categories);
    writeBackCategoryInfo();
}

void EditProductCategory::getListData(int parentId)
{
    readCategories(parentId, &EditProductCategory::onApiGetCategoryListDataFinished);
}

// May run more than once, since ids already chosen are skipped. Initial ids 3, 7, 3 give two rows
// and m_chosenIds 3, 7. The child count is passed as 0 because deleteItem, which receives it,
// ignores it.
void EditProductCategory::writeBackCategoryInfo()
{
    for (const OrganCategoryInfo &category : qAsConst(m_initial)) {
        if (m_chosenIds.contains(category.id))
            continue;
        m_chosenIds.append(category.id);
        addRow(m_chosenList, category.categoryName, category.id, 0, 2, &EditProductCategory::deleteItem);
    }
}

// Puts a CategoryWidgetItem into the list and routes its click to the slot of that column. The
// kind is 0 for a row that can be chosen, 1 for a first-level row that expands and 2 for a chosen
// row that can be removed.
void EditProductCategory::addRow(QListWidget *list, const QString &name, int id, int childCount, int kind,
                                 void (EditProductCategory::*slot)(QString, int, int, CategoryWidgetItem *))
{
    auto *row = new CategoryWidgetItem(name, id, childCount, kind, list);
    // Constructing the item with the list as parent already appends it, which setItemWidget below
    // relies on. The item has no text of its own, so without the size hint the row would not get
    // the height its widget needs.
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(180, 30));
    list->setItemWidget(item, row);
    connect(row, &CategoryWidgetItem::dealWithBtnOperation, this, slot);
}

void EditProductCategory::onApiGetCategoryFinished(std::unique_ptr<ApiResponse<CategoryBody>> response)
{
    // The second column goes too, because its rows belong to a category of the list being
    // replaced.
    m_firstList->clear();
    m_secondList->clear();
    const QList<CIndustryList> &records = response->getBody().industryList;
    // Two passes put the childless categories above those that expand and keep the reply's order
    // within both groups. Records A with 0 children, B with 3 and C with 0 are listed as A, C, B.
    for (const CIndustryList &record : records)
        if (record.parentID == 0 && record.childCnt == 0)
            addRow(m_firstList, record.name, record.id, record.childCnt, 0, &EditProductCategory::operatorTheFirstCol);
    for (const CIndustryList &record : records)
        if (record.parentID == 0 && record.childCnt > 0)
            addRow(m_firstList, record.name, record.id, record.childCnt, 1, &EditProductCategory::operatorTheFirstCol);
}

void EditProductCategory::operatorTheFirstCol(QString name, int id, int childCount, CategoryWidgetItem *row)
{
    // A category without children has nothing to expand, so the click chooses it directly.
    if (childCount <= 0) {
        setTheThirdCol(name, id, childCount, row);
        return;
    }
    // Emptied before the read, not on its reply: otherwise the children of the previous category
    // would stay under the new one while the read runs, or for good if it fails.
    m_secondList->clear();
    getListData(id);
}

// Appends without clearing and so relies on operatorTheFirstCol having emptied the column.
// Expanding one category twice in a row still gives single rows, because the first reply is
// outdated by then. Whoever calls getListData directly has to empty the column first. Children of
// these rows are not offered: a click chooses the row whatever its child count.
void EditProductCategory::onApiGetCategoryListDataFinished(std::unique_ptr<ApiResponse<CategoryBody>> response)
{
    for (const CIndustryList &record : response->getBody().industryList)
        if (record.level == 2 && record.parentID > 0)
            addRow(m_secondList, record.name, record.id, record.childCnt, 0, &EditProductCategory::setTheThirdCol);
}

void EditProductCategory::setTheThirdCol(QString name, int id, int childCount, CategoryWidgetItem *)
{
    // The source row stays in its column after being chosen, so a second click on it arrives here
    // and must not add a second row.
    if (m_chosenIds.contains(id))
        return;
    m_chosenIds.append(id);
    addRow(m_chosenList, name, id, childCount, 2, &EditProductCategory::deleteItem);
}

void EditProductCategory::deleteItem(QString, int id, int, CategoryWidgetItem *row)
{
    // The signal brings the row widget, not its list item, so the item is found by comparing
    // widgets. The loop has to stop after the removal, since takeItem shifts the later indexes.
    for (int i = 0; i < m_chosenList->count(); ++i) {
        if (m_chosenList->itemWidget(m_chosenList->item(i)) != row)
            continue;
        // Taking the item makes the view release the row with deleteLater,
        // so the row may finish delivering the click that got us here.
        delete m_chosenList->takeItem(i);
        // Forgetting the id lets the category be chosen again. One removal is enough, as both
        // places that append an id check for it first.
        m_chosenIds.removeOne(id);
        return;
    }
}

void EditProductCategory::on_okButton_clicked()
{
    // The result is taken from the rows themselves, which carry both id and name, while
    // m_chosenIds has no names. It must be complete before accept() ends the dialog and the caller
    // reads it.
    for (int i = 0; i < m_chosenList->count(); ++i)
        if (auto *row = qobject_cast<CategoryWidgetItem *>(m_chosenList->itemWidget(m_chosenList->item(i))))
            m_selected.insert(row->getCategoryId(), row->getCategoryName());
    accept();
}

void EditProductCategory::on_cancelButton_clicked()
{
    // m_selected is filled by the confirm button alone, so closing here hands the caller no
    // choice.
    close();
}
