/*
 * Shows a pager row and turns clicks, arrows and typed numbers into page choices. setPageInfo()
 * computes the page count and rebuilds the numbered buttons. Each user choice takes the same path:
 * set m_currentPage, refresh the arrows with updatePageButtons(), then let selectPage() mark the
 * page and emit the signal. With more than ten pages the buttons stay in place and selectPage()
 * rewrites their numbers, so a button's text, not its position, tells its page.
 */
#include "business/widgets/CPageWidget.h"

#include "business/widgets/KXWidgetStyles.h"
#include "ui/CKXMessageBox.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>

namespace {

// The 5 and 4 in selectPage() are chosen for a window of ten, so they have to change together with
// this number.
constexpr int kMaxPageButtons = 10;
const char kLabelStyle[] = "QLabel{border:0px;background:transparent;font:12px;color:#999999;}";
const char kPageButtonStyle[] =
    "QPushButton:!checked{border:0px solid #D3DCE6;background:transparent;font:14px;color:#282828;}"
    "\t\t\t\t\t\t\t\t\tQPushButton:checked{border:0px;color:#2087d3;}";

QPushButton *arrowButton(QWidget *parent, const char *name, const QString &toolTip, const QString &picture)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(12, 12);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    // arg() replaces every %1, so one name yields both pictures: "previous" gives previous.png
    // and, for the disabled state, previous_disenable.png.
    button->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/Resources/Historyrecord/%1.png);}"
                                         "QPushButton:disabled{border-image:url(:/Resources/Historyrecord/"
                                         "%1_disenable.png);}")
                              .arg(picture));
    return button;
}

QLabel *textLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QString::fromLatin1(kLabelStyle));
    return label;
}

} // namespace

CPageWidget::CPageWidget(QWidget *parent) : QWidget(parent)
{
    buildForm();
    // Accepts digits without a leading zero. QLineEdit emits returnPressed only for input the
    // validator accepts, so Enter in an empty box does nothing.
    m_lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[1-9]([0-9]+){0,1}$")), m_lineEdit));
    m_buttonGroup = new QButtonGroup(this);
    // Exclusive, so checking one page button unchecks the former one; selectPage() relies on this
    // and never unchecks any itself.
    m_buttonGroup->setExclusive(true);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &CPageWidget::on_EditChange);
    connect(m_next, &QPushButton::clicked, this, &CPageWidget::on_pushButtonNextPage_clicked);
    connect(m_previous, &QPushButton::clicked, this, &CPageWidget::on_pushButtonPreviousPage_clicked);
}

