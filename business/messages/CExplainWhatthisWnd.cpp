/*
 * Fills a frameless tool-tip window with rich text on a dark panel below a small arrow. The two
 * labels are made by the first setTips() call, so tipLabel() and arrowLabel() return null until
 * then; later calls replace the text and the geometry.
 */
#include "business/messages/CExplainWhatthisWnd.h"

#include <QLabel>

CExplainWhatthisWnd::CExplainWhatthisWnd(QWidget *parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
}

void CExplainWhatthisWnd::setTips(const QList<QStringList> &tips)
{
    if (!m_pLabelTip) {
        m_pLabelTip = new QLabel(this);
        m_pLabelTip->setStyleSheet(QStringLiteral(
                ".QLabel{border:0px;border-radius:2px;background:#323335;color:#ffffff;padding:12px 10px 0px 13px;}"));
        m_pLabelTip->setTextFormat(Qt::RichText);
        m_pLabelArrow = new QLabel(this);
        m_pLabelArrow->setStyleSheet(QStringLiteral(".QLabel{border-image:url(:/Resources/mine/triangle_top.png)}"));
        m_pLabelArrow->setFixedSize(12, 9);
    }
    QString body;
    for (const QStringList &tip : tips) {
        // The two-argument arg() replaces both places in one pass, so a "%2" inside a title stays
        // text. A missing title or explanation becomes an empty string through value().
        body += QStringLiteral("<p><div style=\" font-size:14px;margin-bottom:2px;margin-top:2px;\">%1</div>"
                               "<div style=\" font-size:12px;\">%2</div></p>")
                        .arg(tip.value(0), tip.value(1));
    }
    m_pLabelTip->setText(QStringLiteral("<html><head/><body>%1</body></html>").arg(body));
    const QSize hint = m_pLabelTip->sizeHint();
    m_pLabelTip->setGeometry(0, 9, hint.width(), hint.height());
    // Centres the 12 px arrow: a hint of 200 x 80 puts it at x = 94 and makes the window 200 x 90.
    m_pLabelArrow->setGeometry((hint.width() - 12) / 2, 0, 12, 9);
    setFixedSize(hint.width(), hint.height() + 10);
}

void CExplainWhatthisWnd::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
}
