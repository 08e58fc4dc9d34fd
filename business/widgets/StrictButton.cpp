/*
 * Ties hovering over a small badge to a separate information window, which the first setOrganId
 * call creates; until then hovering shows nothing.
 */
#include "business/widgets/StrictButton.h"

#include "business/widgets/StrictSelectInfoWnd.h"

StrictButton::StrictButton(QWidget *parent)
    : QPushButton(parent)
{
    initWidget();
}

StrictButton::StrictButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    initWidget();
}

StrictButton::~StrictButton()
{
    // The window was created without a parent, so no other widget deletes it. Null is fine here if
    // setOrganId was never called.
    delete m_pInfoWnd;
}

void StrictButton::initWidget()
{
    setFixedSize(32, 20);
    setStyleSheet(QStringLiteral("QPushButton{color:#FF8E45;border:1px solid #FF8E45;border-radius:3px;"
                                 "background-color:#FFF5EB;font:12px;}"));
}

void StrictButton::setOrganId(int organId)
{
    if (!m_pInfoWnd)
        m_pInfoWnd = new StrictSelectInfoWnd(organId, nullptr);
    else
        m_pInfoWnd->setOrganId(organId);
}

void StrictButton::enterEvent(QEvent *event)
{
    if (m_pInfoWnd) {
        // A window 150 px high gets its top 150 px above the badge, so its bottom meets the
        // badge's top edge.
        m_pInfoWnd->move(mapToGlobal(QPoint(0, -m_pInfoWnd->height())));
        m_pInfoWnd->show();
    }
    QPushButton::enterEvent(event);
}

void StrictButton::leaveEvent(QEvent *event)
{
    if (m_pInfoWnd)
        m_pInfoWnd->hide();
    QPushButton::leaveEvent(event);
}
