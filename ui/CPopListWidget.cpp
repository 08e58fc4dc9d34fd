/*
 * Turns clicks and keys in a list into signals. A click or Return first copies the row's text into
 * the editor, if one is set, and then emits popReturnKey(), so receivers find the editor already
 * filled.
 */
#include "ui/CPopListWidget.h"

#include "ui/CKXCellEditor.h"

#include <QKeyEvent>
#include <QPointer>

CPopListWidget::CPopListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("list"));
    connect(this, &QListWidget::itemClicked, this, &CPopListWidget::onListItemClicked);
}

CPopListWidget::~CPopListWidget() = default;

void CPopListWidget::onListItemClicked(QListWidgetItem *item)
{
    if (m_editor && item)
        m_editor->setText(item->text());
    emit popReturnKey(currentRow());
}

void CPopListWidget::keyPressEvent(QKeyEvent *event)
{
    // Taking a choice ends the edit, which may delete this view with its editor.
    QPointer<CPopListWidget> self(this);
    if (event->key() == Qt::Key_Up && currentRow() == 0) {
        clearSelection();
        emit popUpKey();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        if (m_editor)
            m_editor->setText(currentItem()->text());
        emit popReturnKey(currentRow());
    }
    // The pointer becomes null if a receiver deleted this view, and the base handler needs a live
    // object.
    if (self)
        QListWidget::keyPressEvent(event);
}
