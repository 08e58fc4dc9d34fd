/*
 * Builds the form for a company's details: a logo strip that stays in place and, below it, a
 * scroll area whose single column holds the basic data, product and car series lists, licence,
 * shop photo, introduction, member number and finish button. setupUi does this in one pass from
 * top to bottom and stores the widgets in members of the class, so those must not be used before
 * it has run. Local helpers make the repeated captions, edits and list sections. It connects no
 * signals and adds no entries to the combo boxes or tables.
 */
#include "business/account/CCompleteAccountForm.h"

#include "business/account/KXAccountForms.h"
#include "business/account/KXAccountStyles.h"
#include "business/widgets/CPushButtonLicense.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CShopPhotoFrame.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"
#include "business/widgets/editors/CLineEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Returns the pointer it was given with its type unchanged, so a widget can be created, named and
// stored in a member of its own class in one expression.
template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *plainCaption(QWidget *parent, const char *name, const char *text, Qt::Alignment alignment)
{
    // The caption is decoded as UTF-8 because it holds Chinese text; the object name goes through
    // Latin-1 and must stay plain ASCII.
    auto *label = named(new QLabel(QString::fromUtf8(text), parent), name);
    label->setAlignment(alignment);
    label->setStyleSheet(QStringLiteral("QLabel{color:#999999;font:14px;margin-top:1px;margin-bottom:1px;}"));
    return label;
}

} // namespace

