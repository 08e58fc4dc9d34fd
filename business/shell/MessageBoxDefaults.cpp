/*
 * Fills the static defaults of CKXMessageBox: a width, a height and one style sheet for the whole
 * process. The sheet is a single string joined from adjacent literals, and its rules start with
 * "QDialog", so they reach only the dialogs' own parts. Buttons and icons are told apart by
 * dynamic properties: msgBox_btnFun gives an outlined button, msgBox_btnPositive a filled one, and
 * msgBox_type picks the picture. Qt reads such properties when it polishes a widget, so one
 * changed later needs the widget polished again.
 */
#include "business/shell/MessageBoxDefaults.h"

#include "ui/CKXMessageBox.h"

namespace {

// The sheet makes each function button 90 px wide, so three take 270 px and leave 90 for gaps and
// margins; four would fill the width with no gap at all.
constexpr int kMessageBoxWidth = 360;
// The title bar (36 px), icons (35 px) and buttons (30 px) have fixed heights in the sheet, so
// changing this number moves space between them but scales none of them.
constexpr int kMessageBoxHeight = 254;

// The object names and properties are the ones the widget library gives the
// parts of its dialogs and message boxes ("msgChcekBox_question" included),
// so they are spelled exactly as the library spells them. Warning boxes show
// the information picture: there is no picture of their own.
const char kMessageBoxStyleSheet[] =
    "QDialog{background-color:#ffffff;border:0px}"
    "QDialog QFrame#dialogbase_titleBackground{min-height:36px;max-height:36px;"
    "border-top:1px solid #d3dce6; border-right:1px solid #d3dce6;border-bottom:0px;"
    "border-left:1px solid #d3dce6;background-color:#ffffff;}"
    "QDialog QFrame#dialogbase_contentBackground{border-top:0px;border-right:1px solid #d3dce6;"
    "border-bottom:1px solid #d3dce6;border-left:1px solid #d3dce6;background-color:#ffffff;}"
    "QDialog QLabel#dialogbase_titleText{background-color:transparent;border:0px;font:16px;"
    "color:#222222;}"
    "QDialog QPushButton#dialogbase_btnClose{width:36px;height:26px;border:0px;"
    "background-color:transparent;border-image:url(:/Resources/login/X1.png)}"
    "QDialog QPushButton#dialogbase_btnClose:hover{border:0px;background-color:transparent;"
    "border-image:url(:/Resources/login/X2.png)}"
    "QDialog QPushButton#dialogbase_btnClose:pressed{border:0px;background-color:transparent;"
    "border-image:url(:/Resources/login/X2.png)}"
    "QDialog QPushButton[msgBox_btnFun=\"function\"]{width:90px;height:30px;"
    "border:1px solid #2087d3;border-radius:2px;background-color:#ffffff;color:#2087d3;font:14px;}"
    "QDialog QPushButton[msgBox_btnFun=\"function\"]:hover{border:0px solid #2087d3;"
    "border-radius:2px;background-color:#4ab0fb;color:#ffffff;font:14px;}"
    "QDialog QPushButton[msgBox_btnFun=\"function\"]:pressed{border:0px solid #2087d3;"
    "border-radius:2px;background-color:#29a1f7;color:#ffffff;font:14px;}"
    "QDialog QPushButton[msgBox_btnPositive=\"function\"]{width:90px;height:30px;border:0px ;"
    "border-radius:2px;background-color:#4ab0fb;color:#ffffff;font:14px;}"
    "QDialog QPushButton[msgBox_btnPositive=\"function\"]:hover{border:0px;border-radius:2px;"
    "background-color:#29a1f7;color:#ffffff;font:14px;}"
    "QDialog QPushButton[msgBox_btnPositive=\"function\"]:pressed{border:0px;border-radius:2px;"
    "background-color:#29a1f7;color:#ffffff;font:14px;}"
    "QDialog QCheckBox#msgChcekBox_question{font:14px;color:#818181;spacing:10px;}"
    "QDialog QCheckBox#msgChcekBox_question::indicator:checked{height:16px;width:16px;"
    "border-image:url(:/Resources/login/opt_set.png)}"
    "QDialog QCheckBox#msgChcekBox_question::indicator:checked:hover{height:16px;width:16px;"
    "border-image:url(:/Resources/login/opt_set_hover.png)}"
    "QDialog QCheckBox#msgChcekBox_question::indicator:!checked{height:16px;width:16px;"
    "border-image:url(:/Resources/login/opt_nor.png)}"
    "QDialog QCheckBox#msgChcekBox_question::indicator:!checked:hover{height:16px;width:16px;"
    "border-image:url(:/Resources/login/opt_nor_hover.png)}"
    "QDialog QLabel#msgBox_text{ margin:0px 20px 0px 20px;font:16px;color:#222222 }"
    "QDialog QLabel#msgBox_icon[msgBox_type=\"Information\"]{margin:0px 0px 0px 30px;"
    "min-width:35px;max-width:35px;min-height:35px;max-height:35px;"
    "border-image:url(:/Resources/information.png)}"
    "QDialog QLabel#msgBox_icon[msgBox_type=\"Question\"]{margin:0px 0px 0px 30px;"
    "min-width:35px;max-width:35px;min-height:35px;max-height:35px;"
    "border-image:url(:/Resources/question.png)}"
    "QDialog QLabel#msgBox_icon[msgBox_type=\"Warning\"]{margin:0px 0px 0px 30px;"
    "min-width:35px;max-width:35px;min-height:35px;max-height:35px;"
    "border-image:url(:/Resources/information.png)}"
    "QDialog QLabel#msgBox_icon[msgBox_type=\"Error\"]{margin:0px 0px 0px 30px;"
    "min-width:35px;max-width:35px;min-height:35px;max-height:35px;"
    "border-image:url(:/Resources/error.png)}"
    "QDialog QLabel#msgBox_icon[msgBox_type=\"Success\"]{margin:0px 0px 0px 30px;"
    "min-width:35px;max-width:35px;min-height:35px;max-height:35px;"
    "border-image:url(:/Resources/success.png)}";

} // namespace

// Plain assignments to shared statics without a lock. A second call writes the same values again
// and replaces whatever other code has put there in between.
void initMessageBoxDefaults()
{
    CKXMessageBox::m_gWidth = kMessageBoxWidth;
    CKXMessageBox::m_gHeight = kMessageBoxHeight;
    // The sheet is read as Latin-1, which fits as long as it stays plain ASCII. A character
    // outside Latin-1 added to it, for example in a font name, would arrive garbled.
    CKXMessageBox::g_strMsgBoxStyleSheet = QString::fromLatin1(kMessageBoxStyleSheet);
}
