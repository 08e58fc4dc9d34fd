/*
 * Gives a line edit one button whose look follows the text. textChanged runs onSearch, which picks
 * one of two style sheets; a click runs onClear, and its setText comes back through onSearch to
 * restore the empty look. Subclasses can replace either style, but must then set it on the button
 * themselves if it should show at once.
 */
#include "business/widgets/editors/CLineEditSearch.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

CLineEditSearch::CLineEditSearch(QWidget *parent)
    : CLineEdit(parent),
      m_emptyStyle(QStringLiteral(".QPushButton{background:transparent;border-image: url(:/Resources/msgpage/search.png);}"
                                  "\t\t\t\t.QPushButton:hover{border-image: url(:/Resources/msgpage/search.png);}")),
      m_textStyle(QStringLiteral(".QPushButton{background:transparent;border-image: url(:/Resources/msgpage/delete.png);}"
                                 ".QPushButton:hover{border-image: url(:/Resources/msgpage/delete_on.png);}"))
{
    setFixedHeight(30);
    m_button = new QPushButton(this);
    m_button->setFixedSize(16, 16);
    // A click on the button gives the keyboard focus to the edit.
    m_button->setFocusProxy(this);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->installEventFilter(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->addWidget(m_button, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_button->setStyleSheet(m_emptyStyle);
    // textChanged also fires for text set by the program, so the icon is right there too.
    connect(this, &QLineEdit::textChanged, this, &CLineEditSearch::onSearch);
    connect(m_button, &QPushButton::clicked, this, &CLineEditSearch::onClear);
}

void CLineEditSearch::onSearch(const QString &text)
{
    m_button->setStyleSheet(text.isEmpty() ? m_emptyStyle : m_textStyle);
}

void CLineEditSearch::onClear()
{
    // With an empty edit the button shows the search state and a click does nothing.
    if (!text().isEmpty())
        setText(QString());
}

bool CLineEditSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::HoverEnter)
        m_button->setCursor(Qt::PointingHandCursor);
    return CLineEdit::eventFilter(watched, event);
}
