/*
 * Joins a QTabBar and a page stack that share nothing but index order. Adding and removing change
 * both at the same position, and the bar's currentChanged signal selects the stack's page through
 * on_tabIndexChange(). Index and count questions go to the bar, page questions to the stack. After
 * each add or remove, restyle() picks the bar's style sheet from the number of tabs.
 */
#include "business/widgets/CTabWidget.h"

#include "business/widgets/CStyleSheetStackedWidget.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The later margin-right overrides the right side of margin:0px, which keeps 70 px free there.
#define KX_TAB_OPENING "QTabBar{background-color:transparent;border-width:0px;margin:0px;padding:0px;margin-right:70px;}"
// Builds the rule for one tab state. The arguments are joined with the text around them by literal
// concatenation, so each must be a string literal. The same width goes into min-width and
// max-width, which fixes the tab's width whatever its label.
#define KX_TAB_RULE(selector, left, right, width, picture)                                                      \
    selector "{color:#999999;font:14px;margin-left:" left ";margin-right:" right ";max-width:" width            \
             ";min-width:" width ";max-height:28px;min-height:28px;border-image:url(:/Resources/msgpage/" picture ");}"
// Rules both looks share: the tear mark, the scroller and the arrow buttons a tab bar shows when
// its tabs do not fit.
#define KX_TAB_CLOSING                                                                                          \
    "QTabBar::tear{image: url(tear_indicator.png);}"                                                           \
    "QTabBar::scroller{width:35px;height:35px;border-width:0px;padding:0px;margin:-10px -10px -10px -10px;}"    \
    "QTabBar QToolButton::right-arrow{background:#999999;border-width:0px;"                                    \
    "background-image:url(:/Resources/msgpage/next_nor.png);}"                                                 \
    "QTabBar QToolButton::right-arrow:hover{background:#999999;border-width:0px;"                              \
    "background-image: url(:/Resources/msgpage/next_hover.png);}"                                             \
    "QTabBar QToolButton::right-arrow:disabled{background:#999999;border-width:0px;"                           \
    "background-image: url(:/Resources/msgpage/next_disable.png);}"                                           \
    "QTabBar QToolButton::left-arrow{background:#999999;border-width:0px;"                                     \
    "background-image: url(:/Resources/msgpage/font_nor.png);}"                                               \
    "QTabBar QToolButton::left-arrow:hover{background:#999999;border-width:0px;"                               \
    "background-image: url(:/Resources/msgpage/font_hover.png);}"                                             \
    "QTabBar QToolButton::left-arrow:disabled{background:#999999;border-width:0px;"                            \
    "background-image: url(:/Resources/msgpage/font_disable.png);}"

// The tab bar's looks with several tabs and with at most one.
const QString TAB_BAR_STYLE_MULTI = QStringLiteral(
    KX_TAB_OPENING
    KX_TAB_RULE("QTabBar::tab:first:selected", "10px", "0px", "88px", "tabbar_first_hover.png")
    KX_TAB_RULE("QTabBar::tab:first:!selected", "10px", "0px", "88px", "tabbar_first_selected.png")
    KX_TAB_RULE("QTabBar::tab:middle:selected", "-15px", "8px", "94px", "tabbar_middle_hover.png")
    KX_TAB_RULE("QTabBar::tab:middle:!selected", "-15px", "8px", "94px", "tabbar_middle_selected.png")
    KX_TAB_RULE("QTabBar::tab:last:selected", "-15px", "8px", "94px", "tabbar_middle_hover.png")
    KX_TAB_RULE("QTabBar::tab:last:!selected", "-15px", "8px", "94px", "tabbar_middle_selected.png")
    KX_TAB_CLOSING);

// Qt gives a lone tab the :only-one state, not :first, :middle or :last, so rules tied to a
// position would miss it; these name none.
const QString TAB_BAR_STYLE_SINGLE = QStringLiteral(
    KX_TAB_OPENING
    KX_TAB_RULE("QTabBar::tab:selected", "10px", "10px", "88px", "tabbar_first_hover.png")
    KX_TAB_RULE("QTabBar::tab:!selected", "10px", "-10px", "78px", "tabbar_first_selected.png")
    KX_TAB_CLOSING);

} // namespace

