/*
 * Builds the widget tree of the organisation page and keeps the pointers through which
 * COrganizationPage fills it. setupUi runs once: it lays out the back bar, calls setupTitleCard,
 * creates the tab widget with its six pages, and then sets the texts and connects the slots. Small
 * helpers create each kind of widget with its object name and style. The object names are more
 * than labels, since the page's on_..._clicked slots are connected through them. Parents and
 * layouts take over what is created here, so nothing is deleted by hand.
 */
#include "business/organisations/COrganizationPageForm.h"

#include "business/cef3/KXDocumentBrowser.h"
#include "business/cef3/KXOrganizeOrderBrowser.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/organisations/KXOrganSheet.h"
#include "business/organisations/QIconLabel.h"
#include "business/widgets/CStyleSheetTabWidget.h"
#include "business/widgets/CWidgetBase.h"
#include "business/widgets/KXAvatar.h"
#include "ui/CKXList.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace COrganizationPageFormLocal {

// Appended to the style sheets of the session list and the chat view, so both get the same narrow
// scroll bar without arrow buttons.
const char kThinScrollBar[] =
        "QScrollBar:vertical{width:7px;border:0px;background:transparent;}"
        "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}";

// Worn by the add, delete and move buttons. The leading dot limits a rule to QPushButton itself
// and leaves out classes derived from it.
const char kButtonStyle[] =
        ".QPushButton{border:1px solid #999999;border-radius:2px;background-color:#ffffff;color:#999999;font:14px;}"
        ".QPushButton:hover{border:1px solid #2087d3;background-color:#ffffff;color:#2087d3;}"
        ".QPushButton:pressed{border:0px;background-color:#29a1f7;color:#ffffff;border-radius:2px;}";

// Equal minimum and maximum values hold every tab at 80 by 30 pixels, whatever its title; a longer
// title needs a larger width here.
const char kTabStyle[] =
        "QTabWidget{border:0px;background:transparent;}"
        "QTabWidget::pane{border-top:1px solid #d3dce6;}"
        "QTabWidget::tab-bar{left:10px;right:10px;}"
        "QTabBar::tab:selected{font:14px;color:#ffffff;background:#29a1f7;border:0px;}"
        "QTabBar::tab:!selected{font:14px;color:#999999;background:#e8e8e8;border-top:1px solid #d3dce6;"
        "border-left:1px solid #d3dce6;border-right:1px solid #d3dce6;}"
        "QTabBar::tab{min-width:80px;max-width:80px;min-height:30px;max-height:30px;"
        "margin-top:0px;margin-bottom:0px;margin-left:0px;margin-right:10px;}";

// The dot before QWidget matters: without it the border and background rule would also reach the
// labels, tables and other widgets inside the page.
const char kYellowPageStyle[] =
        ".QWidget{border:0px;background:transparent;}"
        "QScrollBar:vertical{width:7px;border:0px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}";

// The on state applies while the list is open, so the box keeps its focused look during a choice.
const char kComboStyle[] =
        "QComboBox{background:#F9FAFC;border:1px solid #d3dce6;padding:4px;color:#222222;font:12px;}"
        "QComboBox:focus,QComboBox:on{background:#ffffff;border:1px solid #20a0ff;}"
        "QComboBox:disabled{background:#f3f5f7;border:1px solid #d3dce6;padding:0px 4px;color:#c9d0d5;}"
        "QComboBox::drop-down{width:24px;margin-top:3px;margin-bottom:3px;"
        "border-image:url(:/Resources/login/drop-down_nor.png);}"
        "QComboBox::drop-down:hover{border-image:url(:/Resources/login/drop-down_hover.png);}"
        "QComboBox::drop-down:pressed{border-image:url(:/Resources/login/drop-down_press.png);}";

const char kFilterCaptionStyle[] = "QLabel{border:0px; font:12px; color:black;}";
const char kPageStyle[] = ".QWidget{border:0px;background:transparent;}";

