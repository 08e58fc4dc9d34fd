#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Marks every occurrence of one keyword in a document. The keyword is the
// user's text and is matched as text, case-sensitive: characters such as
// "(", "." or "*" stand for themselves. Setting the keyword does not
// re-highlight; the owner calls rehighlight().
class Highlighter : public QSyntaxHighlighter
{
public:
    explicit Highlighter(QTextDocument *document);

    QString keyword() const { return m_keyword; }
    void setKeyword(QString keyword) { m_keyword = keyword; }
    // Red bold text on yellow.
    void setHighlightFormat();

protected:
    void highlightBlock(const QString &text) override;

private:
    QString m_keyword;
    QTextCharFormat m_highlightFormat;
    QTextCharFormat m_otherFormat;
};
