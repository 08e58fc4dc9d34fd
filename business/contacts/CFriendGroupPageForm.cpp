/*
 * Builds the two-tab contact group page in plain Qt calls. setupUi lays out the tab bar and the
 * stack, lets setupFriendPage and then setupOfflinePage append their pages, and ends with the
 * texts and the slot connections, which both need finished widgets. The helpers at the top give
 * each kind of widget a shared look and an object name, and the form keeps bare pointers while
 * Qt's parent tree owns the widgets. Object names carry weight here: slot connection and one style
 * rule look widgets up by them.
 */
#include "business/contacts/CFriendGroupPageForm.h"

#include "business/widgets/editors/CAreaWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Written for vertical bars only. setupOfflinePage derives the horizontal version by text
// replacement, so the spellings "vertical", "width:7px" and "height:0px" must stay as they are or
// be changed there too.
const char kThinScrollBar[] =
        "QScrollBar:vertical{width:7px;border:none;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}";

const char kFieldLook[] =
        "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding:0 4px;color:#222222;font-size:14px;}"
        "QLineEdit:focus{background:white;border:1px solid #20a0ff;}"
        "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}";

const char kBlueLook[] =
        "QPushButton{color:white;font-size:14px;background:#29a1f7;border:none;border-radius:2px;}"
        "QPushButton:hover{background:#4ab0fb;}"
        "QPushButton:pressed{background:#2087d3;}";

const char kLinkLook[] =
        "QPushButton{font-size:14px;color:#2087d3;background:transparent;border:none;"
        "font-weight:normal;font-style:normal;}";

const char kCaptionLook[] = "QLabel{font-size:14px;color:black;border:none;}";
const char kNoDataLook[] = "QLabel{background:transparent;font-size:14px;color:#999999;border:none;}";
const char kNoResultLook[] = "QLabel{background:transparent;font-size:14px;color:#666666;border:none;}";

// Passing the owner to the constructor installs the layout on that widget, and a widget takes only
// one layout. Call hbox or vbox once per owner; a nested row needs a parentless layout and
// addLayout, as in noDataFrame.
QHBoxLayout *hbox(QWidget *owner, const char *name, int spacing, const QMargins &margins)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