void CPageWidget::buildForm()
{
    setObjectName(QStringLiteral("CPageWidget"));
    resize(313, 40);
    setMinimumHeight(40);
    setMaximumHeight(40);
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(5);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("framePageOperator"));
    m_frame->setStyleSheet(QStringLiteral(".QFrame{background-color:transparent;border:0px;}"));
    outer->addWidget(m_frame);

    auto *row = new QHBoxLayout(m_frame);
    row->setObjectName(QStringLiteral("horizontalLayoutSearchPtn_2"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // This spacer and the one at the end of the row both expand, which keeps the pager centred.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labelDesc = textLabel(m_frame, "labelDesc", tr("共0页"));
    row->addWidget(m_labelDesc);
    m_previous = arrowButton(m_frame, "pushButtonPreviousPage", tr("上一页"), QStringLiteral("previous"));
    row->addWidget(m_previous);
    // Stays empty until setPageInfo() fills it; its place in the row puts the page buttons between
    // the two arrows.
    m_pageIndexLayout = new QHBoxLayout;
    m_pageIndexLayout->setObjectName(QStringLiteral("horizontalLayoutPageIndex"));
    m_pageIndexLayout->setSpacing(10);
    row->addLayout(m_pageIndexLayout);
    m_next = arrowButton(m_frame, "pushButtonNextPage", tr("下一页"), QStringLiteral("next"));
    row->addWidget(m_next);
    row->addWidget(textLabel(m_frame, "label", tr("前往第")));
    m_lineEdit = new QLineEdit(m_frame);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setFixedSize(40, 20);
    m_lineEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_lineEdit->setStyleSheet(QString::fromLatin1(qss_lineedit_standard));
    row->addWidget(m_lineEdit);
    row->addWidget(textLabel(m_frame, "label_2", tr("页")));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void CPageWidget::setPageInfo(int total, int pageSize, int currentPage)
{
    m_total = total;
    m_pageSize = pageSize;
    // Guards the division below; the page count, the current page and the buttons then stay as
    // they were.
    if (pageSize < 1)
        return;
    // Rounds up: 101 rows at 50 per page give 2 full pages plus 1, so 3; 100 rows give exactly 2;
    // no rows give 0.
    m_pageCount = total / pageSize + (total % pageSize > 0 ? 1 : 0);
    m_currentPage = currentPage >= 2 ? currentPage : 1;
    updatePageButtons();
    m_labelDesc->setText(QStringLiteral("共%1页").arg(m_pageCount));

    // Deleted buttons drop out of the layout and the button group by themselves; only the list has
    // to be cleared.
    qDeleteAll(m_pageButtons);
    m_pageButtons.clear();
    for (int i = 1; i <= qMin(m_pageCount, kMaxPageButtons); ++i) {
        auto *button = new QPushButton(m_frame);
        connect(button, &QPushButton::clicked, this, &CPageWidget::onPageButtonClick);
        button->setFlat(true);
        button->setCheckable(true);
        button->setText(QString::number(i));
        button->setStyleSheet(QString::fromLatin1(kPageButtonStyle));
        m_pageIndexLayout->addWidget(button);
        m_buttonGroup->addButton(button);
        m_pageButtons.append(button);
    }
    // Comes last because it needs the new buttons: it checks the current one and, with more than
    // ten pages, replaces the numbers 1 to 10 set above.
    selectPage(m_currentPage, false);
}

int CPageWidget::rowCountOfPage(int page) const
{
    if (m_pageCount < 1 || page > m_pageCount)
        return 0;
    if (page < m_pageCount)
        return m_pageSize;
    // The last page holds the remainder: 101 rows at 50 per page leave 101 - 2 * 50 = 1 on page 3,
    // while 100 rows leave a full 50 on page 2.
    return m_total - (m_pageCount - 1) * m_pageSize;
}

void CPageWidget::updatePageButtons()
{
    // With no page or a single one, both conditions fail on page 1 and both arrows are off.
    m_previous->setEnabled(m_currentPage > 1);
    m_next->setEnabled(m_currentPage < m_pageCount);
}

void CPageWidget::selectPage(int page, bool emitSignal)
{
    if (m_pageCount > kMaxPageButtons) {
        // Picks the first number of the window. With 20 pages, page 4 shows 1 to 10, page 8 shows
        // 4 to 13, and from page 15 on the window rests at 11 to 20, so it never runs past the
        // last page.
        int first = m_pageCount - (kMaxPageButtons - 1);
        if (page < 5)
            first = 1;
        else if (page + 5 < m_pageCount)
            first = page - 4;
        for (int i = 0; i < m_pageButtons.size(); ++i) {
            m_pageButtons[i]->setText(QString::number(first + i));
            if (first + i == page)
                m_pageButtons[i]->setChecked(true);
        }
    } else if (page >= 1 && page <= m_pageButtons.size()) {
        // Up to ten pages keep fixed numbers, so page n is button n - 1; a page outside the list
        // checks nothing.
        m_pageButtons[page - 1]->setChecked(true);
    }
    if (emitSignal)
        emit sgJumpToPage(page);
}

void CPageWidget::onPageButtonClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // The number is read before selectPage() moves the window. With 20 pages, clicking 10 in the
    // window 1 to 10 shifts it to 6 to 15, so the clicked button then reads 15 and the check moves
    // to the fifth.
    m_currentPage = button->text().toInt();
    updatePageButtons();
    selectPage(m_currentPage, true);
}

void CPageWidget::on_EditChange()
{
    bool ok = false;
    const int page = m_lineEdit->text().toInt(&ok);
    // The validator lets only positive numbers through; a number too large
    // for an int reads as not ok and is refused like one beyond the count.
    if (!ok || page < 1 || page > m_pageCount) {
        CKXMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("跳转的页码超出限制，请重新输入!"),
                               CKXMessageBox::Ok, CKXMessageBox::Ok, true);
        return;
    }
    m_currentPage = page;
    updatePageButtons();
    selectPage(page, true);
}

void CPageWidget::on_pushButtonNextPage_clicked()
{
    // There is no upper check here: updatePageButtons() disables the arrow on the last page, and a
    // direct call has to respect that limit itself.
    ++m_currentPage;
    updatePageButtons();
    selectPage(m_currentPage, true);
}

void CPageWidget::on_pushButtonPreviousPage_clicked()
{
    m_currentPage = qMax(1, m_currentPage - 1);
    updatePageButtons();
    selectPage(m_currentPage, true);
}
