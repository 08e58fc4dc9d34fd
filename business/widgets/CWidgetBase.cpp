/*
 * Lets a page cover itself with a panel shown when it has no data. The panel is a child of the
 * page, created at the first showWithoutDataWnd() and only hidden and shown after that. It is in
 * no layout, so showing and resizing set its geometry by hand.
 */
#include "business/widgets/CWidgetBase.h"

#include "business/widgets/CWithoutDataEmptyWnd.h"
#include "business/widgets/CWithoutDataWndTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QResizeEvent>

CWidgetBase::CWidgetBase(QWidget *parent) : QWidget(parent) {}

void CWidgetBase::showWithoutDataWnd()
{
    // The kind is read only while no panel exists; changing m_withoutDataKind later does not
    // replace the panel.
    if (!m_withoutDataWnd) {
        // Styles and text are template arguments, so each kind is a type of its own and needs its
        // own case.
        switch (m_withoutDataKind) {
        case 1:
            m_withoutDataWnd = new CWithoutDataWndTemplate<qss_widget_tagmanager_tag, qss_icon_tagmanager_tag,
                                                           qss_textstyle_tagmanager_tag, qss_text_tagmanager_tag>(this);
            break;
        case 2:
            m_withoutDataWnd = new CWithoutDataWndTemplate<qss_widget_tagmember_tag, qss_icon_tagmember_tag,
                                                           qss_textstyle_tagmember_tag, qss_text_tagmember_tag>(this);
            break;
        case 3:
            m_withoutDataWnd = new CWithoutDataEmptyWnd(this);
            break;
        case 4:
            m_withoutDataWnd = new CWithoutDataWndTemplate<qss_widget_msgchatlist, qss_icon_msgchatlist,
                                                           qss_textstyle_msgchatlist, qss_text_msgchatlist>(this);
            break;
        case 5:
            m_withoutDataWnd = new CWithoutDataWndTemplate<qss_widget_orgsettag, qss_icon_orgsettag,
                                                           qss_textstyle_orgsettag, qss_text_orgsettag>(this);
            break;
        default:
            // An unknown kind creates no panel, and the calls below would use a null pointer.
            return;
        }
    }
    // Raised at each show, since child widgets created after the panel lie above it.
    m_withoutDataWnd->raise();
    m_withoutDataWnd->setGeometry(QRect(QPoint(0, 0), size()));
    m_withoutDataWnd->show();
}

void CWidgetBase::hideWithoutDataWnd()
{
    if (m_withoutDataWnd)
        m_withoutDataWnd->hide();
}

void CWidgetBase::on_dataReload()
{
    reloadData();
}

void CWidgetBase::resizeEvent(QResizeEvent *event)
{
    // One pixel narrower than the page, so a page border on the right stays visible.
    if (m_withoutDataWnd)
        m_withoutDataWnd->setGeometry(0, 0, event->size().width() - 1, event->size().height());
    QWidget::resizeEvent(event);
}
