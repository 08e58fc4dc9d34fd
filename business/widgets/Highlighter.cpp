#include "business/widgets/Highlighter.h"

Highlighter::Highlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

void Highlighter::setHighlightFormat()
{
    m_highlightFormat.setForeground(Qt::red);
    m_highlightFormat.setFontWeight(QFont::Bold);
    m_highlightFormat.setBackground(Qt::yellow);
}

void Highlighter::highlightBlock(const QString &text)
{
    if (m_keyword.isEmpty())
        return;
    // Plain text search: a keyword read as a pattern could fail to compile
    // or match far more than the user typed.
    int from = 0;
    while ((from = text.indexOf(m_keyword, from, Qt::CaseSensitive)) >= 0) {
        setFormat(from, m_keyword.size(), m_highlightFormat);
        from += m_keyword.size();
    }
}
