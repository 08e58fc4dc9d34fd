/*
 * Keeps the full text apart from the cut text on display, and swaps them as the focus comes and
 * goes.
 */
#include "business/widgets/editors/CLineEditNoFrame.h"
#include "ui/KXUiUtils.h"

#include <QEvent>
#include <QFontMetrics>

CLineEditNoFrame::CLineEditNoFrame(QWidget *parent) : CLineEdit(parent) {}

QString CLineEditNoFrame::elided() const
{
    return QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, width());
}

void CLineEditNoFrame::setText(const QString &text)
{
    m_fullText = text;
    setToolTip(PlainToolTip(text));
    // The base setText changes only the display, so m_fullText stays whole; textChanged carries
    // the cut text.
    QLineEdit::setText(elided());
}

bool CLineEditNoFrame::event(QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        QLineEdit::setText(m_fullText);
    else if (event->type() == QEvent::FocusOut)
        setText(text()); // keeps what the user typed while focused
    return CLineEdit::event(event);
}
