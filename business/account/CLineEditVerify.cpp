/*
 * Defines the style texts that CLineEditVerify takes as template arguments; the header's extern
 * declarations give these const arrays external linkage, without which other sources could not
 * link to them.
 */
#include "business/account/CLineEditVerify.h"

const char qss_btn_login_password[] =
    "QPushButton{border:0px;background:transparent;margin:14px 14px 14px 10px;"
    "image:url(:/Resources/login/password-off.png);}"
    "QPushButton:checked{image:url(:/Resources/login/password-on.png);}";

const char qss_btn_login_verifycode[] =
    "QPushButton{color:#ffffff;font-size:12px;background:#20A0FF;border:0px;border-radius:2px;"
    "margin-top:8px;margin-bottom:8px;}"
    "QPushButton:hover{background:#4AB0FB;}"
    "QPushButton:pressed{background:#2087D3;}"
    "QPushButton:disabled{background:#c9d0d5;}";