QVBoxLayout *vbox(QWidget *owner, const char *name, int spacing, const QMargins &margins)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// The one place where widgets get their object names. A null parent is allowed, but then the
// caller must hand the widget to an owner, as the two stack pages are handed to stackedWidget.
template<typename W>
W *named(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *panel(QWidget *parent, const char *name, bool raised)
{
    auto *frame = named<QFrame>(parent, name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(raised ? QFrame::Raised : QFrame::Plain);
    return frame;
}

// Text is right-aligned against the field beside it. Without fixedHeight the label takes its
// height from the row, which the area row relies on; the tag rows ask for 30 to match their
// contents.
QLabel *caption(QWidget *parent, const char *name, int width, bool fixedHeight)
{
    auto *label = named<QLabel>(parent, name);
    label->setFixedWidth(width);
    if (fixedHeight)
        label->setFixedHeight(30);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QString::fromLatin1(kCaptionLook));
    return label;
}

// The fixed 50 x 30 suits the two-character captions set in retranslateUi. A longer caption would
// be cut, not widen the button.
QPushButton *blueButton(QWidget *parent, const char *name)
{
    auto *button = named<QPushButton>(parent, name);
    button->setFixedSize(50, 30);
    button->setStyleSheet(QString::fromLatin1(kBlueLook));
    return button;
}

QPushButton *linkButton(QWidget *parent, const char *name)
{
    auto *button = named<QPushButton>(parent, name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(kLinkLook));
    return button;
}

// Makes a tree behave as a flat list: no indentation, no branch marks, and the user cannot expand
// or collapse items. The header text is not seen because the header is hidden. The thin scroll bar
// rules are appended to the tree's own style sheet.
QTreeWidget *memberTree(QWidget *parent, const char *name)
{
    auto *tree = named<QTreeWidget>(parent, name);
    tree->headerItem()->setText(0, QStringLiteral("1"));
    tree->setHeaderHidden(true);
    tree->setIndentation(0);
    tree->setItemsExpandable(false);
    tree->setRootIsDecorated(false);
    tree->setStyleSheet(QStringLiteral("QTreeWidget{outline:none;border:none;background:transparent;}"
                                       "QTreeWidget::item{background:transparent;}"
                                       "QTreeWidget::item:hover{background:#E1EDF7;}")
                        + QString::fromLatin1(kThinScrollBar));
    return tree;
}

// A picture and "暂无搜索结果" with the reset link, centred between spacers.
QFrame *noDataFrame(QWidget *parent, const char *frameName, QLabel *&picture, const char *pictureName,
                    QLabel *&text, const char *textName, QPushButton *&reset, const char *resetName,
                    int spacing, int bottomSpacer)
{
    // The three reference parameters are outputs: the created label, text and button are stored
    // straight into the form's members. The captions stay empty until retranslateUi fills them.
    QFrame *frame = panel(parent, frameName, false);
    frame->setMinimumHeight(500);
    QVBoxLayout *column = vbox(frame, "", spacing, QMargins());
    // Created without a parent because the frame already has its column layout; addLayout below
    // hands the row over to that column.
    auto *pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(6);
    // Expanding spacers on both sides share the spare width, which keeps the picture in the
    // middle. The text row below uses the same arrangement.
    pictureRow->addItem(new QSpacerItem(222, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    picture = named<QLabel>(frame, pictureName);
    picture->setFixedSize(200, 200);
    pictureRow->addWidget(picture);
    pictureRow->addItem(new QSpacerItem(221, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(pictureRow);
    auto *textRow = new QHBoxLayout;
    textRow->setSpacing(6);
    textRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    text = named<QLabel>(frame, textName);
    text->setStyleSheet(QString::fromLatin1(kNoResultLook));
    textRow->addWidget(text);
    reset = linkButton(frame, resetName);
    textRow->addWidget(reset);
    textRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(textRow);
    // Only this spacer is meant to grow vertically, so spare height gathers at the bottom and the
    // picture and text stay near the top. bottomSpacer is its preferred height, not a fixed one.
    column->addItem(new QSpacerItem(20, bottomSpacer, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return frame;
}

} // namespace

// Call once per page: a second run would create a second set of widgets and try to put another
// layout on the page. Everything before retranslateUi must have filled the members that it
// dereferences.
void CFriendGroupPageForm::setupUi(QWidget *page)
{
    // A name the caller has already given the page is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CFriendGroupPage"));
    page->resize(900, 1152);
    page->setStyleSheet(QString::fromLatin1(kThinScrollBar));
    verticalLayout = vbox(page, "verticalLayout", 0, QMargins());
    frame = panel(page, "frame", false);
    // The leading dot limits the rule to widgets whose class is exactly QFrame. The nested panels
    // turn white and borderless as well, while subclasses such as QLabel and QStackedWidget are
    // not matched.
    frame->setStyleSheet(QStringLiteral(".QFrame{background-color:#ffffff;border:0px;}"));
    verticalLayout->addWidget(frame);
    verticalLayout_2 = vbox(frame, "verticalLayout_2", 0, QMargins());

    widget = named<QWidget>(frame, "widget");
    widget->setFixedHeight(36);
    // Selecting by object name keeps the bottom line on the bar itself; a plain QWidget rule would
    // also reach the tab buttons. Renaming the widget means changing this selector.
    widget->setStyleSheet(QStringLiteral("QWidget#widget{border-bottom:1px solid #D4DCE6;color:black;}"));
    QHBoxLayout *tabs = hbox(widget, "horizontalLayout", 0, QMargins());
    // The %1 sits inside the checked block. The friends tab fills it with nothing and stays bold
    // when checked; the offline tab fills it with "font-weight:normal;", so it is bold when
    // unchecked and normal when checked.
    const QString tabLook = QStringLiteral(
            "QPushButton{border:none;border-right:1px solid #D3DCE6;font:bold 14px;color:#282828;"
            "background:transparent;}"
            "QPushButton:checked{color:#20a0ff;background:#EFFAFE;%1}");
    pushButtonFriends = named<QPushButton>(widget, "pushButtonFriends");
    pushButtonFriends->setFixedSize(100, 36);
    // Both tabs are checkable, but no button group or auto-exclusive setting ties them together.
    // Checking one does not uncheck the other, so the code handling the clicks has to keep the
    // pair in step.
    pushButtonFriends->setCheckable(true);
    pushButtonFriends->setStyleSheet(tabLook.arg(QString()));
    tabs->addWidget(pushButtonFriends);
    pushButtonOffline = named<QPushButton>(widget, "pushButtonOffline");
    pushButtonOffline->setFixedSize(120, 36);
    pushButtonOffline->setCheckable(true);
    pushButtonOffline->setFlat(true);
    pushButtonOffline->setStyleSheet(tabLook.arg(QStringLiteral("font-weight:normal;")));
    tabs->addWidget(pushButtonOffline);
    tabs->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addWidget(widget);

    stackedWidget = named<QStackedWidget>(frame, "stackedWidget");
    verticalLayout_2->addWidget(stackedWidget);
    // The call order fixes the stack indexes: the friend page becomes 0 and the offline page 1.
    // Swapping the calls would make setCurrentIndex(0) below open the offline page.
    setupFriendPage();
    setupOfflinePage();

    retranslateUi(page);
    stackedWidget->setCurrentIndex(0);
    // Connects slots of the page named on_<object name>_<signal>, for example
    // on_pushButtonSearch_clicked to the clicked signal of pushButtonSearch. It looks only at
    // children that exist now, so it must follow both page builders, and a button renamed without
    // its slot loses its connection.
    QMetaObject::connectSlotsByName(page);
}

void CFriendGroupPageForm::setupFriendPage()
{
    // Built without a parent; addWidget then makes the stack its owner. That also places it below
    // the page, where the connection by name can find its buttons.
    friendPage = named<QWidget>(nullptr, "friendPage");
    stackedWidget->addWidget(friendPage);
    QVBoxLayout *pageLayout = vbox(friendPage, "verticalLayout_5", 0, QMargins());
    widgetContent = named<QWidget>(friendPage, "widgetContent");
    pageLayout->addWidget(widgetContent);
    QVBoxLayout *content = vbox(widgetContent, "verticalLayout_3", 0, QMargins());

    // The price-tag and custom-tag rows differ only in names and heights.
    auto tagRow = [&](const char *rowName, int maxHeight, const char *layoutName, QLabel *&captionLabel,
                      const char *captionName, QFrame *&holder, const char *holderName, const char *holderLayout,
                      QLabel *&noData, const char *noDataName, QFrame *&buttons, const char *buttonsName) {
        // Fills the form members through the reference parameters and adds the row to the content
        // column, so the order of the tagRow calls is the order on screen. The no-tags label and
        // the button frame sit side by side in one holder, both left visible here. The button
        // frame gets no layout, as the page adds its own tag layout.
        QWidget *row = named<QWidget>(widgetContent, rowName);
        row->setMinimumHeight(32);
        row->setMaximumHeight(maxHeight);
        // The left margin of 10, the caption's 85 and the spacing of 5 put the holder at x = 100.
        // The area row repeats these three numbers so that its search frame starts at the same x;
        // change them together.
        QHBoxLayout *layout = hbox(row, layoutName, 5, QMargins(10, 0, 10, 0));
        captionLabel = caption(row, captionName, 85, true);
        layout->addWidget(captionLabel);
        holder = panel(row, holderName, true);
        layout->addWidget(holder);
        QHBoxLayout *inner = hbox(holder, holderLayout, 0, QMargins());
        noData = named<QLabel>(holder, noDataName);
        noData->setFixedHeight(30);
        noData->setStyleSheet(QString::fromLatin1(kNoDataLook));
        inner->addWidget(noData);
        buttons = panel(holder, buttonsName, true);
        buttons->setFixedWidth(440);
        inner->addWidget(buttons);
        inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        content->addWidget(row);
        return row;
    };
    widgetPriceTag = tagRow("widgetPriceTag", 80, "horizontalLayout_2", labelPrice, "labelPrice", priceContent,
                            "priceContent", "horizontalLayout_6", labelPriceNoData, "labelPriceNoData", priceFrame,
                            "priceFrame");
    // Only the price holder is pinned to 30, although its row may reach 80. The custom-tag holder
    // has no fixed height and can grow with its row, up to 120.
    priceContent->setFixedHeight(30);
    widgetCustomTag = tagRow("widgetCustomTag", 120, "horizontalLayout_5", label, "label", customContent,
                             "customContent", "horizontalLayout_7", labelCustomNoData, "labelCustomNoData",
                             customFrame, "customFrame");

    widgetArea = named<QWidget>(widgetContent, "widgetArea");
    widgetArea->setFixedHeight(40);
    QHBoxLayout *area = hbox(widgetArea, "horizontalLayout_8", 5, QMargins(10, 0, 10, 0));
    labelTag_3 = caption(widgetArea, "labelTag_3", 85, false);
    area->addWidget(labelTag_3);
    SearchFrame = panel(widgetArea, "SearchFrame", false);
    area->addWidget(SearchFrame);
    QHBoxLayout *search = hbox(SearchFrame, "horizontalLayout_3", 5, QMargins(4, 0, 0, 0));
    groupAreaWidget = named<CAreaWidget>(SearchFrame, "groupAreaWidget");
    search->addWidget(groupAreaWidget);
    lineEdit = named<QLineEdit>(SearchFrame, "lineEdit");
    lineEdit->setFixedSize(120, 30);
    lineEdit->setStyleSheet(QString::fromLatin1(kFieldLook));
    search->addWidget(lineEdit);
    pushButtonSearch = blueButton(SearchFrame, "pushButtonSearch");
    search->addWidget(pushButtonSearch);
    content->addWidget(widgetArea);

    frameMemberContent = panel(widgetContent, "frameMemberContent", false);
    // The rows above are limited in height, so this frame takes the height left over when the page
    // is tall.
    frameMemberContent->setMinimumHeight(500);
    QVBoxLayout *members = vbox(frameMemberContent, "verticalLayout_4", 0, QMargins(10, 10, 10, 10));
    memberTreeWidget = memberTree(frameMemberContent, "memberTreeWidget");
    members->addWidget(memberTreeWidget);
    collectTreeWidget = memberTree(frameMemberContent, "collectTreeWidget");
    members->addWidget(collectTreeWidget);
    // The member list takes the page's height down to the pager and scrolls
    // what does not fit, so no row is cut and no blank band is left above
    // the pager. The page leaves the second list empty: it takes no room.
    collectTreeWidget->hide();
    // Shares the column with memberTreeWidget and is not hidden here, so both take room until one
    // of them is hidden.
    frameNoData = noDataFrame(frameMemberContent, "frameNoData", labelEmpty, "labelEmpty", label_2, "label_2",
                              pushButtonResetSearch, "pushButtonResetSearch", 6, 261);
    members->addWidget(frameNoData);
    content->addWidget(frameMemberContent);
}

void CFriendGroupPageForm::setupOfflinePage()
{
    // Becomes stack index 1 because setupFriendPage has already added its page; ownership passes
    // to the stack in the same way.
    page_2 = named<QWidget>(nullptr, "page_2");
    stackedWidget->addWidget(page_2);
    QVBoxLayout *pageLayout = vbox(page_2, "verticalLayout_6", 0, QMargins());
    offlinePage = named<QWidget>(page_2, "offlinePage");
    pageLayout->addWidget(offlinePage);
    QVBoxLayout *column = vbox(offlinePage, "verticalLayout_7", 6, QMargins(11, 11, 11, 11));

    offlineTitle = panel(offlinePage, "offlineTitle", true);
    QHBoxLayout *bar = hbox(offlineTitle, "horizontalLayout_9", 5, QMargins());
    labelTag_4 = named<QLabel>(offlineTitle, "labelTag_4");
    labelTag_4->setFixedWidth(50);
    labelTag_4->setAlignment(Qt::AlignCenter);
    labelTag_4->setStyleSheet(QString::fromLatin1(kCaptionLook));
    bar->addWidget(labelTag_4);
    cimAreaWidget = named<CAreaWidget>(offlineTitle, "cimAreaWidget");
    cimAreaWidget->setFixedHeight(30);
    bar->addWidget(cimAreaWidget);
    lineEdit_2 = named<QLineEdit>(offlineTitle, "lineEdit_2");
    lineEdit_2->setFixedSize(150, 30);
    lineEdit_2->setStyleSheet(QString::fromLatin1(kFieldLook));
    bar->addWidget(lineEdit_2);
    pushButtonSearchOffline = blueButton(offlineTitle, "pushButtonSearchOffline");
    bar->addWidget(pushButtonSearchOffline);
    pushButtonImportOffline = blueButton(offlineTitle, "pushButtonImportOffline");
    bar->addWidget(pushButtonImportOffline);
    pushButtonModifyOffline = blueButton(offlineTitle, "pushButtonModifyOffline");
    bar->addWidget(pushButtonModifyOffline);
    column->addWidget(offlineTitle);

    tableWidget = named<QTableWidget>(offlinePage, "tableWidget");
    // Must match the seven header texts in retranslateUi and be set before them:
    // setHorizontalHeaderLabels fills only existing columns and drops the labels beyond them.
    tableWidget->setColumnCount(7);
    tableWidget->setRowCount(1);
    tableWidget->setFixedHeight(550);
    tableWidget->setFocusPolicy(Qt::NoFocus);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setAutoScrollMargin(12);
    tableWidget->horizontalHeader()->setVisible(false);
    tableWidget->verticalHeader()->setVisible(false);
    // The first six columns start at 80 each, 480 in all, and the last one stretches over the
    // width that remains.
    tableWidget->horizontalHeader()->setDefaultSectionSize(80);
    tableWidget->horizontalHeader()->setMinimumSectionSize(30);
    tableWidget->horizontalHeader()->setStretchLastSection(true);
    // The replace calls act only on the second copy of the scroll bar rules, so the first still
    // styles the vertical bar. In the copy "vertical" becomes "horizontal", "width:7px" becomes
    // "height:7px" and "height:0px" becomes "width:0px". The 7px and 0px texts differ, so neither
    // size replacement undoes the other.
    tableWidget->setStyleSheet(
            QStringLiteral("QTableWidget{color:black;gridline-color:#D4DCE6;background:transparent;"
                           "border:1px solid #D3DCE6;selection-color:black;selection-background-color:#E7F1FC;}"
                           "QHeaderView::section,QTableCornerButton::section{font-size:14px;color:#282828;"
                           "background:#E7F1FC;border:none;border-right:1px solid #D3DCE6;"
                           "border-bottom:1px solid #D3DCE6;}"
                           "QHeaderView::section:horizontal{min-height:30px;}"
                           "QHeaderView::section:vertical{min-width:30px;}")
            + QString::fromLatin1(kThinScrollBar)
            + QString::fromLatin1(kThinScrollBar).replace(QStringLiteral("vertical"), QStringLiteral("horizontal"))
                      .replace(QStringLiteral("width:7px"), QStringLiteral("height:7px"))
                      .replace(QStringLiteral("height:0px"), QStringLiteral("width:0px")));
    column->addWidget(tableWidget);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    offlineNoData = noDataFrame(offlinePage, "offlineNoData", labelEmpty_2, "labelEmpty_2", label_3, "label_3",
                                pushButtonResetSearch_2, "pushButtonResetSearch_2", 5, 263);
    // noDataFrame sets no picture, so this one is added here. As a border-image it is scaled to
    // the label's fixed 200 x 200.
    labelEmpty_2->setStyleSheet(QStringLiteral(
            "QLabel{background:transparent;border:none;border-image:url(:/Resources/msgpage/back_tev.png);}"));
    column->addWidget(offlineNoData);
}

// Writes through nearly every member without null checks, so it may run only after both pages are
// built. A later call puts these texts back over captions changed in the meantime.
void CFriendGroupPageForm::retranslateUi(QWidget *page)
{
    page->setWindowTitle(QStringLiteral("CFriendGroupPage"));
    pushButtonFriends->setText(QStringLiteral("好友"));
    // A starting caption that names suppliers. The form knows nothing of the group's kind, so
    // wording for a customer group is left to the page.
    pushButtonOffline->setText(QStringLiteral("线下供应商"));
    labelPrice->setText(QStringLiteral("价 格 标 签："));
    const QString noTags = QStringLiteral("您还没有标签，请在好友的企业详情页面为好友设置标签");
    labelPriceNoData->setText(noTags);
    label->setText(QStringLiteral("自定义标签："));
    labelCustomNoData->setText(noTags);
    // The spaces pad the two characters towards the width of the longer captions above, since
    // right alignment alone would leave their left edges uneven.
    labelTag_3->setText(QStringLiteral("地          域："));
    pushButtonSearch->setText(QStringLiteral("查询"));
    label_2->setText(QStringLiteral("暂无搜索结果"));
    pushButtonResetSearch->setText(QStringLiteral("请重新筛选"));
    labelTag_4->setText(QStringLiteral("地区："));
    lineEdit_2->setPlaceholderText(QStringLiteral("企业名称/联系方式"));
    pushButtonSearchOffline->setText(QStringLiteral("查询"));
    pushButtonImportOffline->setText(QStringLiteral("导入"));
    // Despite its name, this button is labelled "add".
    pushButtonModifyOffline->setText(QStringLiteral("新增"));
    const QStringList headers{QStringLiteral("企业名称"), QStringLiteral("联系人"), QStringLiteral("联系方式"),
                              QStringLiteral("所在地区"), QStringLiteral("详细地址"), QStringLiteral("备注"),
                              QStringLiteral("操作")};
    // The header is hidden in setupOfflinePage, so these labels are stored in the table but not
    // shown unless the header is made visible.
    tableWidget->setHorizontalHeaderLabels(headers);
    label_3->setText(QStringLiteral("暂无搜索结果"));
    pushButtonResetSearch_2->setText(QStringLiteral("请重新筛选"));
}
