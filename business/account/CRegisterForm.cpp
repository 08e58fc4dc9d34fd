/*
 * Builds the widgets of the registration window in one pass, from the outer layouts down to the
 * tab order, and stores those the window works with in the members of CRegisterForm. Plain rows go
 * through row(), which only lines up a label and an input; rows that are hidden as a whole go
 * through rowFrame() or lie in frameOffline. The fields scroll inside scrollArea, while the
 * agreement, the save button and the service box stand below it. No signal is connected here, so a
 * caller connects its slots after setupUi has returned.
 */
#include "business/account/CRegisterForm.h"

#include "business/account/KXAccountForms.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CStyleSheetStackedWidget.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/ImgWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The hotline is a value of the deployment.
const char kServiceHotline[] = "400-000-0000";

const char kInputLook[] =
    "QLineEdit,QTextEdit{background:#f9fafc;border:1px solid #d3dce6;padding:0px 4px;color:#222222;font:14px;}"
    "QLineEdit:focus,QTextEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
    "QLineEdit:disabled,QTextEdit:disabled{background:#f3f5f7;color:#c9d0d5;}";

// Returns the widget with its own type, so that a member can be created, named and assigned in one
// expression.
template<typename Field>
Field *registerFormNamed(Field *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The label and the input keep the parent they were made with. To hide such a row both have to be
// hidden, as CRegisteraccountWnd::setVerifiedPhone does for the phone and the code.
QHBoxLayout *row(QVBoxLayout *column, QWidget *label, QWidget *input, int spacing = 5)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(spacing);
    line->addWidget(label);
    line->addWidget(input);
    line->addStretch();
    column->addLayout(line);
    return line;
}

// A frame holding a labelled row.
QFrame *rowFrame(QWidget *parent, const char *name, QLabel *caption, QWidget *input)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    // Moves both into the frame, so that hiding the frame hides the whole row. The input may come
    // without a parent, as areaWidget does.
    caption->setParent(frame);
    input->setParent(frame);
    line->addWidget(caption);
    line->addWidget(input);
    line->addStretch();
    return frame;
}

} // namespace

