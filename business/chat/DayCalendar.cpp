/*
 * Builds and configures a fresh calendar on each call, leaving position, display and deletion to
 * the caller.
 */
#include "business/chat/DayCalendar.h"

#include "business/services/BeiJingTime.h"

#include <QCalendarWidget>

namespace DayCalendar {

QCalendarWidget *create()
{
    auto *calendar = new QCalendarWidget;
    // Qt::Popup makes the calendar close on a click outside it.
    calendar->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    calendar->setWindowOpacity(0.99);
    calendar->setFixedSize(250, 210);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumDate(QDate(2017, 1, 1));
    calendar->setMaximumDate(BeiJingTime::today());
    return calendar;
}

} // namespace DayCalendar
