/*
 * Builds the widget tree of the group dialog in code: a framed stack holding the search list, the
 * group's details and the agreement text. AddGroupDlg picks pages by number and connects the
 * widgets through this form's pointers, so setupUi() has to run first, and the order in which
 * pages are added to the stack must match the numbers used there. Small helpers create the
 * layouts, links and role buttons, and shared style strings give them one look. Widgets belong to
 * root through Qt's parent chain, so nothing is deleted here.
 */
#include "business/organisations/AddGroupDlgForm.h"

#include "business/organisations/GroupYellowPage.h"
#include "business/widgets/CSanitizedTextView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace AddGroupDlgFormLocal {

// Lines of zero height remove the arrow buttons at both ends, and transparent page areas let the
// track's background through. Set on the root, the rules also reach the scroll bars of the widgets
// inside it.
const char kThinScrollBar[] =
        "QScrollBar:vertical{width:7px;border:0px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";

// Names a font in non-ASCII characters, so it is converted with fromUtf8(); fromLatin1(), used for
// the plain ASCII sheets, would garble the name.
const char kLinkStyle[] = "QPushButton{font:14px \"微软雅黑\";border:0px;color:#20a0ff;}"
                          "QPushButton:hover{text-decoration:underline;}";

// Covers the normal, hovered and pressed states; a button that needs its own disabled look appends
// a rule, as the search button does.
const char kBlueButton[] = "QPushButton{color:white;font:14px;background:#29a1f7;border:0px;border-radius:2px;}"
                           "QPushButton:hover{background:#4ab0fb;}"
                           "QPushButton:pressed{background:#2087d3;}";

// An indicator of zero size hides the radio dot, so the blue text and border are what marks the
// checked role.
const char kRoleStyle[] = "QRadioButton::indicator{width:0px;height:0px;}"
                          "QRadioButton{padding:5px 10px;spacing:0px;font:14px;color:#999999;"
                          "border:1px solid #999999;border-radius:3px;background:transparent;}"
                          "QRadioButton:hover,QRadioButton:checked{color:#20a0ff;border:1px solid #20a0ff;}";

// Constructing the layout with owner installs it there, so owner must not have a layout yet.
// Margins given as {} are zero on all four sides, where leaving them unset would take the style's
// defaults.
template<typename Layout>
Layout *makeLayout(QWidget *owner, const char *name, int spacing, const QMargins &margins)
{
    auto *layout = new Layout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

QPushButton *makeLink(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(20);
    button->setMaximumWidth(80);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromUtf8(kLinkStyle));
    return button;
}

// Radio buttons with the same parent exclude each other by default. Both roles must therefore get
// the same parent, as no button group is made.
QRadioButton *makeRole(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setStyleSheet(QString::fromLatin1(kRoleStyle));
    return button;
}

} // namespace AddGroupDlgFormLocal

