/*
 * Defines the style sheets that the forms set on single widgets. The header has to stay included,
 * because a const array is local to its source file unless an extern declaration comes first.
 * Users convert the texts with fromLatin1, so keep them to plain ASCII.
 */
#include "business/account/KXAccountStyles.h"

const char qss_btn_verify[] =
    "QPushButton{background:#ffffff;border:1px solid #2087d3;color:#2087d3;font:14px;border-radius:2px;}"
    "QPushButton:hover{border:none;background:#4ab0fb;color:#ffffff;}"
    "QPushButton:pressed{border:none;background:#29a1f7;color:#ffffff;}"
    "QPushButton:disabled{background:#f3f5f7;border:1px solid #d3dce6;color:#c9d0d5;}";

// The pressed rule follows the hover rule because a button under the mouse is in both states, and
// of equally specific rules the later wins.
const char qss_btn_primary[] =
    "QPushButton{color:#ffffff;font:14px;background:#29a1f7;border:none;border-radius:2px;}"
    "QPushButton:hover{background:#4ab0fb;}"
    "QPushButton:pressed{background:#2087d3;}";

const char qss_lineedit_verify[] =
    "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding:0px 4px;color:#222222;font:14px;}"
    "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
    "QLineEdit:disabled{background:#f3f5f7;border:1px solid #d3dce6;color:#c9d0d5;}";

// Padding and font must match qss_lineedit_verify, or the text would jump when a check fails.
const char qss_lineedit_verify_error[] =
    "QLineEdit{background:#f9fafc;border:1px solid #ff4949;padding:0px 4px;color:#222222;font:14px;}"
    "QLineEdit:focus{background:#ffffff;border:1px solid #ff4949;}"
    "QLineEdit:disabled{background:#f3f5f7;border:1px solid #ff4949;color:#c9d0d5;}";

const char qss_label_caption[] =
    "QLabel{font:14px;border:none;background:transparent;color:#999999;}";

const char qss_label_tip[] = "QLabel{color:#ff6101;font:14px;border:none;}";

// Disabled, the input loses its border and reads like plain text.
const char qss_textedit_account[] =
    "QTextEdit{background:#f9fafc;border:1px solid #d3dce6;padding:0px 4px;color:#222222;font:14px;}"
    "QTextEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
    "QTextEdit:disabled{background:#f9fafc;border:none;color:#999999;}"
    "QScrollBar:vertical{width:7px;border:none;background:transparent;}"
    "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";
