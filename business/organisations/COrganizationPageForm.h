/*
 * Holds the organisation page's widgets as public pointers, so the page's code reaches each one
 * directly through m_form. setupUi has to run before that use: every pointer starts as nullptr,
 * and the tab code dereferences them without a test. The user's choices live in the widgets
 * themselves, as the chat-record filters are read back from the combo boxes and the date label at
 * each reload. The pointers are plain and no destructor is declared, so the class frees no widget
 * itself. Forward declarations are enough here, but a source file that calls a widget's methods
 * must include that widget's header.
 */
#pragma once

#include "business/widgets/editors/CComboBoxStyle.h"

class CKXList;
class CStyleSheetTabWidget;
class CTRVGraphicsView;
class CWidgetBase;
class KXAvatar;
class KXBrowserFrame;
class KXDocumentBrowser;
class KXOrganizeOrderBrowser;
class QFrame;
class QHBoxLayout;
class QIconLabel;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The widget tree "organizationwnd" of the organisation page: a back bar, a
// title card with logo, name, badges, actions and the label strip, and six
// tab pages (staff, yellow page, trade records, chat records, documents,
// shop). setupUi builds it once on the page, ends on the yellow page and
// connects the page's on_<button>_clicked slots by name. Members carry the
// object names of the widgets they point to.
class COrganizationPageForm
{
public:
    using ComboBox = CComboBoxStyle<qss_combobox_ffffff>;

    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);

    QVBoxLayout *verticalLayout_11 = nullptr;
    QFrame *framemain = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QFrame *frame_2 = nullptr;
    QPushButton *pushButtonBack = nullptr;
    QFrame *frameTitle = nullptr;
    QFrame *frameAvatar = nullptr;
    KXAvatar *labelTitleIcon = nullptr;
    QLabel *labelSelection = nullptr;
    QFrame *frame_3 = nullptr;
    QLabel *labelTitleNick = nullptr;
    QLabel *labelIdentification = nullptr;
    QPushButton *pushButtonChat = nullptr;
    QPushButton *pushButtonAdd = nullptr;
    QPushButton *pushButtonDel = nullptr;
    QPushButton *pushButtonMove = nullptr;
    QFrame *frameLabel = nullptr;
    QFrame *frameTabWidget = nullptr;
    CStyleSheetTabWidget *tabWidget = nullptr;
    CWidgetBase *customerPage = nullptr;
    QVBoxLayout *verticalLayoutCustomer = nullptr;
    QWidget *yellowPage = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *labelName = nullptr;
    QLabel *labelNameVal = nullptr;
    // updateYellowPage passes the text "labelNick" to KXOrganSheet::rowsOf along with
    // scrollAreaWidgetContents. The compiler does not tie that text to this widget, so a rename
    // has to change both places.
    QLabel *labelNick = nullptr;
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
    QLabel *labelDetail = nullptr;
    QLabel *labelDetailVal = nullptr;
    QLabel *labelShopImg = nullptr;
    // initTabs hands these three to KXShopPhotos in the order 1, 2, 3, with labelShopImg passed
    // separately, and connects a click on each to openImage.
    QIconLabel *labelShopImg1 = nullptr;
    QIconLabel *labelShopImg2 = nullptr;
    QIconLabel *labelShopImg3 = nullptr;
    QLabel *labelBuyer = nullptr;
    QTableWidget *buyerTableWidget = nullptr;
    QLabel *labelSeller = nullptr;
    QTableWidget *sellerTableWidget = nullptr;
    QWidget *historyOrderPage = nullptr;
    KXOrganizeOrderBrowser *frameHistoryOrder = nullptr;
    QWidget *chatRecordPage = nullptr;
    QFrame *frameRecordTitle = nullptr;
    QLabel *label = nullptr;
    // Each entry shows a colleague's nickname and carries the colleague's id as item data. The
    // lower-case b sets the name apart from comboBoxOtherEmployee, and C++ tells such spellings
    // apart.
    ComboBox *comboboxMyEmployee = nullptr;
    QLabel *label_2 = nullptr;
    ComboBox *comboBoxOtherEmployee = nullptr;
    QLabel *labelCalendar = nullptr;
    // Stores the chosen day as text in the form yyyy-MM-dd, for example 2024-03-05. There is no
    // separate date field behind it, and reloadChatRecords takes empty text to mean that no day is
    // chosen.
    QLabel *labelCalendarVal = nullptr;
    QPushButton *pushButtonCalendar = nullptr;
    QLabel *label_3 = nullptr;
    ComboBox *comboBoxFiles = nullptr;
    CKXList *listWidget = nullptr;
    CTRVGraphicsView *graphicsView = nullptr;
    QWidget *documentPage = nullptr;
    KXDocumentBrowser *frameDocument = nullptr;
    QWidget *organShopPage = nullptr;
    KXBrowserFrame *frameOrganShop = nullptr;

private:
    void setupTitleCard();
    void setupYellowPage();
    void setupChatRecordPage();
    QWidget *browserPage(const char *name, const char *layoutName, QWidget *frame);
};
