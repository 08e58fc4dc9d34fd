#include "business/services/WriteAnswer.h"

#include "ui/CKXMessageBox.h"

#include <QApplication>
#include <QWidget>

void WriteAnswer::tell(QObject *asker, const QString &text)
{
    QWidget *over = nullptr;
    if (auto *widget = qobject_cast<QWidget *>(asker); widget && widget->window()->isVisible())
        over = widget->window();
    if (!over)
        over = QApplication::activeWindow();
    CKXMessageBox::information(over, QStringLiteral("提示"), text, CKXMessageBox::Ok, CKXMessageBox::Ok, false);
}
