/*
 * Shows each account as a list item without text, covered by a ComboItemWidget that holds the
 * account. The row widgets report back by text rather than by row number: a selection fills the
 * edit and is announced, a deletion searches the rows for the same text.
 */
#include "business/widgets/editors/CComboBoxLogin.h"

#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/editors/ComboItemWidget.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QLabel>
#include <QListWidget>

CComboBoxLogin::CComboBoxLogin(QWidget *parent) : CComboBoxCommon(parent)
{
    m_icon = new QLabel(this);
    m_icon->setGeometry(10, 11, 24, 24);
    m_icon->setStyleSheet(QStringLiteral("QLabel{border:0px;border-image: url(:/Resources/login/phone_normal.png);}"));
    m_edit = new CLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("请输入帐号/手机号"));
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:#222222;font:16px;}"
                                         "QLineEdit:focus{background:#ffffff;border:none;}"
                                         "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}"));
    // This makes the combo editable and hands it ownership of the edit; onSelectItem relies on the
    // combo being editable.
    setLineEdit(m_edit);
    m_itemList->setStyleSheet(
        QStringLiteral("QListView{border:1px solid #20a0ff;font:16px;background:#ffffff;color:#222222;outline:none;}"
                       "QListView::item{height:46px;background:transparent;padding:0px;}"
                       "QListView::item:hover{background:#c8e5fb;color:#222222;}")
        + QString::fromLatin1(qss_scrollbar_thin));
}

void CComboBoxLogin::insertItemData(int index, const QString &text)
{
    auto *item = new QListWidgetItem;
    item->setBackground(QColor(QStringLiteral("#666666")));
    // The item has to be in the list before setItemWidget can attach a widget to it.
    m_itemList->insertItem(index, item);
    auto *widget = new ComboItemWidget(text, this);
    connect(widget, &ComboItemWidget::sgDeleteItem, this, &CComboBoxLogin::onDeleteItem);
    connect(widget, &ComboItemWidget::sgSelectItem, this, &CComboBoxLogin::onSelectItem);
    m_itemList->setItemWidget(item, widget);
}

void CComboBoxLogin::onSelectItem(const QString &text)
{
    // On an editable combo this changes only the edit's text and leaves the current index alone,
    // so the signal has to be emitted by hand below.
    setCurrentText(text);
    // The login dialog listens to the text form of the signal.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    emit currentIndexChanged(text);
    QT_WARNING_POP
    hidePopup();
}

void CComboBoxLogin::onDeleteItem(const QString &text)
{
    for (int row = 0; row < m_itemList->count(); ++row) {
        auto *widget = qobject_cast<ComboItemWidget *>(m_itemList->itemWidget(m_itemList->item(row)));
        if (!widget || widget->getItemWidgetData() != text)
            continue;
        // The combo's model is the list's own model, so removing the row here removes it from the
        // list too. The signal follows the removal, so listeners find the row already gone.
        // Returning at once ends the search at the first match and avoids walking on with shifted
        // row numbers.
        removeItem(row);
        emit sgDeleteItem(text);
        return;
    }
}
