#pragma once

#include <QTextEdit>

// A multi-line text box with a character limit (UTF-16 code units, 128 by
// default) and a placeholder that disappears while the box has focus.
class CTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit CTextEdit(QWidget *parent = nullptr);

    // The text already in the box is cut only at its next change.
    void setMaxLenth(int length) { m_maxLength = length; }
    void setPlaceholderText(const QString &text);
    // With the flag set, an empty box shows no placeholder while disabled.
    void setDisableEmpty(bool on);
    void setEnabled(bool enabled);

public slots:
    void on_textPasswordChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_maxLength = 128;
    bool m_disableEmpty = false;
    QString m_placeholder;
};