QString tr(const char *text)
{
    // Translations are looked up under this fixed context. Where none is installed, translate
    // returns the source text, so the Chinese literals in this code are what the user then sees.
    // They are read as UTF-8, and the file has to stay in that encoding.
    return QCoreApplication::translate("organizationwnd", text);
}

// The parent owns the new widget. The name is read as Latin-1, so it should stay plain ASCII, and
// it has to equal the name used in a slot that is to be connected automatically.
template<typename W>
W *named(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *panel(QWidget *parent, const char *name, const char *styleSheet)
{
    auto *frame = named<QFrame>(parent, name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // Null means no style sheet of its own; the frames of the chat-record page use this.
    if (styleSheet)
        frame->setStyleSheet(QString::fromLatin1(styleSheet));
    return frame;
}

// Passing the owner to the constructor installs the layout on that widget. A widget takes only
// one, so rows nested in another layout are created without an owner instead of through this
// helper.
template<typename L>
L *layout(QWidget *owner, const char *name, int spacing, const QMargins &margins)
{
    auto *box = new L(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setSpacing(spacing);
    // Set even when zero, because a layout otherwise takes its margins from the widget style.
    box->setContentsMargins(margins);
    return box;
}

// The size is fixed in both directions; a caller that wants one of them free has to lift the
// limits afterwards, as setupUi does for the back button.
QPushButton *button(QWidget *parent, const char *name, QSize size, const char *styleSheet)
{
    auto *pushButton = named<QPushButton>(parent, name);
    pushButton->setFixedSize(size);
    pushButton->setCursor(Qt::PointingHandCursor);
    pushButton->setStyleSheet(QString::fromLatin1(styleSheet));
    return pushButton;
}

// All three filter boxes of the chat-record page come from here and share one size and style.
COrganizationPageForm::ComboBox *combo(QWidget *parent, const char *name)
{
    auto *box = named<COrganizationPageForm::ComboBox>(parent, name);
    box->setFixedSize(60, 30);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(QString::fromLatin1(kComboStyle));
    return box;
}

QLabel *filterCaption(QWidget *parent, const char *name)
{
    auto *caption = named<QLabel>(parent, name);
    caption->setMaximumWidth(55);
    caption->setStyleSheet(QString::fromLatin1(kFilterCaptionStyle));
    return caption;
}

} // namespace COrganizationPageFormLocal

// The order of the steps counts. setupTitleCard needs framemain and verticalLayout_2, and the
// order in which parts join that layout is their order on screen: back bar, title card, tabs.
void COrganizationPageForm::setupUi(QWidget *page)
{
    using namespace COrganizationPageFormLocal;
    // A name the owner has already given is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("organizationwnd"));
    page->resize(946, 828);
    verticalLayout_11 = layout<QVBoxLayout>(page, "verticalLayout_11", 0, QMargins());
    framemain = panel(page, "framemain", ".QFrame{background-color:white;border:0px;}");
    verticalLayout_2 = layout<QVBoxLayout>(framemain, "verticalLayout_2", 0, QMargins());

    frame_2 = panel(framemain, "frame_2", ".QFrame{border:0px;background:white;}");
    auto *backBar = layout<QHBoxLayout>(frame_2, "horizontalLayout", 0, QMargins(10, 5, 0, 2));
    pushButtonBack = button(frame_2, "pushButtonBack", QSize(80, 0),
                            "QPushButton{border:0px;font:14px;color:#20a0ff;background-color:transparent;}"
                            "QPushButton:hover,QPushButton:pressed{color:#6cc0ff;border:0px;}");
    // The size of 80 by 0 passed above fixed the height at zero. These two lines free it again,
    // 16777215 being Qt's largest widget size and thus no limit, while the width stays at 80.
    pushButtonBack->setMinimumHeight(0);
    pushButtonBack->setMaximumHeight(16777215);
    pushButtonBack->setFlat(true);
    backBar->addWidget(pushButtonBack);
    // Takes up the rest of the row, which keeps the back button at the left edge.
    backBar->addItem(new QSpacerItem(853, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addWidget(frame_2);

    setupTitleCard();

    frameTabWidget = panel(framemain, "frameTabWidget", ".QFrame{border:0px;background-color:#ffffff;}");
    auto *tabArea = layout<QVBoxLayout>(frameTabWidget, "verticalLayout_4", 0, QMargins(0, 10, 0, 0));
    tabWidget = named<CStyleSheetTabWidget>(frameTabWidget, "tabWidget");
    tabWidget->setCursor(Qt::ArrowCursor);
    tabWidget->setStyleSheet(QString::fromLatin1(kTabStyle));
    tabArea->addWidget(tabWidget);

    // The pages are created without a parent and pass to the tab widget in addTab. The order of
    // those calls fixes the indexes 0 to 5, and COrganizationPage::initPage removes tabs by these
    // numbers, so a page added or moved here needs a change there as well.
    customerPage = new CWidgetBase;
    customerPage->setObjectName(QStringLiteral("customerPage"));
    customerPage->setStyleSheet(QString::fromLatin1(kPageStyle));
    verticalLayoutCustomer = layout<QVBoxLayout>(customerPage, "verticalLayoutCustomer", 0, QMargins());
    // Tabs start without a title; retranslateUi sets them all.
    tabWidget->addTab(customerPage, QString());
    setupYellowPage();
    tabWidget->addTab(yellowPage, QString());
    frameHistoryOrder = new KXOrganizeOrderBrowser;
    frameHistoryOrder->setObjectName(QStringLiteral("frameHistoryOrder"));
    historyOrderPage = browserPage("historyOrderPage", "verticalLayout", frameHistoryOrder);
    historyOrderPage->setStyleSheet(QString::fromLatin1(kPageStyle));
    tabWidget->addTab(historyOrderPage, QString());
    setupChatRecordPage();
    tabWidget->addTab(chatRecordPage, QString());
    frameDocument = new KXDocumentBrowser;
    frameDocument->setObjectName(QStringLiteral("frameDocument"));
    documentPage = browserPage("documentPage", "verticalLayout_12", frameDocument);
    tabWidget->addTab(documentPage, QString());
    frameOrganShop = new KXBrowserFrame;
    frameOrganShop->setObjectName(QStringLiteral("frameOrganShop"));
    organShopPage = browserPage("organShopPage", "verticalLayout_9", frameOrganShop);
    tabWidget->addTab(organShopPage, QString());
    verticalLayout_2->addWidget(frameTabWidget);
    verticalLayout_11->addWidget(framemain);

    // Has to come after the last widget is created, because it uses nearly every pointer of the
    // form without testing it.
    retranslateUi(page);
    // Index 1 is the yellow page as long as the staff tab still stands before it.
    tabWidget->setCurrentIndex(1);
    // Connects each slot of the page named on_<object>_<signal> to the child with that object
    // name, for example on_pushButtonBack_clicked to pushButtonBack. It finds only children that
    // already belong to the page, so it comes last. Renaming an object or slot on one side still
    // compiles but leaves the button without effect.
    QMetaObject::connectSlotsByName(page);
}

void COrganizationPageForm::setupTitleCard()
{
    using namespace COrganizationPageFormLocal;
    // The card is a row of two parts: the avatar frame at the left, and a column with the name row
    // above the labels.
    frameTitle = named<QFrame>(framemain, "frameTitle");
    frameTitle->setMinimumHeight(70);
    frameTitle->setStyleSheet(
            QStringLiteral(".QFrame{border:1px solid #d3dce6; background:white;margin:5px 10px 5px 10px;}"));
    auto *card = layout<QHBoxLayout>(frameTitle, "horizontalLayout_3", 5, QMargins());
    const char avatarFrameStyle[] = "QFrame{border:0px solid #d3dce6; background:transparent;margin:0px;}";
    frameAvatar = panel(frameTitle, "frameAvatar", avatarFrameStyle);
    frameAvatar->setFixedSize(60, 60);
    labelTitleIcon = named<KXAvatar>(frameAvatar, "labelTitleIcon");
    // An offset of 7 centres the icon in its frame: (60 - 46) / 2 = 7.
    labelTitleIcon->setGeometry(7, 7, 46, 46);
    labelTitleIcon->setFixedSize(46, 46);
    labelSelection = named<QLabel>(frameAvatar, "labelSelection");
    // Covers the bottom of the avatar frame, as 36 + 24 = 60. Being created after the icon, it is
    // stacked above it where they overlap. The frame has no layout, so both keep the positions
    // given here.
    labelSelection->setGeometry(0, 36, 60, 24);
    labelSelection->setFixedSize(60, 24);
    labelSelection->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/Resources/friendpage/selection_2.png);}"));
    card->addWidget(frameAvatar);

    frame_3 = panel(frameTitle, "frame_3", avatarFrameStyle);
    auto *column = layout<QVBoxLayout>(frame_3, "verticalLayout_10", 5, QMargins(0, 5, 0, 5));
    auto *nameRow = new QHBoxLayout;
    nameRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    nameRow->setSpacing(5);
    // Changes the right margin alone; the other three are read back and set again so that they
    // keep the style's defaults.
    nameRow->setContentsMargins(nameRow->contentsMargins().left(), nameRow->contentsMargins().top(), 5,
                                nameRow->contentsMargins().bottom());
    labelTitleNick = named<QLabel>(frame_3, "labelTitleNick");
    labelTitleNick->setFixedHeight(25);
    labelTitleNick->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelTitleNick->setStyleSheet(
            QStringLiteral(".QLabel{border:0px;background:transparent;color:#222222;font:bold 14px;}"));
    nameRow->addWidget(labelTitleNick);
    labelIdentification = named<QLabel>(frame_3, "labelIdentification");
    labelIdentification->setFixedSize(70, 18);
    labelIdentification->setAlignment(Qt::AlignCenter);
    labelIdentification->setStyleSheet(
            QStringLiteral(".QLabel{border-image:url(:/Resources/friendpage/certificed.png);}\n"));
    nameRow->addWidget(labelIdentification);
    pushButtonChat = button(frame_3, "pushButtonChat", QSize(20, 20),
                            "QPushButton{border:0px;background:transparent;"
                            "border-image:url(:/Resources/friendpage/operator/sendmsg1.png);}"
                            "QPushButton:hover{border-image:url(:/Resources/friendpage/operator/sendmsg2.png);}");
    nameRow->addWidget(pushButtonChat);
    // Separates the name, badge and chat button at the left from the friend actions at the right.
    nameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonAdd = button(frame_3, "pushButtonAdd", QSize(70, 22), kButtonStyle);
    pushButtonDel = button(frame_3, "pushButtonDel", QSize(70, 22), kButtonStyle);
    pushButtonMove = button(frame_3, "pushButtonMove", QSize(80, 20), kButtonStyle);
    // The order in this list is the order of the buttons in the row. COrganizationPage decides for
    // each organisation which of them show.
    for (QPushButton *action : {pushButtonAdd, pushButtonDel, pushButtonMove})
        nameRow->addWidget(action);
    // The row was created without a parent and gets its place and owner here.
    column->addLayout(nameRow);
    frameLabel = panel(frame_3, "frameLabel", ".QFrame{border:0px;background-color:transparent;}");
    frameLabel->setMinimumWidth(560);
    // Only a starting limit: COrganizationPage::updateLabels sets a fixed height from the width of
    // the labels, which may be more than 30.
    frameLabel->setMaximumHeight(30);
    column->addWidget(frameLabel);
    card->addWidget(frame_3);
    verticalLayout_2->addWidget(frameTitle);
}

void COrganizationPageForm::setupYellowPage()
{
    using namespace COrganizationPageFormLocal;
    yellowPage = new QWidget;
    yellowPage->setObjectName(QStringLiteral("yellowPage"));
    yellowPage->setStyleSheet(QString::fromLatin1(kYellowPageStyle));
    auto *pageLayout = new QVBoxLayout(yellowPage);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_6"));
    scrollArea = named<QScrollArea>(yellowPage, "scrollArea");
    // Lets the scroll area resize its contents to the space it has, so the geometry given to the
    // contents below is just a starting value.
    scrollArea->setWidgetResizable(true);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:0px;background:transparent;}"));
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 921, 695);
    verticalLayout_3 = layout<QVBoxLayout>(scrollAreaWidgetContents, "verticalLayout_3", 5, QMargins(5, 10, 5, 10));

    QWidget *p = scrollAreaWidgetContents;
    // Adds one line to the sheet: the caption, then the values from left to right, then the spacer
    // if there is one. Calls follow the order of the lines on screen, and verticalLayout_3 takes
    // over each line and its spacer.
    const auto row = [this](const char *name, QLabel *caption, std::initializer_list<QWidget *> values,
                            QSpacerItem *spacer = nullptr) {
        auto *line = new QHBoxLayout;
        line->setObjectName(QString::fromLatin1(name));
        line->addWidget(caption);
        for (QWidget *value : values)
            line->addWidget(value);
        if (spacer)
            line->addItem(spacer);
        verticalLayout_3->addLayout(line);
    };
    const auto caption = [p](const char *name) { return KXOrganSheet::caption(p, name, 150, 30, 150, 30); };
    const auto value = [p](const char *name, bool wrap = false) { return KXOrganSheet::value(p, name, wrap); };
    // Photo labels may grow from 30 to 60 pixels in height. The hand cursor marks them as
    // something to click.
    const auto photo = [p](const char *name) {
        auto *label = named<QIconLabel>(p, name);
        label->setMinimumSize(0, 30);
        label->setMaximumSize(16777215, 60);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QString::fromLatin1(KXOrganSheet::kValueStyle));
        return label;
    };

    // Pointers to members let one loop create the labels and store them in the matching fields of
    // the form. Both must be declared as QLabel pointers, because a pointer to a QIconLabel field
    // does not convert; the photo labels are therefore built outside the table.
    struct SheetRow
    {
        const char *layout;
        QLabel *COrganizationPageForm::*caption;
        const char *captionName;
        QLabel *COrganizationPageForm::*value;
        const char *valueName;
        bool wrap;
    };
    using F = COrganizationPageForm;
    // One entry for each line, in the order shown. The numbers in the layout names do not give the
    // position: the alliance line, number 22, stands before the licence line, number 17. Only the
    // address may wrap.
    const SheetRow sheetRows[] = {
            {"horizontalLayout_8", &F::labelName, "labelName", &F::labelNameVal, "labelNameVal", false},
            {"horizontalLayout_9", &F::labelNick, "labelNick", &F::labelNickVal, "labelNickVal", false},
            {"horizontalLayout_10", &F::labelPhone, "labelPhone", &F::labelPhoneVal, "labelPhoneVal", false},
            {"horizontalLayout_11", &F::labelRegion, "labelRegion", &F::labelRegionVal, "labelRegionVal", false},
            {"horizontalLayout_12", &F::labelAddress, "labelAddress", &F::labelAddressVal, "labelAddressVal", true},
            {"horizontalLayout_13", &F::labelIndustry, "labelIndustry", &F::labelIndustryVal, "labelIndustryVal", false},
            {"horizontalLayout_14", &F::labelOrganRole, "labelOrganRole", &F::labelOrganRoleVal, "labelOrganRoleVal",
             false},
            {"horizontalLayout_15", &F::labelRoleType, "labelRoleType", &F::labelRoleTypeVal, "labelRoleTypeVal",
             false},
            {"horizontalLayout_16", &F::labelScope, "labelScope", &F::labelScopeVal, "labelScopeVal", false},
            {"horizontalLayout_22", &F::labelAlliance, "labelAlliance", &F::labelAllianceVal, "labelAllianceVal",
             false},
            {"horizontalLayout_17", &F::labelLicense, "labelLicense", &F::labelLicenseImg, "labelLicenseImg", false},
    };
    for (const SheetRow &sheetRow : sheetRows) {
        // For the first entry this stores caption("labelName") in labelName and the value label in
        // labelNameVal, and adds both as the line horizontalLayout_8.
        this->*sheetRow.caption = caption(sheetRow.captionName);
        this->*sheetRow.value = value(sheetRow.valueName, sheetRow.wrap);
        row(sheetRow.layout, this->*sheetRow.caption, {this->*sheetRow.value});
    }
    // The licence line comes from the table like a plain text line, but its value can be clicked,
    // so it gets the hand cursor afterwards.
    labelLicenseImg->setCursor(Qt::PointingHandCursor);
    labelDetail = caption("labelDetail");
    labelDetailVal = value("labelDetailVal", true);
    // Without a lower limit a short or empty description takes no more height than it needs.
    labelDetailVal->setMinimumHeight(0);
    // COrganizationPage fixes the width of this value at 420, and the spacer fills what is left of
    // the line.
    row("horizontalLayout_19", labelDetail, {labelDetailVal},
        new QSpacerItem(40, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    labelShopImg = caption("labelShopImg");
    labelShopImg1 = photo("labelShopImg1");
    labelShopImg2 = photo("labelShopImg2");
    labelShopImg3 = photo("labelShopImg3");
    // The spacer takes the spare width, so the three photos stay together beside the caption.
    row("horizontalLayout_18", labelShopImg, {labelShopImg1, labelShopImg2, labelShopImg3},
        new QSpacerItem(40, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The captions of the two trade tables are longer than the others, so they wrap and are given
    // 50 where the other lines pass 30.
    labelBuyer = KXOrganSheet::caption(p, "labelBuyer", 150, 50, 150, 50);
    labelBuyer->setWordWrap(true);
    buyerTableWidget = KXOrganSheet::tradeTable(p, "buyerTableWidget");
    row("horizontalLayout_20", labelBuyer, {buyerTableWidget});
    labelSeller = KXOrganSheet::caption(p, "labelSeller", 150, 50, 150, 50);
    labelSeller->setWordWrap(true);
    sellerTableWidget = KXOrganSheet::tradeTable(p, "sellerTableWidget");
    row("horizontalLayout_21", labelSeller, {sellerTableWidget});
    // Absorbs spare height, so on a tall window the lines stay together at the top instead of
    // spreading out.
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Called once the contents have their layout, as QScrollArea requires of a widget handed to
    // it. The scroll area owns the contents from here on.
    scrollArea->setWidget(scrollAreaWidgetContents);
    pageLayout->addWidget(scrollArea);
}

void COrganizationPageForm::setupChatRecordPage()
{
    using namespace COrganizationPageFormLocal;
    // This page holds a bar of filters on top, and below it the session list beside the view of
    // the chosen chat.
    chatRecordPage = new QWidget;
    chatRecordPage->setObjectName(QStringLiteral("chatRecordPage"));
    auto *pageLayout = layout<QVBoxLayout>(chatRecordPage, "verticalLayout_7", 0, QMargins());
    QFrame *frame = panel(chatRecordPage, "frame", nullptr);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_8"));

    frameRecordTitle = panel(frame, "frameRecordTitle", nullptr);
    frameRecordTitle->setFixedHeight(40);
    frameRecordTitle->setMaximumWidth(16777215);
    auto *filters = layout<QHBoxLayout>(frameRecordTitle, "horizontalLayout_6", 5, QMargins());
    label = filterCaption(frameRecordTitle, "label");
    comboboxMyEmployee = combo(frameRecordTitle, "comboboxMyEmployee");
    label_2 = filterCaption(frameRecordTitle, "label_2");
    comboBoxOtherEmployee = combo(frameRecordTitle, "comboBoxOtherEmployee");
    // The date filter nests two frames: this one holds the caption and a white box, and the box
    // holds the date text and the calendar button. Only the inner widgets are kept as fields.
    QFrame *dateChoose = named<QFrame>(frameRecordTitle, "frameDateChoose");
    dateChoose->setStyleSheet(QStringLiteral(".QFrame{border:0px;background-color:transparent;}"));
    auto *dateLayout = layout<QHBoxLayout>(dateChoose, "horizontalLayout_4", 0, QMargins(0, 0, 10, 0));
    labelCalendar = named<QLabel>(dateChoose, "labelCalendar");
    labelCalendar->setStyleSheet(
            QStringLiteral(".QLabel{font:12px;color:#666666;background:transparent;border:0px;}"));
    dateLayout->addWidget(labelCalendar);
    QFrame *date = named<QFrame>(dateChoose, "frameDate");
    // The contents need 4 + 80 + 20 + 4 = 108 of these 120 pixels: margins, date text and button.
    // A longer date format has to fit the 80 of the text.
    date->setFixedWidth(120);
    date->setMinimumHeight(30);
    date->setStyleSheet(QStringLiteral(".QFrame{background-color: #ffffff;border:0px;}"));
    auto *dateValue = layout<QHBoxLayout>(date, "horizontalLayout_5", 0, QMargins(4, 0, 4, 0));
    labelCalendarVal = named<QLabel>(date, "labelCalendarVal");
    labelCalendarVal->setFixedWidth(80);
    labelCalendarVal->setStyleSheet(
            QStringLiteral(".QLabel{font:14px;color:#666666;background:transparent;border:0px;}"));
    dateValue->addWidget(labelCalendarVal);
    // The page's slot on_pushButtonCalendar_clicked is connected through this object name.
    pushButtonCalendar = button(date, "pushButtonCalendar", QSize(20, 20),
                                "QPushButton{border-image:url(:/Resources/Historyrecord/calendar.png);}"
                                "QPushButton:hover{border-image:url(:/Resources/Historyrecord/calendar2.png);}");
    dateValue->addWidget(pushButtonCalendar);
    dateLayout->addWidget(date);
    label_3 = filterCaption(frameRecordTitle, "label_3");
    comboBoxFiles = combo(frameRecordTitle, "comboBoxFiles");
    // The element type is spelled out because the pointers differ in type and none could be
    // deduced from them. The order is that of the bar, each caption directly before its control.
    for (QWidget *item : std::initializer_list<QWidget *>{label, comboboxMyEmployee, label_2, comboBoxOtherEmployee,
                                                          dateChoose, label_3, comboBoxFiles})
        filters->addWidget(item);
    // Keeps the filters at the left when the bar is wider than they need.
    filters->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frameLayout->addWidget(frameRecordTitle);

    QFrame *content = panel(frame, "frameRecordContent", nullptr);
    auto *contentLayout = layout<QHBoxLayout>(content, "horizontalLayout_7", 0, QMargins());
    listWidget = named<CKXList>(content, "listWidget");
    // With the list fixed at 230 pixels, any further width goes to the chat view beside it.
    listWidget->setFixedWidth(230);
    listWidget->setMaximumHeight(16777215);
    listWidget->setFocusPolicy(Qt::NoFocus);
    // Item text is drawn transparent, so text put on an item itself does not show in the list.
    // Rows are 54 pixels high, and the hover colour leaves out the selected row, which keeps its
    // own.
    listWidget->setStyleSheet(QStringLiteral("QListWidget{background:transparent;border:0px;}"
                                             "QListWidget::item{height:54px;border-bottom:1px solid #E5EAEF;"
                                             "color:transparent;}"
                                             "QListWidget::item:selected{background:#c8e5fb;}"
                                             "QListWidget::item:hover:!selected{background:#e1edf7;}")
                              + QString::fromLatin1(kThinScrollBar));
    contentLayout->addWidget(listWidget);
    graphicsView = new CTRVGraphicsView(content);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->setStyleSheet(QStringLiteral("QGraphicsView{background:#F7F7F7;border:0px;}")
                                + QString::fromLatin1(kThinScrollBar));
    contentLayout->addWidget(graphicsView);
    frameLayout->addWidget(content);
    pageLayout->addWidget(frame);
}

// Wraps a browser widget in a page that can be added as a tab. The widget comes in without a
// parent and then belongs to the page; the page itself has no parent until the caller passes it to
// addTab.
QWidget *COrganizationPageForm::browserPage(const char *name, const char *layoutName, QWidget *frame)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto *pageLayout = COrganizationPageFormLocal::layout<QVBoxLayout>(page, layoutName, 0, QMargins());
    // The cast gives null for a widget that is not a QFrame, which then just goes without the
    // frame look.
    if (auto *asFrame = qobject_cast<QFrame *>(frame)) {
        asFrame->setFrameShape(QFrame::StyledPanel);
        asFrame->setFrameShadow(QFrame::Raised);
    }
    frame->setParent(page);
    pageLayout->addWidget(frame);
    return page;
}

void COrganizationPageForm::retranslateUi(QWidget *page)
{
    using COrganizationPageFormLocal::tr;
    page->setWindowTitle(tr("Form"));
    pushButtonBack->setText(tr("返回上一级"));
    pushButtonAdd->setText(tr("添加好友"));
    pushButtonAdd->setToolTip(QString());
    pushButtonDel->setText(tr("删除好友"));
    pushButtonDel->setToolTip(QString());
    pushButtonMove->setText(tr("移动至分组"));
    pushButtonCalendar->setToolTip(tr("日期"));
    // Pairs each label with its text, so a new caption needs one entry here. The literals stay
    // untranslated in the list and pass through tr in the loop below.
    const QList<QPair<QLabel *, const char *>> texts{
            {labelName, "企业名称："},       {labelNick, "企业简称："},     {labelPhone, "联系方式："},
            {labelRegion, "地区："},         {labelAddress, "详细地址："},  {labelIndustry, "行业类型："},
            {labelOrganRole, "企业角色："},  {labelRoleType, "角色类型："}, {labelScope, "主营关键字："},
            {labelAlliance, "所属联盟："},   {labelLicense, "营业执照："},  {labelDetail, "企业详情："},
            {labelShopImg, "门店照片："},    {labelBuyer, "买家近90天成交信息："},
            {labelSeller, "卖家近90天成交信息："}, {labelLicenseImg, "无"},  {labelCalendarVal, "2017-08-07"},
            {label, "我的员工："},           {label_2, "对方员工："},       {labelCalendar, "日期："},
            {label_3, "聊天文件："}};
    for (const auto &text : texts)
        text.first->setText(tr(text.second));
    // The casts bring the avatar and photo labels to the common type QLabel, which the braced list
    // needs for its element type to be deduced.
    for (QLabel *empty : {static_cast<QLabel *>(labelTitleIcon), labelSelection, labelTitleNick, labelIdentification,
                          labelNameVal, labelNickVal, labelPhoneVal, labelRegionVal, labelAddressVal, labelIndustryVal,
                          labelOrganRoleVal, labelRoleTypeVal, labelScopeVal, labelAllianceVal, labelDetailVal,
                          static_cast<QLabel *>(labelShopImg1), static_cast<QLabel *>(labelShopImg2),
                          static_cast<QLabel *>(labelShopImg3)})
        empty->setText(QString());
    pushButtonChat->setText(QString());
    pushButtonCalendar->setText(QString());
    for (ComboBox *box : {comboboxMyEmployee, comboBoxOtherEmployee, comboBoxFiles})
        box->setCurrentText(QString());
    // Relies on tradeTable having set header items for columns 0 to 2: horizontalHeaderItem
    // returns null for a column without one, and the result is used at once.
    for (QTableWidget *table : {buyerTableWidget, sellerTableWidget}) {
        table->horizontalHeaderItem(0)->setText(tr("成交额（元）"));
        table->horizontalHeaderItem(1)->setText(tr("成交率"));
        table->horizontalHeaderItem(2)->setText(tr("纠纷率"));
    }
    // Titles and pages are matched by position, so both lists must have the same length and order;
    // the loop runs over the pages and would read past a shorter list of titles.
    const char *const tabs[] = {"员工", "企业黄页", "交易记录", "聊天记录", "往来文档", "企业店铺"};
    const QList<QWidget *> pages{customerPage, yellowPage, historyOrderPage, chatRecordPage, documentPage, organShopPage};
    // Looking up the index through the page keeps each title with its page even if the tabs are
    // arranged differently. A page that is not in the tab widget gives -1, which setTabText
    // ignores.
    for (int i = 0; i < pages.size(); ++i)
        tabWidget->setTabText(tabWidget->indexOf(pages.at(i)), tr(tabs[i]));
}
