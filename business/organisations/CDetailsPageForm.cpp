/*
 * Builds the widget tree of an organisation details window in code and sets its fixed texts.
 * setupUi works from the outer frame inwards, hands the scrolling column to setupRows and ends
 * with retranslateUi, which needs every label and table to exist by then. Small local helpers make
 * the repeated frames, grids, rows and photo labels, while captions, values and trade tables come
 * from KXOrganSheet. The public members are plain pointers for the window to fill in later; the
 * widgets belong to their Qt parents, so the form deletes nothing.
 */
#include "business/organisations/CDetailsPageForm.h"

#include "business/organisations/KXOrganSheet.h"
#include "business/organisations/QIconLabel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace CDetailsPageFormLocal {

// The leading dot in ".QFrame" matches QFrame itself but not its subclasses, so labels and the
// scroll area, which derive from it, keep their own look. The scroll bar rules reach the bars
// inside because a style sheet also applies to the children of the widget it is set on.
const char kContentStyle[] =
        ".QFrame{background:transparent;border:0px;}"
        "QScrollBar:vertical{width:7px;border:0px;background:#F0F0F0;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}";
// Used for the captions of the two trade tables, which are longer than the others and wrap.
const char kBuyerSellerStyle[] = ".QLabel{border:0px solid blue;background:transparent;color:#999999;font:14px}";

// A null styleSheet leaves the frame with what it inherits from its parents. The name is read as
// Latin-1, so it must stay plain ASCII to match the object name used elsewhere.
QFrame *panel(QWidget *parent, const char *name, const char *styleSheet)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    if (styleSheet)
        frame->setStyleSheet(QString::fromLatin1(styleSheet));
    return frame;
}

// Constructing the layout with its owner installs it there, so the owner must not have a layout
// yet. Zero spacing and margins let the child fill the owner edge to edge.
QGridLayout *grid(QWidget *owner, const char *name)
{
    auto *layout = new QGridLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// One row of the sheet: caption on the left, then its value widgets.
QHBoxLayout *row(QVBoxLayout *rows, const char *name, QLabel *caption, std::initializer_list<QWidget *> values)
{
    // Created without a parent; addLayout below makes the column its owner.
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QString::fromLatin1(name));
    layout->addWidget(caption);
    for (QWidget *value : values)
        layout->addWidget(value);
    rows->addLayout(layout);
    // Returned so that a caller can append to the row, as the photo row does with its spacer.
    return layout;
}

QIconLabel *photoLabel(QWidget *parent, const char *name)
{
    auto *label = new QIconLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumSize(0, 30);
    // 16777215 is Qt's value for "no maximum", so the width is free while the height stays between
    // 30 and 60 px.
    label->setMaximumSize(16777215, 60);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QString::fromLatin1(KXOrganSheet::kValueStyle));
    return label;
}

// Looks texts up under the context "detailswnd", which translation files must use as well. Without
// a matching translation Qt returns the source text, so the Chinese literals below are also the
// fallback shown on screen.
QString tr(const char *text)
{
    return QCoreApplication::translate("detailswnd", text);
}

} // namespace CDetailsPageFormLocal

