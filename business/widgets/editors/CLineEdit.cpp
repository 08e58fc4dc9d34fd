/*
 * Keeps its own copy of the placeholder so that focus and enabled changes can blank the shown one
 * and restore it. Text changes and setEchoMode both end in on_textPasswordChanged, which picks the
 * font size.
 */
#include "business/widgets/editors/CLineEdit.h"

#include "business/constants/KXBusiStatics.h"

CLineEdit::CLineEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CLineEdit::on_textPasswordChanged);
}

void CLineEdit::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
    QLineEdit::setPlaceholderText(text);
}

void CLineEdit::setEnabled(bool enabled)
{
    if (m_disableEmpty && text().isEmpty())
        QLineEdit::setPlaceholderText(enabled ? m_placeholder : QString());
    QLineEdit::setEnabled(enabled);
}

void CLineEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    QLineEdit::setEchoMode(mode);
    // Set once and not reset: after a switch back to readable text the size check still runs and
    // returns the font to m_fontSize.
    if (mode == QLineEdit::Password)
        m_passwordMode = true;
    on_textPasswordChanged(text());
}

void CLineEdit::focusInEvent(QFocusEvent *event)
{
    // The base call blanks only what is shown; m_placeholder keeps the text for focusOutEvent.
    QLineEdit::setPlaceholderText(QString());
    QLineEdit::focusInEvent(event);
}

void CLineEdit::focusOutEvent(QFocusEvent *event)
{
    emit editingFinished();
    QLineEdit::setPlaceholderText(m_placeholder);
    QLineEdit::focusOutEvent(event);
}

void CLineEdit::on_textPasswordChanged(const QString &)
{
    if (!m_passwordMode)
        return;
    const int wanted = echoMode() == QLineEdit::Password && !text().isEmpty() ? 12 : m_fontSize;
    if (font().pixelSize() == wanted)
        return;
    QFont f(UI_FONT_FAMILY);
    f.setPixelSize(wanted);
    setFont(f);
}
