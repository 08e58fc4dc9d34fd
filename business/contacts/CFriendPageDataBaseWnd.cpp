/*
 * Builds a scroll area around one content widget, whose vertical layout ends in an expanding
 * spacer. Entries have to be inserted before that spacer through entryLayout(), because one added
 * after it would be pushed to the bottom.
 */
#include "business/contacts/CFriendPageDataBaseWnd.h"

#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

CFriendPageDataBaseWnd::CFriendPageDataBaseWnd(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    verticalScrollBar()->setStyleSheet(QStringLiteral(
            "QScrollBar:vertical{max-width:7px;border:0px;background:transparent;}"
            "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral(".QWidget{border:0px;background-color:transparent}"));
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_layout->addItem(m_spacer);
    // The scroll area takes ownership of the content here. The layout has to be in place before
    // this call, as QScrollArea requires.
    setWidget(content);
}
