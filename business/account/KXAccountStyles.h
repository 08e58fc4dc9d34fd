#pragma once

// Looks shared by the account windows' forms.
extern const char qss_btn_verify[];        // the SMS-code button beside a verified field
extern const char qss_btn_primary[];       // white text on the client's blue
extern const char qss_lineedit_verify[];   // a verified field's edit, normal border
extern const char qss_lineedit_verify_error[]; // the same with the red border of a failed check
extern const char qss_label_caption[];     // right-aligned grey row captions
extern const char qss_label_tip[];         // the orange tip beside a verified field
extern const char qss_textedit_account[];  // multi-line inputs with the thin scroll bar
