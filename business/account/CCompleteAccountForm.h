/*
 * Hands the dialog its input fields, section frames and buttons as plain public pointers. The
 * pointers start null, and the dialog calls setupUi before it touches them. The dialog's code then
 * works on the members directly: it connects their signals, reads the inputs for the save, and
 * hides, shows and resizes the section frames.
 */
#pragma once

#include "business/widgets/editors/CComboBoxStyle.h"

class CComboBoxSearchObject_200_30;
class CLineEdit;
class CPushButtonLicense;
class CReadFailedLine;
class CShopPhotoFrame;
class CTableView;
class CTextEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The widget tree of the account-completion dialog: a logo band over a
// scrolling column of sections. Layout and texts only.
class CCompleteAccountForm
{
public:
    using ComboBox = CComboBoxStyle<qss_combobox_ffffff>;

    void setupUi(QWidget *root);

    QLabel *labelLogo = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QFrame *frameMainInfo = nullptr;
    CLineEdit *lineEditCompanyName = nullptr;
    CLineEdit *lineEditAbbreviation = nullptr;
    ComboBox *comboBoxprovince = nullptr;
    ComboBox *comboBoxcity = nullptr;
    ComboBox *comboBoxregion = nullptr;
    CReadFailedLine *areaReadFailed = nullptr; // under the area boxes
    CTextEdit *textEditAddress = nullptr;
    CLineEdit *lineEditContactsWay = nullptr;
    // Gets one checkable button per company type when the service's list arrives; until then there
    // is no type to choose.
    QHBoxLayout *horizontalLayoutType = nullptr;
    CReadFailedLine *typesReadFailed = nullptr; // in the company type row
    // Shown while the company type with id 6 is checked; frameCarSerises below follows id 5 in the
    // same way.
    QFrame *frameVariety = nullptr;
    CComboBoxSearchObject_200_30 *comboBoxVariety = nullptr;
    CTableView *tableViewVariety = nullptr;
    QFrame *frameCarSerises = nullptr;
    CComboBoxSearchObject_200_30 *comboBoxFactory = nullptr;
    CComboBoxSearchObject_200_30 *comboBoxCarSerises = nullptr;
    CTableView *tableViewCarSerises = nullptr;
    QFrame *frameLicense = nullptr;
    CPushButtonLicense *pushButtonGetLicense = nullptr;
    QFrame *frameShopPhoto = nullptr;
    CShopPhotoFrame *pushButtonShopPhoto = nullptr;
    QFrame *frameIntroduce = nullptr;
    CTextEdit *textEditIntroduce = nullptr;
    QFrame *framememberid = nullptr;
    QLabel *labelmemberid = nullptr;
    QLabel *labelmemberidval = nullptr;
    QPushButton *pushButtonAlterMemberID = nullptr;
    QFrame *frameYes = nullptr;
    QPushButton *pushButtonYes = nullptr;
};
