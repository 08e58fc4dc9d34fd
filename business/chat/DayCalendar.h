#pragma once

class QCalendarWidget;

// The pop-up calendar with which transcripts pick a day: frameless, no week
// numbers, days from 2017-01-01 to the day it is made.
namespace DayCalendar {

// A new calendar without parent; the caller owns it.
QCalendarWidget *create();

} // namespace DayCalendar