// Call once, on a root that has no layout yet, and before using any of the widget pointers.
void AddGroupDlgForm::setupUi(QWidget *root)
{
    root->resize(600, 500);
    root->setMinimumSize(600, 500);
    root->setWindowTitle(QStringLiteral("AddGroupDlg"));
    root->setStyleSheet(QString::fromLatin1(AddGroupDlgFormLocal::kThinScrollBar));
    auto *rootLayout = AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(root, "verticalLayout_3", 5, {});
    framePage = new QFrame(root);
    framePage->setObjectName(QStringLiteral("framePage"));
    framePage->setFrameShape(QFrame::StyledPanel);
    framePage->setFrameShadow(QFrame::Raised);
    // The leading dot matches QFrame itself but not classes derived from it, so labels and the
    // stack keep their own look. Plain frames nested further down do match and lose their panel
    // border as well.
    framePage->setStyleSheet(QStringLiteral(".QFrame{background:#ffffff;border:0px;}"));
    rootLayout->addWidget(framePage);
    auto *pageLayout =
            AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(framePage, "verticalLayout_4", 5, {10, 10, 10, 10});
    stackedWidgetAddgroup = new QStackedWidget(framePage);
    stackedWidgetAddgroup->setObjectName(QStringLiteral("stackedWidgetAddgroup"));
    stackedWidgetAddgroup->setStyleSheet(
            QStringLiteral(".QStackedWidget{border:0px solid #d3dce6;background-color:#ffffff;}"));
    pageLayout->addWidget(stackedWidgetAddgroup);

    // Page 0: the search list.
    pageAllianceList = new QWidget;
    pageAllianceList->setObjectName(QStringLiteral("pageAllianceList"));
    auto *listLayout = AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(pageAllianceList, "verticalLayout_5", 8, {});
    auto *searchTitle = new QFrame(pageAllianceList);
    searchTitle->setObjectName(QStringLiteral("frameSearchTitle"));
    searchTitle->setFixedHeight(30);
    auto *searchRow = AddGroupDlgFormLocal::makeLayout<QHBoxLayout>(searchTitle, "horizontalLayout_5", 5, {});
    lineEditName = new QLineEdit(searchTitle);
    lineEditName->setObjectName(QStringLiteral("lineEditName"));
    lineEditName->setFixedHeight(30);
    lineEditName->setPlaceholderText(QStringLiteral("输入群名称关键字"));
    lineEditName->setStyleSheet(QStringLiteral(
            "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding:0px 4px;color:#222222;font:14px;}"
            "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
            "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}"));
    searchRow->addWidget(lineEditName);
    pushButtonSearch = new QPushButton(QStringLiteral("搜索"), searchTitle);
    pushButtonSearch->setObjectName(QStringLiteral("pushButtonSearch"));
    pushButtonSearch->setFixedSize(60, 28);
    pushButtonSearch->setCursor(Qt::PointingHandCursor);
    // The button is held while a search is out, and the added rule greys it for that time.
    pushButtonSearch->setStyleSheet(QString::fromLatin1(AddGroupDlgFormLocal::kBlueButton)
                                    + QStringLiteral("QPushButton:disabled{background:#c9d0d5;}"));
    searchRow->addWidget(pushButtonSearch);
    listLayout->addWidget(searchTitle);
    scrollArea = new QScrollArea(pageAllianceList);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Lets the area stretch its widget to the viewport. Without it AllianceWidget would keep the
    // 100 by 30 set below, and the cards would have to fit into that.
    scrollArea->setWidgetResizable(true);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:0px;background:#ffffff;}"));
    // Gets no layout here because AddGroupDlg puts its FlowLayout on it. It is made without a
    // parent; setWidget() hands it to the scroll area.
    AllianceWidget = new QWidget;
    AllianceWidget->setObjectName(QStringLiteral("AllianceWidget"));
    AllianceWidget->setGeometry(0, 0, 100, 30);
    // In Qt a nearer style sheet beats an inherited one whatever the selectors, so the general
    // QWidget rule would also restyle scroll bars below this widget. Repeating the scroll bar
    // rules keeps them thin.
    AllianceWidget->setStyleSheet(QStringLiteral("QWidget{border:0px;background:#ffffff;}")
                                  + QString::fromLatin1(AddGroupDlgFormLocal::kThinScrollBar));
    scrollArea->setWidget(AllianceWidget);
    listLayout->addWidget(scrollArea);
    // Gives the page, created without a parent, its owner and index 0, to which the dialog returns
    // after a successful application.
    stackedWidgetAddgroup->addWidget(pageAllianceList);

    // Page 1: the group's details.
    pageAllianceDetail = new QWidget;
    pageAllianceDetail->setObjectName(QStringLiteral("pageAllianceDetail"));
    auto *detailLayout =
            AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(pageAllianceDetail, "verticalLayout", 6, {11, 11, 11, 11});
    auto *titleWidget = new QWidget(pageAllianceDetail);
    titleWidget->setObjectName(QStringLiteral("titleWidget"));
    titleWidget->setFixedHeight(30);
    auto *titleRow = AddGroupDlgFormLocal::makeLayout<QHBoxLayout>(titleWidget, "horizontalLayout_2", 0, {});
    pushButtonreturn = AddGroupDlgFormLocal::makeLink(titleWidget, "pushButtonreturn", QStringLiteral("返回上一级"));
    titleRow->addWidget(pushButtonreturn);
    // Created shown like any child widget; the dialog's constructor hides it, and
    // showGroupDetail() brings it back for a group under review.
    labelStatus = new QLabel(QStringLiteral("秘书长正在审核中，请您耐心等待"), titleWidget);
    labelStatus->setObjectName(QStringLiteral("labelStatus"));
    labelStatus->setStyleSheet(QStringLiteral("QLabel{border:0px;background:transparent;font:14px;color:#666666;}"));
    titleRow->addWidget(labelStatus);
    // Takes the spare width, so the link and the notice stay at the left, also when one of them is
    // hidden.
    titleRow->addStretch();
    detailLayout->addWidget(titleWidget);
    widgetgroupin = new GroupYellowPage(pageAllianceDetail);
    widgetgroupin->setObjectName(QStringLiteral("widgetgroupin"));
    widgetgroupin->setMinimumWidth(400);
    widgetgroupin->setStyleSheet(QStringLiteral(".QWidget{background-color:#ffffff;}"));
    // The stretch factor 1 gives this page the spare height, including what the type frame and the
    // button row free when they are hidden.
    detailLayout->addWidget(widgetgroupin, 1);

    frameAllianceType = new QFrame(pageAllianceDetail);
    frameAllianceType->setObjectName(QStringLiteral("frameAllianceType"));
    // Two rows of 30 and the spacing of 5 make 65. Changing a row's height means changing this as
    // well. The line for a failed read, which AddGroupDlg inserts, has to fit into the same
    // height.
    frameAllianceType->setFixedHeight(65);
    frameAllianceType->setFrameShape(QFrame::StyledPanel);
    frameAllianceType->setFrameShadow(QFrame::Raised);
    auto *typeLayout = AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(frameAllianceType, "verticalLayout_2", 5, {});
    // Holds the prompt and both role buttons, so that the dialog can hide them in one step for
    // groups that ask for no role.
    widgetRole = new QWidget(frameAllianceType);
    widgetRole->setObjectName(QStringLiteral("widgetRole"));
    widgetRole->setFixedHeight(30);
    auto *roleRow = AddGroupDlgFormLocal::makeLayout<QHBoxLayout>(widgetRole, "horizontalLayout_3", 5, {});
    label = new QLabel(QStringLiteral("请选择您在该生意群的角色："), widgetRole);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#282828;}"));
    roleRow->addWidget(label);
    radioButtonBuyer = AddGroupDlgFormLocal::makeRole(widgetRole, "radioButtonBuyer", QStringLiteral("买家成员"));
    // One role is checked from the start, and a click on an exclusive button cannot uncheck it, so
    // there is a role at any time. AddGroupDlg relies on this when it takes "not buyer" to mean
    // seller.
    radioButtonBuyer->setChecked(true);
    roleRow->addWidget(radioButtonBuyer);
    radioButtonSeller = AddGroupDlgFormLocal::makeRole(widgetRole, "radioButtonSeller", QStringLiteral("卖家成员"));
    roleRow->addWidget(radioButtonSeller);
    roleRow->addStretch();
    typeLayout->addWidget(widgetRole);
    // Whether this row is shown also carries meaning: agreementRowShown() reads it to decide if
    // the agreement is accepted before applying. Hiding it just for looks would skip that
    // acceptance.
    widgetAgreement = new QWidget(frameAllianceType);
    widgetAgreement->setObjectName(QStringLiteral("widgetAgreement"));
    widgetAgreement->setFixedHeight(30);
    auto *agreementRow = AddGroupDlgFormLocal::makeLayout<QHBoxLayout>(widgetAgreement, "horizontalLayout_4", 5, {});
    label_2 = new QLabel(QStringLiteral("点击下面的按钮即视为您同意："), widgetAgreement);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedWidth(170);
    label_2->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#999999;}"));
    agreementRow->addWidget(label_2);
    // Not made with makeLink(), whose greatest width of 80 would cut off a long title. The text
    // here is a placeholder until the first agreement's title replaces it.
    pushButtonAgreement = new QPushButton(QStringLiteral("《用户协议》"), widgetAgreement);
    pushButtonAgreement->setObjectName(QStringLiteral("pushButtonAgreement"));
    pushButtonAgreement->setCursor(Qt::PointingHandCursor);
    pushButtonAgreement->setStyleSheet(QString::fromUtf8(AddGroupDlgFormLocal::kLinkStyle));
    agreementRow->addWidget(pushButtonAgreement);
    agreementRow->addStretch();
    typeLayout->addWidget(widgetAgreement);
    // Keeps the remaining row at the top of the frame when the other one is hidden.
    typeLayout->addStretch();
    detailLayout->addWidget(frameAllianceType);

    buttonWidget = new QWidget(pageAllianceDetail);
    buttonWidget->setObjectName(QStringLiteral("buttonWidget"));
    buttonWidget->setFixedHeight(40);
    buttonWidget->setStyleSheet(QStringLiteral(".QWidget{border-top:1px solid #D3DCE6;}"));
    // The top margin takes 10 of the row's fixed height of 40 and leaves 30, the least height of
    // the button below.
    auto *buttonRow = AddGroupDlgFormLocal::makeLayout<QHBoxLayout>(buttonWidget, "horizontalLayout", 5, {0, 10, 0, 0});
    buttonRow->addStretch();
    pushButtonapplygroup = new QPushButton(QStringLiteral("申请加群"), buttonWidget);
    pushButtonapplygroup->setObjectName(QStringLiteral("pushButtonapplygroup"));
    pushButtonapplygroup->setMinimumSize(80, 30);
    pushButtonapplygroup->setCursor(Qt::PointingHandCursor);
    pushButtonapplygroup->setStyleSheet(QString::fromLatin1(AddGroupDlgFormLocal::kBlueButton));
    buttonRow->addWidget(pushButtonapplygroup);
    detailLayout->addWidget(buttonWidget);
    // Becomes index 1, the page that both a search card and showGroupDetail() open.
    stackedWidgetAddgroup->addWidget(pageAllianceDetail);

    // Page 2: the agreement text.
    pageAgreement = new QWidget;
    pageAgreement->setObjectName(QStringLiteral("pageAgreement"));
    auto *agreementLayout = AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(pageAgreement, "verticalLayout_7", 5, {});
    auto *announcement = new QFrame(pageAgreement);
    announcement->setObjectName(QStringLiteral("frameAnnouncement"));
    announcement->setFrameShape(QFrame::StyledPanel);
    announcement->setFrameShadow(QFrame::Raised);
    auto *announcementLayout = AddGroupDlgFormLocal::makeLayout<QVBoxLayout>(announcement, "verticalLayout_6", 6, {});
    auto *returnRow = new QWidget(announcement);
    returnRow->setObjectName(QStringLiteral("widget"));
    auto *returnLayout = AddGroupDlgFormLocal::makeLayout<QHBoxLayout>(returnRow, "horizontalLayout_6", 6, {});
    // A widget can sit in one place only, so this page has a return link of its own. Both links
    // run the same slot, which goes back one page from wherever the stack stands.
    pushButtonreturn_2 = AddGroupDlgFormLocal::makeLink(returnRow, "pushButtonreturn_2", QStringLiteral("<返回上一级"));
    returnLayout->addWidget(pushButtonreturn_2);
    returnLayout->addStretch();
    announcementLayout->addWidget(returnRow);
    labelAgreementTitle = new QLabel(announcement);
    labelAgreementTitle->setObjectName(QStringLiteral("labelAgreementTitle"));
    // A long title wraps and may grow to twice this height; the upper limit keeps it from taking
    // more from the text below.
    labelAgreementTitle->setMinimumHeight(30);
    labelAgreementTitle->setMaximumHeight(60);
    // Works on a copy of the label's font, so the new size and weight count only once setFont()
    // has handed them back.
    QFont titleFont = labelAgreementTitle->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    labelAgreementTitle->setFont(titleFont);
    labelAgreementTitle->setScaledContents(true);
    labelAgreementTitle->setAlignment(Qt::AlignCenter);
    labelAgreementTitle->setWordWrap(true);
    announcementLayout->addWidget(labelAgreementTitle);
    // Receives the agreement's content as an HTML fragment, set just before the dialog switches to
    // this page.
    frameAgreementContent = new CSanitizedTextView(announcement);
    frameAgreementContent->setObjectName(QStringLiteral("frameAgreementContent"));
    frameAgreementContent->setMinimumHeight(400);
    announcementLayout->addWidget(frameAgreementContent);
    agreementLayout->addWidget(announcement);
    // Becomes index 2, reached only after an agreement was read.
    stackedWidgetAddgroup->addWidget(pageAgreement);

    // Holds only until the dialog's constructor, which selects page 0 after this function returns.
    stackedWidgetAddgroup->setCurrentIndex(1);
}
