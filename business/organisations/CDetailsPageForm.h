#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QIconLabel;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The widget tree "detailswnd" of the organisation details window: a
// coloured band with the name and the real-name badge over a scrolling
// column of captioned rows and the two trade tables. setupUi builds it once
// on the dialog's content widget; members carry the object names of the
// widgets they point to.
class CDetailsPageForm
{
public:
    void setupUi(QWidget *host);
    void retranslateUi(QWidget *host);

    QGridLayout *gridLayout = nullptr;
    QFrame *frameMain = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QFrame *frameMenu = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QFrame *frameNick = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *labelNick = nullptr;
    QLabel *labelIdentification = nullptr;
    QSpacerItem *nickSpacer = nullptr;
    QFrame *frameContent = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *labelName = nullptr;
    QLabel *labelNameVal = nullptr;
    QLabel *labelNick_2 = nullptr;
    QLabel *labelNickVal = nullptr;
    QLabel *labelPhone = nullptr;
    QLabel *labelPhoneVal = nullptr;
    QLabel *labelRegion = nullptr;
    QLabel *labelRegionVal = nullptr;
    QLabel *labelAddress = nullptr;
    QLabel *labelAddressVal = nullptr;
    QLabel *labelIndustry = nullptr;
    QLabel *labelIndustryVal = nullptr;
    QLabel *labelOrganRole = nullptr;
    QLabel *labelOrganRoleVal = nullptr;
    QLabel *labelRoleType = nullptr;
    QLabel *labelRoleTypeVal = nullptr;
    QLabel *labelScope = nullptr;
    QLabel *labelScopeVal = nullptr;
    QLabel *labelAlliance = nullptr;
    QLabel *labelAllianceVal = nullptr;
    QLabel *labelLicense = nullptr;
    QLabel *labelLicenseImg = nullptr;
    QLabel *labelShopImg = nullptr;
    QIconLabel *labelShopImg1 = nullptr;
    QIconLabel *labelShopImg2 = nullptr;
    QIconLabel *labelShopImg3 = nullptr;
    QSpacerItem *shopSpacer = nullptr;
    QLabel *labelDetail = nullptr;
    QLabel *labelDetailVal = nullptr;
    QLabel *labelBuyer = nullptr;
    QTableWidget *buyerTableWidget = nullptr;
    QLabel *labelSeller = nullptr;
    QTableWidget *sellerTableWidget = nullptr;
    QSpacerItem *rowsSpacer = nullptr;

private:
    void setupRows();
};