// Meant for a host without a layout and for one call: a second one would point the members at new
// widgets while the first ones live on in the host.
void CDetailsPageForm::setupUi(QWidget *host)
{
    using namespace CDetailsPageFormLocal;
    // A name the caller has already given the host is kept, so style sheets or lookups that rely
    // on it go on working.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("detailswnd"));
    host->resize(550, 621);
    host->setMinimumSize(0, 0);
    host->setMaximumSize(16777215, 16777215);

    gridLayout = grid(host, "gridLayout");
    frameMain = panel(host, "frameMain", ".QFrame{border:0px solid #d3dce6;background-color:#f0f0f0;}");
    gridLayout_4 = grid(frameMain, "gridLayout_4");
    frameMenu = panel(frameMain, "frameMenu", ".QFrame{background-color:#ffffff;border:0px;}");
    frameMenu->setFixedHeight(84);
    frameMenu->setMaximumWidth(16777215);
    gridLayout_2 = grid(frameMenu, "gridLayout_2");
    frameNick = panel(frameMenu, "frameNick", ".QFrame{background-color:#dce3ea;border:0px;}");
    // Same height as frameMenu, whose grid has no margins, so the coloured band covers the whole
    // menu frame.
    frameNick->setFixedHeight(84);
    frameNick->setMaximumWidth(16777215);
    frame = new QFrame(frameNick);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    // frameNick has no layout, so this position is absolute: the strip takes y 5 to 35 of the 84
    // px band and does not move or widen with the window.
    frame->setGeometry(25, 5, 360, 30);
    frame->setMinimumSize(360, 30);
    frame->setMaximumSize(16777215, 30);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    labelNick = new QLabel(frame);
    labelNick->setObjectName(QStringLiteral("labelNick"));
    labelNick->setMinimumSize(0, 25);
    labelNick->setMaximumSize(16777215, 30);
    labelNick->setStyleSheet(QStringLiteral("QLabel{border:0px;color:#222222;font:bold 20px;background:transparent;}"));
    // Lets the user select the name with the mouse to copy it, which a QLabel does not allow by
    // default.
    labelNick->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                       | Qt::TextSelectableByMouse);
    horizontalLayout->addWidget(labelNick);
    labelIdentification = new QLabel(frame);
    labelIdentification->setObjectName(QStringLiteral("labelIdentification"));
    labelIdentification->setFixedSize(70, 25);
    labelIdentification->setAlignment(Qt::AlignCenter);
    labelIdentification->setStyleSheet(QStringLiteral(
            ".QLabel{border:1px solid #2087d3;border-radius:2px;background-color:#ffffff;color:#2087d3;font:14px;}"));
    horizontalLayout->addWidget(labelIdentification);
    // Takes the spare width, so the badge follows the name directly instead of drifting to the
    // right edge.
    nickSpacer = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(nickSpacer);
    gridLayout_2->addWidget(frameNick, 0, 0);
    gridLayout_4->addWidget(frameMenu, 0, 0);

    frameContent = panel(frameMain, "frameContent", kContentStyle);
    verticalLayout = new QVBoxLayout(frameContent);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(10, 0, 0, 0);
    scrollArea = new QScrollArea(frameContent);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:0px;background:transparent;}"));
    // Makes the contents follow the width of the viewport, which lets long values wrap again on a
    // resize. The geometry set below is therefore only a starting size.
    scrollArea->setWidgetResizable(true);
    // Has no parent yet; setWidget further down gives it to the scroll area.
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 533, 695);
    verticalLayout_2 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(5);
    verticalLayout_2->setContentsMargins(0, 10, 10, 10);
    // Needs scrollAreaWidgetContents and verticalLayout_2 from the lines above, and must run
    // before rowsSpacer is added: the spacer has to be the last item to push the rows to the top.
    setupRows();
    rowsSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(rowsSpacer);
    // Qt wants the contents' layout in place before setWidget, so this follows the filling of the
    // column.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
    gridLayout_4->addWidget(frameContent, 1, 0);
    gridLayout->addWidget(frameMain, 0, 0);

    retranslateUi(host);
    // Matches slots of the host named on_<object name>_<signal> to child widgets, so it has to
    // come after all object names are set. Renaming a widget can silently undo such a connection.
    QMetaObject::connectSlotsByName(host);
}

