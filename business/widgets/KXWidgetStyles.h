#pragma once

// Style sheets and texts that are handed to the widget templates as template
// arguments, so they are objects with linkage rather than literals.

// Dialog looks for CTRVDialogTemplate.
extern const char qss_dialog_universal[];
extern const char qss_dialog_php[];
extern const char qss_dialog_orgdetail[];

// No-data panels: panel style, icon style, text style, text.
extern const char qss_widget_tagmanager_tag[];
extern const char qss_icon_tagmanager_tag[];
extern const char qss_textstyle_tagmanager_tag[];
extern const char qss_text_tagmanager_tag[];

extern const char qss_widget_tagmember_tag[];
extern const char qss_icon_tagmember_tag[];
extern const char qss_textstyle_tagmember_tag[];
extern const char qss_text_tagmember_tag[];

extern const char qss_widget_msgchatlist[];
extern const char qss_icon_msgchatlist[];
extern const char qss_textstyle_msgchatlist[];
extern const char qss_text_msgchatlist[];

extern const char qss_widget_orgsettag[];
extern const char qss_icon_orgsettag[];
extern const char qss_textstyle_orgsettag[];
extern const char qss_text_orgsettag[];

// The client's standard line-edit look.
extern const char qss_lineedit_standard[];

// The list style of the ordinary drop-down (CComboBoxStyle).
extern const char qss_combobox_ffffff[];
// The thin vertical scroll bar of the client's lists.
extern const char qss_scrollbar_thin[];

// Tag buttons of the organisation-label dialogs (CPushButtonCarSeries).
extern const char qss_btn_orgalltag_main[];
extern const char qss_btn_orgalltag_del[];
