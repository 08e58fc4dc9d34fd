#pragma once

class CSanitizedTextView;
class GroupYellowPage;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QWidget;

// The widget tree of the business-group search and application dialog: a
// stack of the search list, the group's details with role and agreement
// rows, and the agreement text. Layout and texts only; the dialog adds the
// behaviour.
class AddGroupDlgForm
{
public:
    void setupUi(QWidget *root);

    QFrame *framePage = nullptr;
    QStackedWidget *stackedWidgetAddgroup = nullptr;
    QWidget *pageAllianceList = nullptr;
    QLineEdit *lineEditName = nullptr;
    QPushButton *pushButtonSearch = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *AllianceWidget = nullptr;
    QWidget *pageAllianceDetail = nullptr;
    QPushButton *pushButtonreturn = nullptr;
    QLabel *labelStatus = nullptr;
    GroupYellowPage *widgetgroupin = nullptr;
    QFrame *frameAllianceType = nullptr;
    QWidget *widgetRole = nullptr;
    QLabel *label = nullptr;
    QRadioButton *radioButtonBuyer = nullptr;
    QRadioButton *radioButtonSeller = nullptr;
    QWidget *widgetAgreement = nullptr;
    QLabel *label_2 = nullptr;
    QPushButton *pushButtonAgreement = nullptr;
    QWidget *buttonWidget = nullptr;
    QPushButton *pushButtonapplygroup = nullptr;
    QWidget *pageAgreement = nullptr;
    QPushButton *pushButtonreturn_2 = nullptr;
    QLabel *labelAgreementTitle = nullptr;
    CSanitizedTextView *frameAgreementContent = nullptr;
};
