/*
 * Drives a window of suggestions below a search edit. showPopupData fills the list, which is
 * created on first need, then sizes and places the window. Down passes the keyboard to the list,
 * whose signals bring it back or report a chosen row. m_rows holds the same rows in the same order
 * as the list, so a reported row number indexes it directly.
 */
#include "business/widgets/editors/CLineEditPopUpSearch.h"

#include "business/widgets/editors/CPopUpFrame.h"
#include "business/widgets/editors/CPopUpListWidget.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Must agree with the item height in kListStyle and the fixed height of CCompanyNameItemWidget, as
// the pop-up's height is computed from it.
constexpr int kLineEditPopUpSearchRowHeight = 50;
constexpr int kLineEditPopUpSearchMaxRowsShown = 9;
const char kListStyle[] =
    "QListWidget{border:none;font:14px;background:#ffffff;color:#222222;outline:none;}"
    "QListWidget::item{height:50px;background:#ffffff;}"
    "QListWidget::item:selected,QListWidget::item:hover{background:#c8e5fb;}";
const char kScrollBarStyle[] =
    "QScrollBar:vertical{max-width:7px;background:transparent;border:none;}"
    "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";
} // namespace

CLineEditPopUpSearch::CLineEditPopUpSearch(QWidget *parent) : CLineEditSearch(parent)
{
    // Has no parent, so the destructor must delete it; the list is its child and goes with it.
    m_popup = new CPopUpFrame;
    m_popup->hide();
    m_popup->installEventFilter(this);
    installEventFilter(this);
    // The base class connected this button to onClear earlier, so a click first clears the text
    // and then closes the pop-up.
    connect(m_button, &QPushButton::clicked, this, &CLineEditPopUpSearch::on_doClosePopup);
}

CLineEditPopUpSearch::~CLineEditPopUpSearch()
{
    delete m_popup;
}

void CLineEditPopUpSearch::showListWidget()
{
    // The list is built once; a second pass would connect its signals again and lose the first
    // list.
    if (m_list)
        return;
    m_list = new CPopUpListWidget(m_popup);
    m_popup->addWidget(m_list);
    m_list->setStyleSheet(QString::fromLatin1(kListStyle));
    m_list->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    connect(m_list, &CPopUpListWidget::sg_popUpKey, this, &CLineEditPopUpSearch::on_popUpKey);
    connect(m_list, &CPopUpListWidget::sg_popReturnKey, this, &CLineEditPopUpSearch::on_popReturnKey);
}

void CLineEditPopUpSearch::showPopupData(const QList<QStringList> &rows)
{
    if (rows.isEmpty()) {
        m_popup->hide();
        return;
    }
    showListWidget();
    m_rows.clear();
    // New suggestions drop the earlier choice, so chosenRow is empty until a row is picked.
    m_chosen.clear();
    m_list->removeAllRows();
    m_rows = rows;
    m_list->addRowWidgets(rows);
    // 3 rows give 150 px; 20 rows give 9 x 50 = 450 px and the rest is reached by scrolling.
    const int height = qMin(rows.size(), kLineEditPopUpSearchMaxRowsShown) * kLineEditPopUpSearchRowHeight;
    m_list->viewport()->setFixedHeight(height);
    m_popup->setFixedHeight(height);
    // The pop-up is a separate window, so its place is given in screen coordinates, starting at
    // the edit's lower edge.
    m_popup->setGeometry(QRect(mapToGlobal(QPoint(0, 0)) + QPoint(0, this->height()), QSize(width(), height)));
    if (m_popup->isVisible())
        return;
    m_popup->show();
    returnToEdit();
}

void CLineEditPopUpSearch::returnToEdit()
{
    // The keyboard may be in the pop-up's window, and setFocus takes effect only once this window
    // is active.
    activateWindow();
    setFocus();
}

void CLineEditPopUpSearch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && m_popup->isVisible() && m_list) {
        m_popup->activateWindow();
        m_list->setFocus();
        m_list->selectRow(0);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CLineEditPopUpSearch::focusInEvent(QFocusEvent *event)
{
    if (m_popup->isVisible()) {
        m_popup->hide();
        m_popup->show();
        if (m_list)
            m_list->clearSelection();
    }
    CLineEdit::focusInEvent(event);
}

void CLineEditPopUpSearch::focusOutEvent(QFocusEvent *event)
{
    CLineEdit::focusOutEvent(event);
}

void CLineEditPopUpSearch::on_doClosePopup()
{
    if (m_popup->isVisible())
        m_popup->hide();
}

void CLineEditPopUpSearch::on_popUpKey()
{
    m_popup->hide();
    m_popup->show();
    returnToEdit();
}

void CLineEditPopUpSearch::on_popReturnKey(int row)
{
    m_popup->hide();
    if (row < 0 || row >= m_rows.size())
        return;
    // Stored before setText, so code reacting to textChanged can already read chosenRow. A row of
    // a single entry is stored but leaves the text alone.
    m_chosen = m_rows[row];
    if (m_chosen.size() >= 2)
        setText(m_chosen[1]);
}
