#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

#include <QString>

class QLineEdit;
class QObject;
class QPushButton;
class QValidator;

// Asks for the theme (title) of a group chat. The opener may preset the
// theme, title and OK text, and reads theme() after Accepted; the dialog
// saves nothing.
class ChatThemeDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit ChatThemeDlg(QWidget *parent = nullptr);
    ~ChatThemeDlg() override;

    void setOkButtonText(const QString &text);
    // Shown as it is: a preset is not validated.
    void setTheme(const QString &theme);
    QString theme() const { return m_theme; }

    QLineEdit *themeEdit() const { return lineEditTheme; }
    QPushButton *okButton() const { return pushButtonOk; }
    QPushButton *cancelButton() const { return pushButtonCancel; }

    // Up to 30 characters, each a Chinese character (U+4E00..U+9FA5), an
    // ASCII letter or digit, "_", "-" or "."; for every theme field.
    static QValidator *makeThemeValidator(QObject *parent);

private slots:
    void OnPushButtonOkClicked();
    void OnPushButtonCancelClicked();

private:
    QLineEdit *lineEditTheme = nullptr;
    QPushButton *pushButtonOk = nullptr;
    QPushButton *pushButtonCancel = nullptr;
    QString m_theme;
};