void CCompleteAccountForm::setupUi(QWidget *root)
{
    auto *form = named(new QWidget(root), "completeinfownd");
    form->resize(873, 762);
    // The root must not have a layout yet: Qt refuses a second one, so this function can be run
    // once per root.
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(form);
    auto *outer = new QGridLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *frame = KXAccountForms::whiteFrame(form, "frame");
    // In a larger window the form goes on growing but this frame stops at 860 by 760.
    frame->setMaximumSize(860, 760);
    outer->addWidget(frame, 0, 0);
    auto *frameLayout = new QGridLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    QFrame *menu = KXAccountForms::whiteFrame(frame, "frameMenu");
    // The height is the sum of the row below: 14 above, 45 for the logo and 25 beneath make 84.
    // Change them together.
    menu->setFixedHeight(84);
    auto *menuRow = new QHBoxLayout(menu);
    menuRow->setSpacing(0);
    menuRow->setContentsMargins(0, 14, 0, 25);
    labelLogo = named(new QLabel(menu), "labelLogo");
    labelLogo->setFixedSize(191, 45);
    labelLogo->setStyleSheet(QStringLiteral("QLabel{border:none;background:transparent;"
                                            "border-image:url(:/Resources/login/logo.png);}"));
    menuRow->addStretch();
    menuRow->addWidget(labelLogo);
    menuRow->addStretch();
    frameLayout->addWidget(menu, 0, 0);

    scrollArea = named(new QScrollArea(frame), "scrollArea");
    // With no horizontal bar, anything wider than the viewport is cut off and cannot be scrolled
    // to, so keep the fixed widths of the sections within it.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    // Created without a parent because setWidget() below makes the scroll area its owner. The
    // geometry is a starting size, since a resizable scroll area fits its widget to the viewport.
    scrollAreaWidgetContents = named(new QWidget, "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 841, 760);
    auto *contentsLayout = new QGridLayout(scrollAreaWidgetContents);
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *content = KXAccountForms::whiteFrame(scrollAreaWidgetContents, "frameContent");
    contentsLayout->addWidget(content, 0, 0);
    scrollArea->setWidget(scrollAreaWidgetContents);
    frameLayout->addWidget(scrollArea, 1, 0);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(10);
    column->setContentsMargins(30, 0, 30, 0);

    frameMainInfo = named(new QFrame(content), "frameMainInfo");
    // The first five rows take 30 + 30 + 30 + 70 + 30 = 190 and the five gaps 50, which leaves 40
    // of the 280 for the type row and the read-failed line under the area. Another row needs a
    // larger height here.
    frameMainInfo->setFixedHeight(280);
    auto *main = new QGridLayout(frameMainInfo);
    main->setSpacing(10);
    main->setContentsMargins(0, 0, 0, 0);
    const auto caption = [&](int row, const char *name, const char *text) {
        main->addWidget(KXAccountForms::caption(frameMainInfo, QLatin1String(name), text, 0), row, 0);
    };
    const auto edit = [&](const char *name, int maxLength) {
        auto *line = named(new CLineEdit(frameMainInfo), name);
        line->setFixedSize(240, 30);
        // A length of 0 stands for no limit and keeps Qt's default. Passing it on would make the
        // field refuse all input, which matters for lineEditContactsWay.
        if (maxLength > 0)
            line->setMaxLength(maxLength);
        line->setStyleSheet(QString::fromLatin1(qss_lineedit_verify));
        return line;
    };
    caption(0, "label_4", "企业名称：");
    lineEditCompanyName = edit("lineEditCompanyName", 20);
    main->addWidget(lineEditCompanyName, 0, 1);
    caption(1, "label_5", "企业简称：");
    lineEditAbbreviation = edit("lineEditAbbreviation", 6);
    main->addWidget(lineEditAbbreviation, 1, 1);
    caption(2, "label_7", "地址：");
    auto *area = new QHBoxLayout;
    area->setObjectName(QStringLiteral("horizontalLayoutArea"));
    // The list holds the addresses of the members, so each new box is stored in its member as well
    // as placed, in the order province, city, region. The object names can be set only after the
    // loop, when the pointers are filled.
    for (ComboBox **box : {&comboBoxprovince, &comboBoxcity, &comboBoxregion}) {
        *box = new ComboBox(frameMainInfo);
        (*box)->setFixedSize(160, 30);
        (*box)->setCursor(Qt::PointingHandCursor);
        area->addWidget(*box);
    }
    comboBoxprovince->setObjectName(QStringLiteral("comboBoxprovince"));
    comboBoxcity->setObjectName(QStringLiteral("comboBoxcity"));
    comboBoxregion->setObjectName(QStringLiteral("comboBoxregion"));
    area->addStretch();
    // Boxes and read-failed line share one grid cell, so the line appears directly under the boxes
    // without taking a grid row of its own.
    auto *areaColumn = new QVBoxLayout;
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->addLayout(area);
    areaReadFailed = new CReadFailedLine(frameMainInfo);
    areaColumn->addWidget(areaReadFailed);
    main->addLayout(areaColumn, 2, 1);
    caption(3, "label_8", "详细地址：");
    textEditAddress = named(new CTextEdit(frameMainInfo), "textEditAddress");
    textEditAddress->setFixedSize(500, 70);
    main->addWidget(textEditAddress, 3, 1);
    caption(4, "label_10", "联系方式：");
    lineEditContactsWay = edit("lineEditContactsWay", 0);
    main->addWidget(lineEditContactsWay, 4, 1);
    caption(5, "label_11", "企业类型：");
    // At this point the row holds nothing but the read-failed line; no company types are put in
    // here. The layout is a member, so the row can still be reached after setup.
    horizontalLayoutType = new QHBoxLayout;
    horizontalLayoutType->setObjectName(QStringLiteral("horizontalLayoutType"));
    horizontalLayoutType->setSpacing(10);
    typesReadFailed = new CReadFailedLine(frameMainInfo);
    typesReadFailed->setObjectName(QStringLiteral("typesReadFailed"));
    horizontalLayoutType->addWidget(typesReadFailed);
    main->addLayout(horizontalLayoutType, 5, 1);
    column->addWidget(frameMainInfo);

    // Makes a section with a caption and combo boxes in the first row and a table in the second.
    // The boxes and the table are handed back through the member addresses passed in, and the
    // frame is the return value.
    const auto listSection = [&](const char *frameName, const char *captionName, const char *text,
                                 QList<CComboBoxSearchObject_200_30 **> boxes, const char *tableName,
                                 CTableView **table) {
        auto *section = named(new QFrame(content), frameName);
        // 75 is the table's 35 plus the spacing of 10, which leaves 30 for the row of boxes.
        section->setFixedHeight(75);
        auto *grid = new QGridLayout(section);
        grid->setSpacing(10);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(KXAccountForms::caption(section, QLatin1String(captionName), text, 80, 30), 0, 0);
        int at = 1;
        for (CComboBoxSearchObject_200_30 **box : boxes) {
            *box = new CComboBoxSearchObject_200_30(section);
            grid->addWidget(*box, 0, at++);
        }
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, at);
        *table = named(new CTableView(section), tableName);
        (*table)->setFixedHeight(35);
        // After the loop, at is both the spacer's column and the number of columns from 1 up to
        // it, so the table reaches from the first box to the right edge. With two boxes they sit
        // in columns 1 and 2, at ends as 3, and the table spans columns 1 to 3.
        grid->addWidget(*table, 1, 1, 1, at);
        column->addWidget(section);
        return section;
    };
    frameVariety = listSection("frameVariety", "labelVariety", "主营品类：", {&comboBoxVariety}, "tableViewVariety",
                               &tableViewVariety);
    // Must follow the call above, which is what creates the box; before it the pointer has no
    // object to name.
    comboBoxVariety->setObjectName(QStringLiteral("comboBoxVariety"));
    frameCarSerises = listSection("frameCarSerises", "labelCarSerises", "主营车系：",
                                  {&comboBoxFactory, &comboBoxCarSerises}, "tableViewCarSerises", &tableViewCarSerises);
    comboBoxFactory->setObjectName(QStringLiteral("comboBoxFactory"));
    comboBoxCarSerises->setObjectName(QStringLiteral("comboBoxCarSerises"));

    frameLicense = named(new QFrame(content), "frameLicense");
    auto *license = new QGridLayout(frameLicense);
    license->setHorizontalSpacing(10);
    license->setVerticalSpacing(0);
    license->setContentsMargins(0, 0, 0, 0);
    license->addWidget(KXAccountForms::caption(frameLicense, QStringLiteral("labelLicense"), "营业执照：", 80, 30), 0, 0);
    pushButtonGetLicense = named(new CPushButtonLicense(frameLicense), "pushButtonGetLicense");
    pushButtonGetLicense->setText(QStringLiteral("上传"));
    license->addWidget(pushButtonGetLicense, 0, 1);
    license->addItem(new QSpacerItem(603, 20, QSizePolicy::Expanding), 0, 2);
    column->addWidget(frameLicense);

    frameShopPhoto = named(new QFrame(content), "frameShopPhoto");
    auto *shop = new QHBoxLayout(frameShopPhoto);
    shop->setSpacing(10);
    shop->setContentsMargins(0, 0, 0, 0);
    auto *shopCaption = plainCaption(frameShopPhoto, "labelShopPhoto", "门店照片：", Qt::AlignRight | Qt::AlignVCenter);
    shopCaption->setFixedSize(80, 30);
    shop->addWidget(shopCaption);
    pushButtonShopPhoto = named(new CShopPhotoFrame(frameShopPhoto), "pushButtonShopPhoto");
    shop->addWidget(pushButtonShopPhoto);
    shop->addStretch();
    column->addWidget(frameShopPhoto);

    frameIntroduce = named(new QFrame(content), "frameIntroduce");
    frameIntroduce->setFixedHeight(70);
    auto *introduce = new QHBoxLayout(frameIntroduce);
    introduce->setSpacing(10);
    introduce->setContentsMargins(0, 0, 0, 0);
    auto *introduceCaption = plainCaption(frameIntroduce, "labelIntroduce", "企业详情：", Qt::AlignRight | Qt::AlignTop);
    introduceCaption->setFixedWidth(80);
    introduceCaption->setMinimumHeight(30);
    introduce->addWidget(introduceCaption);
    textEditIntroduce = named(new CTextEdit(frameIntroduce), "textEditIntroduce");
    textEditIntroduce->setFixedHeight(70);
    introduce->addWidget(textEditIntroduce);
    column->addWidget(frameIntroduce);

    framememberid = named(new QFrame(content), "framememberid");
    framememberid->setFixedHeight(30);
    auto *member = new QGridLayout(framememberid);
    member->setHorizontalSpacing(10);
    member->setVerticalSpacing(0);
    member->setContentsMargins(0, 0, 0, 0);
    labelmemberid = plainCaption(framememberid, "labelmemberid", "Dakora会员号：", Qt::AlignRight | Qt::AlignVCenter);
    labelmemberid->setFixedSize(100, 30);
    member->addWidget(labelmemberid, 0, 0);
    labelmemberidval = named(new QLabel(framememberid), "labelmemberidval");
    labelmemberidval->setStyleSheet(QStringLiteral("QLabel{color:#222222;font:14px;}"));
    member->addWidget(labelmemberidval, 0, 1);
    pushButtonAlterMemberID = named(new QPushButton(QStringLiteral("重新绑定"), framememberid), "pushButtonAlterMemberID");
    pushButtonAlterMemberID->setFixedWidth(70);
    member->addWidget(pushButtonAlterMemberID, 0, 2);
    member->addItem(new QSpacerItem(603, 20, QSizePolicy::Expanding), 0, 3);
    column->addWidget(framememberid);
    // Takes up the spare height when the column is taller than its sections, which keeps the
    // finish button at the bottom.
    column->addStretch();

    frameYes = named(new QFrame(content), "frameYes");
    // The margins of 30 above and below leave 30 for the button.
    frameYes->setFixedHeight(90);
    auto *yes = new QGridLayout(frameYes);
    yes->setSpacing(0);
    yes->setContentsMargins(0, 30, 0, 30);
    pushButtonYes = KXAccountForms::primaryButton(frameYes, "pushButtonYes", QStringLiteral("完成"), 200);
    pushButtonYes->setAutoDefault(true);
    // Qt honours the default button inside a QDialog, where Enter then presses it.
    pushButtonYes->setDefault(true);
    // Equal expanding spacers on both sides keep the button centred; columns 2 and 3 stay empty
    // and, with no spacing, take no width.
    yes->addItem(new QSpacerItem(40, 30, QSizePolicy::Expanding), 1, 0);
    yes->addWidget(pushButtonYes, 1, 1);
    yes->addItem(new QSpacerItem(40, 30, QSizePolicy::Expanding), 1, 4);
    column->addWidget(frameYes);

    // The order in which Tab moves through the form. Each call links a widget to the one before
    // it, so the 12 entries give 11 calls that must run from front to back. It stands at the end
    // because every widget listed must already exist in the same window; a new field belongs in
    // the list at its place on the form.
    const QList<QWidget *> order{lineEditCompanyName, lineEditAbbreviation, comboBoxprovince, comboBoxcity,
                                 comboBoxregion,      textEditAddress,      lineEditContactsWay, tableViewVariety,
                                 tableViewCarSerises, pushButtonGetLicense, pushButtonYes,       scrollArea};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
