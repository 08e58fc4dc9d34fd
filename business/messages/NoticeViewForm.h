#pragma once

#include <QString>

class QAbstractItemView;
class QLabel;
class QWidget;

// The form the message centre's notice views share: a light panel with a
// bold title above the item view that lists the notices.
class NoticeViewForm
{
public:
    // Lays the panel out on view with itemView below the title and returns
    // the title label. tree: the margins of the date-grouped views, else
    // those of the flat trade-reminder list.
    static QLabel *build(QWidget *view, const QString &title, QAbstractItemView *itemView, bool tree);
    // The item view's style sheet: rows at least rowHeight pixels high.
    static QString itemViewStyle(const QString &viewClass, int rowHeight);
    static QLabel *plainLabel(const QString &objectName, const QString &text, QWidget *parent);
};
