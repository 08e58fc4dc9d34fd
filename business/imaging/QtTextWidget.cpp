/*
 * Keeps a text box as large as its text and draws its frame. Each text or font change ends in
 * onTextChanged(), which measures the document and resizes the widget; hover and focus only decide
 * whether paintEvent() adds the frame.
 */
#include "business/imaging/QtTextWidget.h"

#include <QPainter>

QtTextWidget::QtTextWidget(QWidget *parent)
    : QTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &QtTextWidget::onTextChanged);
}

void QtTextWidget::onTextChanged()
{
    document()->adjustSize();
    int w = int(document()->size().width() + 5);
    int h = int(document()->size().height() + 5);
    // The maximum is applied last and wins over the minimum. A document 95.6 wide asks for 100,
    // the 5 extra included and the fraction cut.
    w = qMin(qMax(w, minimumWidth()), maximumWidth());
    h = qMin(qMax(h, minimumHeight()), maximumHeight());
    resize(w, h);
}

void QtTextWidget::setFontSizeAndColor(int size, const QColor &color)
{
    setStyleSheet(QStringLiteral("QTextEdit{ border:none;background-color:transparent;font: %1pt \"微软雅黑\""
                                 ";color: rgb(%2,%3,%4); }")
                      .arg(size)
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue()));
    m_fontSize = size;
    m_color = color;
    // A new font changes the text's size without a textChanged signal, so the box is measured
    // again by hand.
    onTextChanged();
}

void QtTextWidget::enterEvent(QEvent *event)
{
    m_hovered = true;
    // A scroll area paints on its viewport, so that is what needs the repaint.
    viewport()->update();
    QTextEdit::enterEvent(event);
}

void QtTextWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    viewport()->update();
    QTextEdit::leaveEvent(event);
}

void QtTextWidget::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!hasFocus() && !m_hovered)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen width, so the stroke is not clipped. Black dashes over solid white
    // stay visible on any background.
    const QRectF frame = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1.5, Qt::DashDotDotLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(frame);
}