CTabWidget::CTabWidget(QWidget *parent) : QFrame(parent)
{
    initWindow();
}

const QString &CTabWidget::singleTabStyle()
{
    return TAB_BAR_STYLE_SINGLE;
}

const QString &CTabWidget::multiTabStyle()
{
    return TAB_BAR_STYLE_MULTI;
}

void CTabWidget::initWindow()
{
    // The leading dot matches this exact class only, so neither subclasses nor child widgets take
    // the border.
    setStyleSheet(QStringLiteral(".CTabWidget{background-color:#f9fafc;border-bottom:0px;border-top:0px;"
                                 "border-left:1px solid #d3dce6;border-right:0px;}"));
    auto *header = new QGroupBox(this);
    header->setFixedHeight(40);
    header->setStyleSheet(QStringLiteral("QGroupBox{background:#f7f7f7;border:none;}"));
    m_tabBar = new QTabBar(header);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch above the tab bar pushes it down to the bottom edge of the header.
    headerLayout->addStretch();
    headerLayout->addWidget(m_tabBar);
    m_stack = new CStyleSheetStackedWidget(this);
    m_stack->setStyleSheet(QStringLiteral(".QStackedWidget{background-color:transparent;border:0px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_stack);
    // Pages are switched from this signal alone, so a click and setCurrentIndex() take the same
    // path.
    connect(m_tabBar, &QTabBar::currentChanged, this, &CTabWidget::on_tabIndexChange);
}

void CTabWidget::restyle()
{
    // No tab counts as one: counts 0 and 1 take the single look, 2 and more the multi look.
    m_tabBar->setStyleSheet(m_tabBar->count() <= 1 ? TAB_BAR_STYLE_SINGLE : TAB_BAR_STYLE_MULTI);
}

int CTabWidget::addTab(QWidget *page, const QString &label)
{
    // The page goes in before its tab: the first tab added becomes current at once, and
    // currentChanged(0) then finds a page at index 0.
    m_stack->addWidget(page);
    const int index = m_tabBar->addTab(label);
    restyle();
    return index;
}

void CTabWidget::removeTab(int index)
{
    m_tabBar->removeTab(index);
    // An index out of range has no page, and the tab bar ignores it too, so such a call only
    // restyles.
    if (QWidget *page = m_stack->widget(index))
        m_stack->removeWidget(page);
    restyle();
}

void CTabWidget::removeTab(QWidget *page)
{
    // The stack knows the page's position, and the tab at that same position goes with it. An
    // unknown page gives -1 and removes nothing.
    const int index = m_stack->indexOf(page);
    if (index >= 0) {
        m_tabBar->removeTab(index);
        m_stack->removeWidget(page);
    }
    restyle();
}

void CTabWidget::clear()
{
    // Takes tab and page 0 until the bar is empty. After clearing three tabs the multi look stays
    // on until the next addTab(), which counts one tab and sets the single look.
    while (m_tabBar->count() > 0) {
        m_tabBar->removeTab(0);
        if (QWidget *page = m_stack->widget(0))
            m_stack->removeWidget(page);
    }
}

int CTabWidget::count() const
{
    return m_tabBar->count();
}

int CTabWidget::currentIndex() const
{
    return m_tabBar->currentIndex();
}

void CTabWidget::setCurrentIndex(int index)
{
    m_tabBar->setCurrentIndex(index);
}

QWidget *CTabWidget::currentWidget() const
{
    return m_stack->currentWidget();
}

void CTabWidget::setCurrentWidget(QWidget *page)
{
    // Goes through the tab bar so that tab and page both change. A page not in the stack gives -1,
    // which the bar ignores.
    m_tabBar->setCurrentIndex(m_stack->indexOf(page));
}

int CTabWidget::indexOf(QWidget *page) const
{
    return m_stack->indexOf(page);
}

void CTabWidget::setTabButton(int index, QTabBar::ButtonPosition position, QWidget *button)
{
    m_tabBar->setTabButton(index, position, button);
}

void CTabWidget::on_tabIndexChange(int index)
{
    // The index is -1 once the last tab has gone; the stack ignores an index without a page.
    m_stack->setCurrentIndex(index);
}
