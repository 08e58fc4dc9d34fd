#include "business/widgets/delegates/KXButtonLook.h"

#include <QPainter>
#include <QTextOption>

namespace KXButtonLook {

Colors colorsFor(Kind kind, QStyle::State state)
{
    const bool hover = state & QStyle::State_MouseOver;
    const bool pressed = hover && (state & QStyle::State_Sunken);
    const QColor white(QStringLiteral("#ffffff"));
    switch (kind) {
    case Kind::Outlined:
        if (pressed)
            return {QColor(QStringLiteral("#29a1f7")), white, false};
        if (hover)
            return {QColor(QStringLiteral("#4ab0fb")), white, false};
        return {white, QColor(QStringLiteral("#2087d3")), true};
    case Kind::Filled:
        if (pressed)
            return {QColor(QStringLiteral("#2087d3")), white, false};
        if (hover)
            return {QColor(QStringLiteral("#4ab0fb")), white, false};
        return {QColor(QStringLiteral("#29a1f7")), white, false};
    case Kind::Link:
        return {QColor(), QColor(hover ? QStringLiteral("#2087d3") : QStringLiteral("#29a1f7")), false};
    }
    return {};
}

void paintButton(QPainter *painter, Kind kind, QStyle::State state, const QRect &rect, const QRect &textRect,
                 const QString &text, const QTextOption &option, bool whiteHoverOutline)
{
    const Colors colors = colorsFor(kind, state);
    if (colors.fill.isValid()) {
        if (colors.outline)
            painter->setPen(QPen(QColor(QStringLiteral("#2087d3")), 1));
        else if (whiteHoverOutline && (state & QStyle::State_MouseOver))
            painter->setPen(QPen(Qt::white, 1));
        else
            painter->setPen(Qt::NoPen);
        painter->setBrush(colors.fill);
        painter->drawRoundedRect(rect, 2, 2);
    }
    painter->setPen(colors.text);
    painter->drawText(textRect, text, option);
}

} // namespace KXButtonLook

namespace KXButtonLook {

void drawLeftCentredLine(QPainter *painter, const QRect &rect, const QString &text, const QFontMetrics &metrics)
{
    if (text.isEmpty())
        return;
    const int baseline = rect.y() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(QPoint(rect.x(), baseline), text);
}

} // namespace KXButtonLook
