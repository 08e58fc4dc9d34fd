/*
 * Builds the style sheets and prompts as constant character arrays, joined at compile time from
 * string literals and from macros for shared parts, so a change to a macro reaches each array that
 * uses it. Dialog parts are selected by object name, and those names must match the ones set on
 * the widgets. The header has to be included here: its extern declarations give these arrays
 * external linkage, which namespace-scope constants otherwise lack in C++.
 */
#include "business/widgets/KXWidgetStyles.h"

// closeNormal has to be a string literal, because it is joined to its neighbours by adjacency:
// "close_nor.png" gives url(:/Resources/mine/close_nor.png). Equal minimum and maximum sizes fix
// the button at 36 x 36. The pressed rule follows the hover rule because a pressed button is
// normally hovered too, and at equal specificity the later rule wins.
#define KX_DIALOG_BUTTONS(closeNormal)                                                                          \
    "#dialogbase_btnClose{min-width:36px;max-width:36px;min-height:36px;max-height:36px;"                      \
    "background:transparent;border:none;border-image:url(:/Resources/mine/" closeNormal ");}"                  \
    "#dialogbase_btnClose:hover{border-image:url(:/Resources/mine/close_hover.png);}"                          \
    "#dialogbase_btnClose:pressed{border-image:url(:/Resources/mine/close_press.png);}"

// The checked rules swap the maximise picture for the restore one. :checked:hover and
// :checked:pressed name two states and so outrank the single-state rules, which keeps a checked
// button from falling back to the max pictures.
#define KX_DIALOG_MINMAX                                                                                        \
    "#dialogbase_btnMin{min-width:36px;max-width:36px;min-height:36px;max-height:36px;"                        \
    "background:transparent;border:none;border-image:url(:/Resources/mine/min_nor.png);}"                      \
    "#dialogbase_btnMin:hover{border-image:url(:/Resources/mine/min_hover.png);}"                              \
    "#dialogbase_btnMin:pressed{border-image:url(:/Resources/mine/min_press.png);}"                            \
    "#dialogbase_btnMax{min-width:36px;max-width:36px;min-height:36px;max-height:36px;"                        \
    "background:transparent;border:none;border-image:url(:/Resources/mine/max_nor.png);}"                      \
    "#dialogbase_btnMax:hover{border-image:url(:/Resources/mine/max_hover.png);}"                              \
    "#dialogbase_btnMax:pressed{border-image:url(:/Resources/mine/max_press.png);}"                            \
    "#dialogbase_btnMax:checked{border-image:url(:/Resources/mine/restore_nor.png);}"                          \
    "#dialogbase_btnMax:checked:hover{border-image:url(:/Resources/mine/restore_hover.png);}"                  \
    "#dialogbase_btnMax:checked:pressed{border-image:url(:/Resources/mine/restore_press.png);}"

// Gives the title bar the same 36 pixel height as its buttons. The looks below add a second rule
// for the title bar that sets other properties, so both apply.
#define KX_DIALOG_COMMON                                                                                        \
    "QDialog{background:#ffffff;border:none;}"                                                                 \
    "#dialogbase_titleBackground{min-height:36px;max-height:36px;}"

const char qss_dialog_universal[] =
    KX_DIALOG_COMMON
    "#dialogbase_titleBackground{background:#55b7ff;border:none;}"
    "#dialogbase_contentBackground{background:#ffffff;border:none;}"
    "#dialogbase_titleText{background:transparent;border:none;font:16px;color:#ffffff;}"
    KX_DIALOG_MINMAX KX_DIALOG_BUTTONS("close_nor.png");

const char qss_dialog_php[] =
    KX_DIALOG_COMMON
    "#dialogbase_titleBackground{background:#55b7ff;border:none;}"
    "#dialogbase_contentBackground{background:#ffffff;border:1px solid #d3dce6;border-top:none;}"
    "#dialogbase_titleText{background:transparent;border:none;font:16px;color:#ffffff;}"
    KX_DIALOG_MINMAX KX_DIALOG_BUTTONS("close_nor.png");

// The title frame has no bottom edge and the content frame no top edge, so together they form one
// outline without a line between them. This look has no rules for title text, minimise or
// maximise.
const char qss_dialog_orgdetail[] =
    KX_DIALOG_COMMON
    "#dialogbase_titleBackground{background:#dce3ea;border:1px solid #d3dce6;border-bottom:none;}"
    "#dialogbase_contentBackground{background:#ffffff;border:1px solid #d3dce6;border-top:none;}"
    KX_DIALOG_BUTTONS("close_nor_org.png");

