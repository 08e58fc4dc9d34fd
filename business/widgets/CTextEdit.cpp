#include "business/widgets/CTextEdit.h"

#include <QTextCursor>

CTextEdit::CTextEdit(QWidget *parent) : QTextEdit(parent)
{
    connect(this, &QTextEdit::textChanged, this, &CTextEdit::on_textPasswordChanged);
}

void CTextEdit::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
    QTextEdit::setPlaceholderText(text);
}

void CTextEdit::setDisableEmpty(bool on)
{
    m_disableEmpty = on;
}

void CTextEdit::setEnabled(bool enabled)
{
    if (m_disableEmpty && toPlainText().isEmpty())
        QTextEdit::setPlaceholderText(enabled ? m_placeholder : QString());
    QTextEdit::setEnabled(enabled);
}

void CTextEdit::on_textPasswordChanged()
{
    QString text = toPlainText();
    const int length = text.length();
    if (length <= m_maxLength)
        return;
    const int excess = length - m_maxLength;
    // Drop the excess just before the cursor (what was just typed or pasted);
    // when fewer characters precede the cursor, drop the rest after it.
    const int position = textCursor().position();
    const int before = qMin(excess, position);
    text.remove(position - before, before);
    text.remove(position - before, excess - before);
    // As plain text: the box holds plain text, and text that looks like
    // markup must not turn into formatting.
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(position - before, text.length()));
    setTextCursor(cursor);
}

void CTextEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::setPlaceholderText(QString());
    QTextEdit::focusInEvent(event);
}

void CTextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::setPlaceholderText(m_placeholder);
    QTextEdit::focusOutEvent(event);
}