// Adds the rows to verticalLayout_2 in the order in which they appear on screen, creating each
// widget as a child of the scroll contents and storing it in its member.
void CDetailsPageForm::setupRows()
{
    using namespace CDetailsPageFormLocal;
    QWidget *p = scrollAreaWidgetContents;
    const auto narrow = [p](const char *name) { return KXOrganSheet::caption(p, name, 140, 30, 150, 30); };
    const auto wide = [p](const char *name) { return KXOrganSheet::caption(p, name, 150, 0, 150, 30); };
    const auto value = [p](const char *name, bool wrap = false) { return KXOrganSheet::value(p, name, wrap); };

    // Pointers to members let one loop create the widgets and store them in the right fields. The
    // object names are spelled out again because they cannot be derived from such a pointer.
    struct SheetRow
    {
        const char *layout;
        QLabel *CDetailsPageForm::*caption;
        const char *captionName;
        QLabel *CDetailsPageForm::*value;
        const char *valueName;
        bool wrap;
    };
    using F = CDetailsPageForm;
    // The order here is the order on screen; the numbers in the layout names do not matter for it.
    // Inserting a row among the first four also shifts which captions the loop below makes narrow.
    const SheetRow sheetRows[] = {
            {"horizontalLayout_2", &F::labelName, "labelName", &F::labelNameVal, "labelNameVal", false},
            {"horizontalLayout_3", &F::labelNick_2, "labelNick_2", &F::labelNickVal, "labelNickVal", false},
            {"horizontalLayout_4", &F::labelPhone, "labelPhone", &F::labelPhoneVal, "labelPhoneVal", false},
            {"horizontalLayout_5", &F::labelRegion, "labelRegion", &F::labelRegionVal, "labelRegionVal", false},
            {"horizontalLayout_6", &F::labelAddress, "labelAddress", &F::labelAddressVal, "labelAddressVal", true},
            {"horizontalLayout_7", &F::labelIndustry, "labelIndustry", &F::labelIndustryVal, "labelIndustryVal", false},
            {"horizontalLayout_8", &F::labelOrganRole, "labelOrganRole", &F::labelOrganRoleVal, "labelOrganRoleVal",
             false},
            {"horizontalLayout_12", &F::labelRoleType, "labelRoleType", &F::labelRoleTypeVal, "labelRoleTypeVal",
             false},
            {"horizontalLayout_11", &F::labelScope, "labelScope", &F::labelScopeVal, "labelScopeVal", false},
            {"horizontalLayout_9", &F::labelAlliance, "labelAlliance", &F::labelAllianceVal, "labelAllianceVal",
             false},
            {"horizontalLayout_10", &F::labelLicense, "labelLicense", &F::labelLicenseImg, "labelLicenseImg", false},
    };
    // Counts from 0, so rows 0 to 3 (name, short name, phone, region) are narrow and the address,
    // row 4, is the first wide one.
    int index = 0;
    for (const SheetRow &sheetRow : sheetRows) {
        // The first four captions may narrow to 140 px; the later ones keep 150.
        this->*sheetRow.caption = index++ < 4 ? narrow(sheetRow.captionName) : wide(sheetRow.captionName);
        this->*sheetRow.value = value(sheetRow.valueName, sheetRow.wrap);
        row(verticalLayout_2, sheetRow.layout, this->*sheetRow.caption, {this->*sheetRow.value});
    }
    // The loop made this as an ordinary value label; the cap gives the licence the same maximum
    // height as the shop photos. It must come after the loop, as the pointer is null before it.
    labelLicenseImg->setMaximumHeight(60);
    labelShopImg = wide("labelShopImg");
    labelShopImg1 = photoLabel(p, "labelShopImg1");
    labelShopImg2 = photoLabel(p, "labelShopImg2");
    labelShopImg3 = photoLabel(p, "labelShopImg3");
    QHBoxLayout *photos =
            row(verticalLayout_2, "horizontalLayout_13", labelShopImg, {labelShopImg1, labelShopImg2, labelShopImg3});
    // Absorbs the spare width so that the photos stay next to their caption.
    shopSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    photos->addItem(shopSpacer);
    labelDetail = wide("labelDetail");
    labelDetailVal = value("labelDetailVal", true);
    row(verticalLayout_2, "horizontalLayout_14", labelDetail, {labelDetailVal});
    // Allowed 50 px of height instead of the 30 of the other captions, to leave room for the
    // wrapped text.
    labelBuyer = KXOrganSheet::caption(p, "labelBuyer", 150, 0, 150, 50, kBuyerSellerStyle);
    labelBuyer->setWordWrap(true);
    buyerTableWidget = KXOrganSheet::tradeTable(p, "buyerTableWidget");
    row(verticalLayout_2, "horizontalLayout_15", labelBuyer, {buyerTableWidget});
    labelSeller = KXOrganSheet::caption(p, "labelSeller", 150, 0, 150, 50, kBuyerSellerStyle);
    labelSeller->setWordWrap(true);
    sellerTableWidget = KXOrganSheet::tradeTable(p, "sellerTableWidget");
    row(verticalLayout_2, "horizontalLayout_16", labelSeller, {sellerTableWidget});
}

// Also empties every value label, and setText on a QLabel drops its picture too. A call after the
// organisation's data has been filled in therefore wipes the sheet, which then has to be filled
// again.
void CDetailsPageForm::retranslateUi(QWidget *host)
{
    using CDetailsPageFormLocal::tr;
    host->setWindowTitle(tr("Form"));
    labelNick->setText(tr("机构名称"));
    labelIdentification->setText(tr("实名认证"));
    const QList<QPair<QLabel *, const char *>> captions{
            {labelName, "企业名称："},   {labelNick_2, "企业简称："},    {labelPhone, "联系方式："},
            {labelRegion, "地区："},     {labelAddress, "详细地址："},   {labelIndustry, "行业类型："},
            {labelOrganRole, "企业角色："}, {labelRoleType, "角色类型："}, {labelScope, "主营关键字："},
            {labelAlliance, "所属联盟："}, {labelLicense, "营业执照："},  {labelShopImg, "门店照片："},
            {labelDetail, "企业详情："},   {labelBuyer, "买家近90天成交信息："}, {labelSeller, "卖家近90天成交信息："}};
    for (const auto &caption : captions)
        caption.first->setText(tr(caption.second));
    // The casts give all elements one type: the list's type is deduced from them, and a mix of
    // QLabel and QIconLabel pointers would not compile.
    for (QLabel *value : {labelNameVal, labelNickVal, labelPhoneVal, labelRegionVal, labelAddressVal, labelIndustryVal,
                          labelOrganRoleVal, labelRoleTypeVal, labelScopeVal, labelAllianceVal, labelLicenseImg,
                          static_cast<QLabel *>(labelShopImg1), static_cast<QLabel *>(labelShopImg2),
                          static_cast<QLabel *>(labelShopImg3), labelDetailVal})
        value->setText(QString());
    // Relies on tradeTable having set header items for columns 0 to 2, because
    // horizontalHeaderItem returns null for a column without one.
    for (QTableWidget *table : {buyerTableWidget, sellerTableWidget}) {
        table->horizontalHeaderItem(0)->setText(tr("成交额（元）"));
        table->horizontalHeaderItem(1)->setText(tr("成交率"));
        table->horizontalHeaderItem(2)->setText(tr("纠纷率"));
    }
}
