/*
 * Gives the registration window typed access to the widgets that setupUi creates. The pointers are
 * null until setupUi has run on a root widget. The widget tree under that root owns what they
 * point to, so the class deletes nothing, and the pointers must not be used once the root is gone.
 * CRegisteraccountWnd keeps one of these as ui and sets it up before it uses a member.
 */
#pragma once

#include "business/account/CLineEditButtonVerifyInput.h"
#include "business/account/CLineEditVerifyInput.h"
#include "business/account/KXAccountStyles.h"
#include "business/widgets/editors/CComboBoxStyle.h"

// Names are enough for the pointers below; code that calls a method of one of these classes has to
// include its header.
class CAreaWidget;
class CReadFailedLine;
class CLineEdit;
class CStyleSheetStackedWidget;
class CTableView;
class CTextEdit;
class ImgWidget;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The widget tree of the registration window: one scrolling column of
// labelled rows with the agreement line, the save button and the service box
// below. Layout and texts only; the window adds the behaviour.
class CRegisterForm
{
public:
    using VerifyInput = CLineEditVerifyInput<240, 30, 0>;
    using PasswordInput = CLineEditVerifyInput<240, 30, 1>;
    using CodeInput = CLineEditButtonVerifyInput<140, 90, 30, 0, qss_btn_verify>;
    using ComboBox = CComboBoxStyle<qss_combobox_ffffff>;

    void setupUi(QWidget *root);

    CStyleSheetStackedWidget *stackedWidget = nullptr;
    QLabel *labelTitle_2 = nullptr;
    QScrollArea *scrollArea = nullptr;
    QLabel *labelOffline = nullptr;
    // Kept so that the window can hide rows and change caption widths; label_17 and label_18 are
    // not among those setLabelWidths changes.
    QLabel *label_4 = nullptr, *label_5 = nullptr, *label_6 = nullptr, *label_7 = nullptr, *label_8 = nullptr,
           *label_9 = nullptr, *label_10 = nullptr, *label_11 = nullptr, *label_12 = nullptr, *label_13 = nullptr,
           *label_14 = nullptr, *label_15 = nullptr, *label_17 = nullptr, *label_18 = nullptr;
    QLabel *labelRoleType = nullptr, *labeloOrganType = nullptr, *labelCarSerises = nullptr;
    QLabel *labelRoleTypeExplain = nullptr;
    VerifyInput *lineEditPhone = nullptr;
    CodeInput *lineEditVerfycode = nullptr;
    ComboBox *comboIndustry = nullptr;
    CReadFailedLine *industryReadFailed = nullptr; // under the industry
    VerifyInput *lineEditCompanyName = nullptr;
    VerifyInput *lineEditOrganAbbr = nullptr;
    VerifyInput *lineEditCompanyName_2 = nullptr;
    PasswordInput *lineEditPassword = nullptr;
    QFrame *areaFrame = nullptr;
    CAreaWidget *areaWidget = nullptr;
    QFrame *addressFrame = nullptr;
    CTextEdit *textEditAddress = nullptr;
    // The whole row with its caption; frameOrganRole is the part inside it that takes the role
    // buttons.
    QFrame *frameCompanyType = nullptr;
    QFrame *frameOrganRole = nullptr;
    CReadFailedLine *rolesReadFailed = nullptr; // under the company roles
    QFrame *frameOrganType = nullptr;
    CLineEdit *lineEditOrganType = nullptr;
    // Hidden at first and shown for a company on record. The members from frameRoleType to
    // pushButtonAddImg lie inside it.
    QFrame *frameOffline = nullptr;
    QFrame *frameRoleType = nullptr;
    QFrame *frameCarSerises = nullptr;
    ComboBox *comboBoxFactory = nullptr;
    ComboBox *comboBoxCarSerises = nullptr;
    CTableView *tableViewCarSerises = nullptr;
    QFrame *frameCategory = nullptr;
    ComboBox *comboLocalCity = nullptr;
    CReadFailedLine *localCityReadFailed = nullptr; // under the markets
    ImgWidget *imgWidget01 = nullptr, *imgWidget02 = nullptr, *imgWidget03 = nullptr;
    QPushButton *pushButtonAddImg = nullptr;
    VerifyInput *lineEditInvitecode = nullptr;
    QCheckBox *checkBoxAgree = nullptr;
    QPushButton *pushButtonRegisterProtocol = nullptr;
    QPushButton *pushButtonRegister = nullptr;
    QLabel *labelResultNum = nullptr;
};
