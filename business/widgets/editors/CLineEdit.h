#pragma once

#include <QLineEdit>

// The client's line edit: hides its placeholder while focused (and, with
// setDisableEmpty, while disabled and empty), and in password mode shows the
// bullets at 12 px and the placeholder at the font size (14 px by default).
// setPlaceholderText, setEnabled and setEchoMode hide the non-virtual base
// functions: call them through a CLineEdit.
class CLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CLineEdit(QWidget *parent = nullptr);

    void setDisableEmpty(bool on) { m_disableEmpty = on; }
    void setPlaceholderText(const QString &text);
    void setEnabled(bool enabled);
    void setEchoMode(QLineEdit::EchoMode mode);
    // Takes effect at the next text change or echo-mode change.
    void setFontSize(int pixelSize) { m_fontSize = pixelSize; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

protected slots:
    void on_textPasswordChanged(const QString &text);

private:
    bool m_disableEmpty = false;
    QString m_placeholder;
    int m_fontSize = 14;
    bool m_passwordMode = false;
};
