/*
 * Shows the outcome of reads and writes in a message box, choosing its parent window and whether
 * the text names its subject.
 */
#include "business/services/WriteAnswer.h"

#include "ui/CKXMessageBox.h"

#include <QApplication>
#include <QWidget>

void WriteAnswer::tell(QObject *asker, const QString &text)
{
    QWidget *over = nullptr;
    if (auto *widget = qobject_cast<QWidget *>(asker); widget && widget->window()->isVisible())
        over = widget->window();
    // If no window is active either, over stays null and the box opens without a parent.
    if (!over)
        over = QApplication::activeWindow();
    CKXMessageBox::information(over, QStringLiteral("提示"), text, CKXMessageBox::Ok, CKXMessageBox::Ok, false);
}

QString WriteAnswer::namedText(const QString &subject, bool shown, const QString &text)
{
    if (subject.isEmpty() || shown)
        return text;
    return subject + QStringLiteral("：") + text;
}

bool WriteAnswer::isShown(const QObject *asker)
{
    if (!asker)
        return false;
    // A page hidden inside a window that shows gave its place to another.
    const auto *widget = qobject_cast<const QWidget *>(asker);
    // A receiver that is no widget counts as shown, and so does a page whose whole window is
    // hidden.
    return !widget || widget->isVisible() || !widget->window()->isVisible();
}