// The leading dot limits the rule to plain QWidget objects, so labels inside the panel, being of a
// subclass, are not matched.
const char qss_widget_tagmanager_tag[] = ".QWidget{border:none;background:transparent;}";
const char qss_icon_tagmanager_tag[] =
    ".QLabel{min-width:80px;max-width:80px;min-height:80px;max-height:80px;"
    "border-image:url(:/Resources/friendpage/tag_empty.png);}";
const char qss_textstyle_tagmanager_tag[] = ".QLabel{border:none;background:transparent;font:14px;color:#666666;}";
const char qss_text_tagmanager_tag[] = "您还没有任何分组";

const char qss_widget_tagmember_tag[] = ".QWidget{border:none;background:transparent;}";
const char qss_icon_tagmember_tag[] =
    ".QLabel{min-width:80px;max-width:80px;min-height:80px;max-height:80px;"
    "border-image:url(:/Resources/friendpage/tagmember_empty.png);}";
const char qss_textstyle_tagmember_tag[] = ".QLabel{border:none;background:transparent;font:14px;color:#666666;}";
const char qss_text_tagmember_tag[] = "";

const char qss_widget_msgchatlist[] = ".QWidget{border:none;background:transparent;}";
const char qss_icon_msgchatlist[] =
    ".QLabel{min-width:80px;max-width:80px;min-height:80px;max-height:80px;"
    "border-image:url(:/Resources/msgpage/listnoitem.png);}";
const char qss_textstyle_msgchatlist[] =
    ".QLabel{border:none;background:transparent;font:14px;color:#c6c6c6;text-align:center;}";
const char qss_text_msgchatlist[] = "暂时没有新消息";

const char qss_widget_orgsettag[] = ".QWidget{border:none;background:#ffffff;}";
const char qss_icon_orgsettag[] =
    ".QLabel{min-width:70px;max-width:70px;min-height:70px;max-height:70px;"
    "border-image:url(:/Resources/friendpage/org_tag_empth.png);}";
// Leaves out font and colour because the text below is rich text that sets both for each
// paragraph.
const char qss_textstyle_orgsettag[] = ".QLabel{background:transparent;}";
const char qss_text_orgsettag[] =
    "<p style=\"font-size:16px;color:#454545;\">您还没有设置任何标签</p>"
    "<p style=\"font-size:14px;color:#454545;\">马上在下方新增标签吧！</p>";

// The disabled rule names only background and text colour, so a disabled field keeps the border
// and padding of the first rule.
const char qss_lineedit_standard[] =
    "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding:0px 4px 0px 4px;color:#222222;font:14px;}"
    "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
    "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}";

// Zero-height line buttons take away the arrows at both ends. The handle's 3 pixel radius stays
// within half of the 7 pixel width, which gives it rounded ends.
#define KX_THIN_SCROLLBAR                                                                                       \
    "QScrollBar:vertical{max-width:7px;background:transparent;border:none;}"                                   \
    "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"                                       \
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"                                 \
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"

const char qss_combobox_ffffff[] =
    "QListView{border:1px solid #20a0ff;font:14px;background:#ffffff;color:#222222;outline:none;}"
    "QListView::item{height:30px;background:transparent;}"
    "QListView::item:hover{background:#c8e5fb;}" KX_THIN_SCROLLBAR;

const char qss_scrollbar_thin[] = KX_THIN_SCROLLBAR;

// A button matches exactly one of the two rules. Both use the same border width, font size and
// padding, so checking a tag changes its colours but not its size.
const char qss_btn_orgalltag_main[] =
    ".QPushButton:checked{border:1px solid #20a0ff;border-radius:2px;background-color:#effafe;font:12px;"
    "color:#20a0ff;padding:2px 5px 2px 5px;}.QPushButton:!checked{border:1px solid #999999;border-radius:2px;"
    "background-color:#ffffff;font:12px;color:#454545;padding:2px 5px 2px 5px;}";
const char qss_btn_orgalltag_del[] =
    ".QPushButton{border-image: url(:/Resources/friendpage/org_tag_del.png);}.QPushButton:hover{border-image: "
    "url(:/Resources/login/icon_delete_nor.png);}.QPushButton:pressed{border-image: "
    "url(:/Resources/login/icon_delete_press.png);}";
