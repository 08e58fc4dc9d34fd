/*
 * Answers a modal chooser from a timer, which still fires while the dialog runs its own event
 * loop, and reads the hint row through an event filter installed at that moment.
 */
#include "tests/business/contacts/KXChooserDriver.h"

#include "business/contacts/FriendTypePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

KXChooserDriver::KXChooserDriver(int groupId, QObject *parent) : QObject(parent), m_groupId(groupId)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &KXChooserDriver::poll);
    m_timer.start();
}

void KXChooserDriver::poll()
{
    auto *chooser = qobject_cast<FriendTypePage *>(QApplication::activeModalWidget());
    if (!chooser || !chooser->isVisible() || !chooser->buttonGroup())
        return;
    chooser->installEventFilter(this);
    ++answered;
    // An id that has no button ends in Cancel as well, not only 0.
    if (QAbstractButton *group = m_groupId ? chooser->buttonGroup()->button(m_groupId) : nullptr) {
        group->click();
        chooser->form().pushButtonOk->click();
    } else {
        chooser->form().pushButtonCancel->click();
    }
}

// A chooser let go with deleteLater() is still whole when its deferred
// deletion is delivered.
bool KXChooserDriver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DeferredDelete) {
        if (auto *chooser = qobject_cast<FriendTypePage *>(watched)) {
            const FriendTypePage::Form &form = chooser->form();
            // isHidden() tells the row's own state; isVisible() would be false for any row of a
            // closed chooser.
            lastHint = {!form.widgetHint->isHidden(), form.labelHint->text(), form.pushButtonProcess->text(),
                        !form.pushButtonProcess->isHidden()};
        }
    }
    // The event must pass on: swallowing it would cancel the deletion.
    return false;
}