// Has to run once, on a root without a layout, because Qt does not install a second layout on a
// widget. The pointers of the form are null before it and set after it.
void CRegisterForm::setupUi(QWidget *root)
{
    auto *form = new QWidget(root);
    form->setObjectName(QStringLiteral("registeraccountwnd"));
    form->resize(593, 656);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(form);

    auto *outer = new QVBoxLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    stackedWidget = registerFormNamed(new CStyleSheetStackedWidget(form), "stackedWidget");
    outer->addWidget(stackedWidget);
    // Made without a parent, since addWidget gives the page to the stack. It is the single page
    // added here, index 0.
    auto *page = registerFormNamed(new QWidget, "page");
    stackedWidget->addWidget(page);
    auto *pageLayout = new QGridLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *frame = KXAccountForms::whiteFrame(page, "frame");
    pageLayout->addWidget(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *content = KXAccountForms::whiteFrame(frame, "frameContent");
    frameLayout->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(5);
    column->setContentsMargins(10, 0, 10, 0);

    QFrame *header = KXAccountForms::whiteFrame(content, "frame_2");
    // Of the 80 pixels the margins take 15 above and 15 below, which leaves 50 for the title label
    // of 45.
    header->setFixedHeight(80);
    auto *headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(0, 15, 0, 15);
    labelTitle_2 = registerFormNamed(new QLabel(header), "labelTitle_2");
    labelTitle_2->setFixedSize(191, 45);
    headerLayout->addItem(new QSpacerItem(187, 20, QSizePolicy::Expanding), 0, 0);
    headerLayout->addWidget(labelTitle_2, 0, 1);
    headerLayout->addItem(new QSpacerItem(187, 20, QSizePolicy::Expanding), 0, 2);
    column->addWidget(header);

    scrollArea = registerFormNamed(new QScrollArea(content), "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the viewport. The horizontal bar is off, so rows wider
    // than that would be cut and could not be scrolled to.
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *scrolled = registerFormNamed(new QWidget, "scrollAreaWidgetContents_2");
    auto *scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setSpacing(0);
    scrolledLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *rows = KXAccountForms::whiteFrame(scrolled, "frame_3");
    scrolledLayout->addWidget(rows);
    // The content already has its layout; Qt wants that before setWidget, or the content may stay
    // invisible. The scroll area owns it from here on.
    scrollArea->setWidget(scrolled);
    // The one stretch factor in this column: spare height goes to the fields, while the parts
    // above and below keep theirs.
    column->addWidget(scrollArea, 1);
    auto *fields = new QVBoxLayout(rows);
    fields->setSpacing(5);
    fields->setContentsMargins(0, 0, 0, 0);

    // Captions start with the same width, 90, so that the inputs begin on one line.
    // CRegisteraccountWnd::setLabelWidths later sets many of them to 90 or 120.
    const auto caption = [&](const char *name, const char *text, bool fixedHeight = true) {
        return KXAccountForms::caption(rows, QLatin1String(name), text, 90, fixedHeight ? 30 : 0);
    };

    labelOffline = registerFormNamed(new QLabel(QStringLiteral("您的手机号已登记在系统中，请核对信息："), rows), "labelOffline");
    labelOffline->setMinimumHeight(30);
    labelOffline->setStyleSheet(QStringLiteral("QLabel{color:#999999;font:14px;margin-left:10px;}"));
    fields->addWidget(labelOffline);

    lineEditPhone = registerFormNamed(new VerifyInput(rows), "lineEditPhone");
    row(fields, label_5 = caption("label_5", "手机号："), lineEditPhone);
    lineEditVerfycode = registerFormNamed(new CodeInput(rows), "lineEditVerfycode");
    row(fields, label_6 = caption("label_6", "短信验证码："), lineEditVerfycode);
    comboIndustry = registerFormNamed(new ComboBox(rows), "comboIndustry");
    comboIndustry->setMinimumSize(240, 30);
    comboIndustry->setCursor(Qt::PointingHandCursor);
    row(fields, label_13 = caption("label_13", "行业类型："), comboIndustry);
    industryReadFailed = registerFormNamed(new CReadFailedLine(rows), "industryReadFailed");
    fields->addWidget(industryReadFailed);
    lineEditCompanyName = registerFormNamed(new VerifyInput(rows), "lineEditCompanyName");
    // The edit alone takes 240; the rest up to 385 leaves 145 for the gap and the tip at its
    // right.
    lineEditCompanyName->setMinimumWidth(385);
    row(fields, label_4 = caption("label_4", "企业名称："), lineEditCompanyName);
    lineEditOrganAbbr = registerFormNamed(new VerifyInput(rows), "lineEditOrganAbbr");
    row(fields, label_8 = caption("label_8", "企业简称："), lineEditOrganAbbr);
    lineEditCompanyName_2 = registerFormNamed(new VerifyInput(rows), "lineEditCompanyName_2");
    row(fields, label_10 = caption("label_10", "老板姓名："), lineEditCompanyName_2);
    lineEditPassword = registerFormNamed(new PasswordInput(rows), "lineEditPassword");
    row(fields, label_7 = caption("label_7", "设置密码："), lineEditPassword);

    areaWidget = registerFormNamed(new CAreaWidget, "areaWidget");
    areaFrame = rowFrame(rows, "areaFrame", label_11 = caption("label_11", "地址："), areaWidget);
    fields->addWidget(areaFrame);
    textEditAddress = registerFormNamed(new CTextEdit, "textEditAddress");
    textEditAddress->setMaximumHeight(70);
    // CRegisteraccountWnd::InitWindow sets another style sheet on this edit, which replaces this
    // one. In that window a change of kInputLook is therefore seen on lineEditOrganType, not here.
    textEditAddress->setStyleSheet(QLatin1String(kInputLook));
    addressFrame = rowFrame(rows, "addressFrame", label_12 = caption("label_12", "详细地址："),
                            textEditAddress);
    fields->addWidget(addressFrame);

    frameOrganRole = registerFormNamed(new QFrame, "frameOrganRole");
    // Still empty here; the window adds the role buttons. The minimum height keeps the row from
    // collapsing until they arrive.
    frameOrganRole->setMinimumHeight(30);
    frameCompanyType = rowFrame(rows, "frameCompanyType", label_14 = caption("label_14", "企业角色：", false),
                                frameOrganRole);
    frameCompanyType->setFixedHeight(30);
    fields->addWidget(frameCompanyType);
    rolesReadFailed = registerFormNamed(new CReadFailedLine(rows), "rolesReadFailed");
    fields->addWidget(rolesReadFailed);

    lineEditOrganType = registerFormNamed(new CLineEdit, "lineEditOrganType");
    lineEditOrganType->setFixedHeight(30);
    lineEditOrganType->setStyleSheet(QLatin1String(kInputLook));
    lineEditOrganType->setPlaceholderText(QStringLiteral("必填，输入企业角色"));
    // The empty caption only takes up the label's width, so the edit lines up with the inputs of
    // the other rows.
    frameOrganType = rowFrame(rows, "frameOrganType", labeloOrganType = caption("labeloOrganType", "", false),
                              lineEditOrganType);
    frameOrganType->setFixedHeight(30);
    fields->addWidget(frameOrganType);

    // Groups fields asked for a company on record; area and address have frames of their own. The
    // window shows or hides the group through this one frame, so a field added to it needs this
    // parent and a place in the layout below.
    frameOffline = registerFormNamed(new QFrame(rows), "frameOffline");
    auto *offline = new QVBoxLayout(frameOffline);
    offline->setContentsMargins(0, 0, 0, 0);
    const auto offlineCaption = [&](const char *name, const char *text, bool fixedHeight = true) {
        return KXAccountForms::caption(frameOffline, QLatin1String(name), text, 90, fixedHeight ? 30 : 0);
    };
    frameRoleType = registerFormNamed(new QFrame(frameOffline), "frameRoleType");
    frameRoleType->setMinimumHeight(30);
    row(offline, labelRoleType = offlineCaption("labelRoleType", "角色类型：", false), frameRoleType);
    labelRoleTypeExplain = registerFormNamed(new QLabel(frameOffline), "labelRoleTypeExplain");
    labelRoleTypeExplain->setMinimumHeight(30);
    labelRoleTypeExplain->setWordWrap(true);
    // The left margin of 95 is the caption's 90 plus the row spacing of 5, so the explanation
    // starts under the role types and not under their caption. With another caption width the two
    // would no longer line up.
    labelRoleTypeExplain->setStyleSheet(
            QStringLiteral("QLabel{color:#999999;font:14px;background:#F9FAFC;margin-left:95px;}"));
    offline->addWidget(labelRoleTypeExplain);

    frameCarSerises = registerFormNamed(new QFrame(frameOffline), "frameCarSerises");
    auto *carGrid = new QGridLayout(frameCarSerises);
    carGrid->setSpacing(10);
    carGrid->setContentsMargins(0, 0, 0, 0);
    labelCarSerises = KXAccountForms::caption(frameCarSerises, QStringLiteral("labelCarSerises"), "主营车系：", 90, 30);
    comboBoxFactory = registerFormNamed(new ComboBox(frameCarSerises), "comboBoxFactory");
    comboBoxCarSerises = registerFormNamed(new ComboBox(frameCarSerises), "comboBoxCarSerises");
    for (ComboBox *box : {comboBoxFactory, comboBoxCarSerises}) {
        box->setEditable(true);
        box->setMinimumSize(200, 30);
        box->setCursor(Qt::PointingHandCursor);
    }
    tableViewCarSerises = registerFormNamed(new CTableView(frameCarSerises), "tableViewCarSerises");
    // The table takes no height until one is set again; otherwise its empty area would show before
    // a series is chosen.
    tableViewCarSerises->setFixedHeight(0);
    carGrid->addWidget(labelCarSerises, 0, 0);
    carGrid->addWidget(comboBoxFactory, 0, 1);
    carGrid->addWidget(comboBoxCarSerises, 0, 2);
    carGrid->addItem(new QSpacerItem(40, 1, QSizePolicy::Expanding), 0, 3);
    carGrid->addWidget(tableViewCarSerises, 1, 1, 1, 3);
    offline->addWidget(frameCarSerises);

    frameCategory = registerFormNamed(new QFrame(frameOffline), "frameCategory");
    frameCategory->setMinimumHeight(30);
    row(offline, label_15 = offlineCaption("label_15", "主营品类：", false), frameCategory);
    comboLocalCity = registerFormNamed(new ComboBox(frameOffline), "comboLocalCity");
    comboLocalCity->setMinimumSize(240, 30);
    comboLocalCity->setCursor(Qt::PointingHandCursor);
    row(offline, label_17 = offlineCaption("label_17", "所属汽配城：", false), comboLocalCity);
    localCityReadFailed = registerFormNamed(new CReadFailedLine(frameOffline), "localCityReadFailed");
    offline->addWidget(localCityReadFailed);
    auto *photos = new QHBoxLayout;
    label_18 = offlineCaption("label_18", "门店照片：", false);
    photos->addWidget(label_18);
    // Goes over the addresses of the members, since the loop has to write the pointers themselves.
    // The object names differ for each tile and follow below. Three tiles agree with the window,
    // which offers the add button while there are fewer than three photos.
    for (ImgWidget **tile : {&imgWidget01, &imgWidget02, &imgWidget03}) {
        *tile = new ImgWidget(frameOffline);
        (*tile)->setFixedSize(68, 68);
        photos->addWidget(*tile);
    }
    imgWidget01->setObjectName(QStringLiteral("imgWidget01"));
    imgWidget02->setObjectName(QStringLiteral("imgWidget02"));
    imgWidget03->setObjectName(QStringLiteral("imgWidget03"));
    pushButtonAddImg = registerFormNamed(new QPushButton(QStringLiteral("新增"), frameOffline), "pushButtonAddImg");
    pushButtonAddImg->setFixedSize(80, 30);
    // The button cannot take the focus by Tab or by click, so an edit being filled in keeps it.
    pushButtonAddImg->setFocusPolicy(Qt::NoFocus);
    pushButtonAddImg->setStyleSheet(QStringLiteral("QPushButton{font:14px;color:#000000;border:1px solid #4cb2fb;"
                                                   "border-radius:2px;}QPushButton:hover,QPushButton:pressed{"
                                                   "border:1px solid #20a0ff;}"));
    photos->addWidget(pushButtonAddImg);
    photos->addStretch();
    offline->addLayout(photos);
    offline->addItem(new QSpacerItem(20, 13));
    fields->addWidget(frameOffline);

    lineEditInvitecode = registerFormNamed(new VerifyInput(rows), "lineEditInvitecode");
    row(fields, label_9 = caption("label_9", "邀请码："), lineEditInvitecode);
    // Takes the height left over while groups such as frameOffline are hidden, so the visible rows
    // stay at the top.
    fields->addStretch();

    // A child of content, not of rows, so it stays in view while the fields scroll.
    QFrame *agreement = KXAccountForms::whiteFrame(content, "frameAgreement");
    auto *agreementRow = new QHBoxLayout(agreement);
    agreementRow->setSpacing(5);
    checkBoxAgree = registerFormNamed(new QCheckBox(QStringLiteral("我同意"), agreement), "checkBoxAgree");
    checkBoxAgree->setCursor(Qt::PointingHandCursor);
    pushButtonRegisterProtocol = registerFormNamed(new QPushButton(QStringLiteral("《用户协议》"), agreement),
                                       "pushButtonRegisterProtocol");
    pushButtonRegisterProtocol->setCursor(Qt::PointingHandCursor);
    pushButtonRegisterProtocol->setStyleSheet(QStringLiteral(
            "QPushButton{border:none;background:transparent;color:#2087d3;font:14px;text-align:left;}"
            "QPushButton:hover{text-decoration:underline;}"));
    agreementRow->addStretch();
    agreementRow->addWidget(checkBoxAgree);
    agreementRow->addWidget(pushButtonRegisterProtocol);
    agreementRow->addStretch();
    column->addWidget(agreement);

    QFrame *save = KXAccountForms::whiteFrame(content, "frame_5");
    save->setFixedHeight(40);
    auto *saveRow = new QHBoxLayout(save);
    saveRow->setContentsMargins(0, 10, 0, 20);
    pushButtonRegister = KXAccountForms::primaryButton(save, "pushButtonRegister", QStringLiteral("保存"), 200);
    pushButtonRegister->setAutoDefault(true);
    pushButtonRegister->setDefault(true);
    saveRow->addStretch();
    saveRow->addWidget(pushButtonRegister);
    saveRow->addStretch();
    column->addWidget(save);

    QFrame *service = KXAccountForms::whiteFrame(content, "frame_4");
    service->setFixedHeight(100);
    auto *serviceGrid = new QGridLayout(service);
    serviceGrid->setHorizontalSpacing(0);
    serviceGrid->setVerticalSpacing(10);
    serviceGrid->setContentsMargins(0, 0, 0, 15);
    const auto small = [&](const char *name, const QString &text, Qt::Alignment alignment) {
        auto *label = registerFormNamed(new QLabel(text, service), name);
        label->setWordWrap(true);
        label->setAlignment(alignment);
        label->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#999999;}"));
        return label;
    };
    // This expanding row takes the spare height, so the text in rows 3 to 5 lies at the bottom of
    // the box.
    serviceGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0, 1, 4);
    // The span makes QLabel treat the text as rich text. The hotline becomes part of that markup,
    // so it must not contain characters such as < or &.
    labelResultNum = small("labelResultNum",
                           QStringLiteral("有任何问题请联系客服 <span style=\"color:#20a0ff;\">%1</span>")
                                   .arg(QLatin1String(kServiceHotline)),
                           Qt::AlignCenter);
    serviceGrid->addWidget(labelResultNum, 3, 0, 1, 4);
    serviceGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 4, 0);
    serviceGrid->addWidget(small("labelResultNum_4", QStringLiteral("工作时间："), Qt::AlignRight | Qt::AlignVCenter),
                           4, 1);
    auto *weekdays = small("labelResultNum_2", QStringLiteral("周一至周五 9:00-19:00 法定节假日除外"), Qt::AlignCenter);
    weekdays->setMinimumWidth(220);
    serviceGrid->addWidget(weekdays, 4, 2);
    serviceGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 4, 3);
    serviceGrid->addWidget(small("labelResultNum_3", QStringLiteral("周六至周日 9:00-18:00"),
                                 Qt::AlignLeft | Qt::AlignVCenter),
                           5, 2);
    column->addWidget(service);

    // Gives the combo an entry before the industries have been read. The window connects
    // currentIndexChanged later, so its onIndustryChange does not run for this entry.
    comboIndustry->addItem(QStringLiteral("汽配行业"));
    comboIndustry->setCurrentIndex(0);
    const QList<QWidget *> order{lineEditPhone,      lineEditVerfycode, lineEditCompanyName,
                                 lineEditOrganAbbr,  lineEditCompanyName_2, lineEditPassword,
                                 lineEditInvitecode, checkBoxAgree,     pushButtonRegister,
                                 pushButtonRegisterProtocol};
    // Links neighbours: ten widgets give nine calls, the first from lineEditPhone to
    // lineEditVerfycode. Each call puts the second widget right behind the first, so they run
    // front to back, and only now, as Qt needs both widgets in one window.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
