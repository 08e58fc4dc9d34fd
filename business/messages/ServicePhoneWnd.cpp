/*
 * Shows a telephone number and two rows of working hours in a frameless pop-up of fixed size. The
 * constructor fills the rows with default hours, then passes the data context's values through
 * setServiceInfo(), which overwrites only what it can parse. event() ties the shadow to the native
 * window.
 */
#include "business/messages/ServicePhoneWnd.h"

#include "business/context/DataContext.h"
#include "business/widgets/KXPopupShadow.h"
#include "ui/KXUiUtils.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace {

QLabel *textLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ServicePhoneWnd::ServicePhoneWnd(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ServicePhoneWnd"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(5);
    grid->setContentsMargins(8, 6, 6, 6);
    grid->addWidget(textLabel(QStringLiteral("label1"), QStringLiteral("联系方式："), this), 0, 0);
    m_tel = textLabel(QStringLiteral("labelTel"), QString(), this);
    grid->addWidget(m_tel, 0, 1);
    grid->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(textLabel(QStringLiteral("label2"), QStringLiteral("工作时间："), this), 1, 0);
    // These hours, and those in the row below, are defaults that stay visible when
    // setServiceInfo() gets no usable pair.
    m_workTime = textLabel(QStringLiteral("labelWorkTime"), QStringLiteral("周一至周五 09:00-19:00"), this);
    grid->addWidget(m_workTime, 1, 1);
    m_workTime2 = textLabel(QStringLiteral("labelWorkTime2"), QStringLiteral("周六、周日 09:00-16:00"), this);
    grid->addWidget(m_workTime2, 2, 1);

    setFixedSize(215, 80);
    // Qt::Popup makes the card a top-level window even when it has a parent, and Qt closes it on a
    // click outside.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("ServicePhoneWnd{background-color:#ffffff;border:1px solid #d3dce6;}"));
    setServiceInfo({DataContext::getServicePhone(), DataContext::getServiceWorkTime()});
}

void ServicePhoneWnd::setServiceInfo(const QStringList &info)
{
    if (info.size() < 2)
        return;
    SetPlainText(m_tel, info.at(0));
    // "A$B" splits into two parts and fills both rows. "A" alone gives one part, so the telephone
    // changes but both hours rows keep their text. In "A$B$C" the third part is ignored.
    const QStringList hours = info.at(1).split(QLatin1Char('$'));
    if (hours.size() >= 2) {
        SetPlainText(m_workTime, hours.at(0));
        SetPlainText(m_workTime2, hours.at(1));
    }
}

// Qt sends WinIdChange when the widget's native window id changes, so attaching here makes the
// shadow follow the current window. The event still goes on to QWidget.
bool ServicePhoneWnd::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{50, 20, 8}.attach(m_shadow, this);
    return QWidget::event(event);
}
