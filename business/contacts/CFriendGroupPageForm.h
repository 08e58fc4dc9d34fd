#pragma once

class CAreaWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// The widget tree of the contact group page: a tab bar of two tabs over a
// stack whose first page holds the tag and area filters and the member tree
// and whose second the offline search bar and table. setupUi builds it on
// the page once; the page adds its pager, tag layouts and overlay itself.
// Members carry the object names of the widgets they point to.
class CFriendGroupPageForm
{
public:
    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);

    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QWidget *widget = nullptr;
    QPushButton *pushButtonFriends = nullptr;
    QPushButton *pushButtonOffline = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *friendPage = nullptr;
    QWidget *widgetContent = nullptr;
    QWidget *widgetPriceTag = nullptr;
    QLabel *labelPrice = nullptr;
    QFrame *priceContent = nullptr;
    QLabel *labelPriceNoData = nullptr;
    QFrame *priceFrame = nullptr;
    QWidget *widgetCustomTag = nullptr;
    QLabel *label = nullptr;
    QFrame *customContent = nullptr;
    QLabel *labelCustomNoData = nullptr;
    QFrame *customFrame = nullptr;
    QWidget *widgetArea = nullptr;
    QLabel *labelTag_3 = nullptr;
    QFrame *SearchFrame = nullptr;
    CAreaWidget *groupAreaWidget = nullptr;
    QLineEdit *lineEdit = nullptr;
    QPushButton *pushButtonSearch = nullptr;
    QFrame *frameMemberContent = nullptr;
    QTreeWidget *memberTreeWidget = nullptr;
    QTreeWidget *collectTreeWidget = nullptr;
    QFrame *frameNoData = nullptr;
    QLabel *labelEmpty = nullptr;
    QLabel *label_2 = nullptr;
    QPushButton *pushButtonResetSearch = nullptr;
    QWidget *page_2 = nullptr;
    QWidget *offlinePage = nullptr;
    QFrame *offlineTitle = nullptr;
    QLabel *labelTag_4 = nullptr;
    CAreaWidget *cimAreaWidget = nullptr;
    QLineEdit *lineEdit_2 = nullptr;
    QPushButton *pushButtonSearchOffline = nullptr;
    QPushButton *pushButtonImportOffline = nullptr;
    QPushButton *pushButtonModifyOffline = nullptr;
    QTableWidget *tableWidget = nullptr;
    QFrame *offlineNoData = nullptr;
    QLabel *labelEmpty_2 = nullptr;
    QLabel *label_3 = nullptr;
    QPushButton *pushButtonResetSearch_2 = nullptr;

private:
    void setupFriendPage();
    void setupOfflinePage();
};
