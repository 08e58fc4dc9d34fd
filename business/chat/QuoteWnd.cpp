/*
 * Lists the inquiries a quote can answer and passes on the one picked. setInquiries turns each
 * record into a row, with ageText giving its age at that moment; the ages stand still until the
 * next refill. A picked row and the direct quote button both end in sgSelInquiry, told apart by
 * whether the id is empty.
 */
#include "business/chat/QuoteWnd.h"

#include "business/chat/InquiryItemWidget.h"
#include "business/widgets/KXPopupShadow.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QuoteWnd::QuoteWnd(QWidget *parent) : QuoteWnd(QString(), parent)
{
}

QuoteWnd::QuoteWnd(const QString &sessionId, QWidget *parent) : QWidget(parent), m_sessionId(sessionId)
{
    // Creates m_btnQuote, which the connection below needs.
    buildForm();
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    connect(m_btnQuote, &QPushButton::clicked, this, &QuoteWnd::onQuote);
}

void QuoteWnd::buildForm()
{
    setObjectName(QStringLiteral("QuoteWnd"));
    setWindowTitle(QStringLiteral("QuoteWnd"));
    resize(300, 218);
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(0, 6, 0, 6);

    m_label = new QLabel(QStringLiteral("请选择对应询价单"), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setFont(QFont(QStringLiteral("微软雅黑"), 9));
    m_label->setIndent(6);
    column->addWidget(m_label);

    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    // Equal minimum and maximum heights pin the list at 149 px, so further inquiries are reached
    // by scrolling. 16777215 is Qt's value for no limit on the width.
    m_listWidget->setMinimumSize(0, 149);
    m_listWidget->setMaximumSize(16777215, 149);
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setFrameShadow(QFrame::Plain);
    m_listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_listWidget->setStyleSheet(QStringLiteral(
            "QListWidget{background:transparent;border:0px;border-top:1px solid #CCCCCC;}"
            "QListWidget::item{height:36px;background-color:#f2f2f2;border-bottom:1px solid #CCCCCC;}"
            "QListWidget::item:hover{background-color:#e1edf7;}"
            "QScrollBar:vertical{width:7px;background:transparent;}"
            "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    column->addWidget(m_listWidget);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 6, 0);
    // The expanding spacer pushes the button to the right edge.
    buttonRow->addSpacerItem(new QSpacerItem(196, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnQuote = new QPushButton(QStringLiteral("直接报价"), this);
    m_btnQuote->setObjectName(QStringLiteral("btnQuote"));
    m_btnQuote->setFixedHeight(26);
    m_btnQuote->setStyleSheet(QStringLiteral(
            "QPushButton{font:14px;color:#2087d3;background-color:#ffffff;border:1px solid #2087d3;"
            "border-radius:2px;}"
            "QPushButton:hover{background-color:#4ab0fb;color:#ffffff;border:0px;}"
            "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;border:0px;}"));
    buttonRow->addWidget(m_btnQuote);
    column->addLayout(buttonRow);
}

// An age of 3661 seconds gives 1 hour and 61 remaining seconds: one full minute plus a started
// one, so "1小时2分钟前". Below an hour the hour part is left out, so 30 seconds read "1分钟前", and an
// age of 0 reads "0分钟前".
QString QuoteWnd::ageText(qint64 recvTime, qint64 now)
{
    const qint64 seconds = qMax<qint64>(0, now - recvTime);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60 + (seconds % 60 > 0 ? 1 : 0);
    QString text;
    if (hours > 0)
        text = QStringLiteral("%1小时").arg(hours);
    return text + QStringLiteral("%1分钟前").arg(minutes);
}

// clear() drops the old rows with their connections, so a refilled pop-up reports each pick once.
// An empty list leaves just the direct quote button to choose.
void QuoteWnd::setInquiries(const QList<InquiryInfo> &inquiries)
{
    m_listWidget->clear();
    // Read once for the whole refill, so that the rows' ages are measured from the same moment.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const InquiryInfo &inquiry : inquiries) {
        auto *item = new QListWidgetItem(m_listWidget);
        auto *row = new InquiryItemWidget(inquiry.inqUniqSN, inquiry.theme, ageText(inquiry.recvTime, now), this);
        item->setSizeHint(QSize(0, row->height()));
        // The row was created with the pop-up as parent; this moves it into the list, which
        // removes it on the next clear().
        m_listWidget->setItemWidget(item, row);
        connect(row, &InquiryItemWidget::sgSelInquiry, this, &QuoteWnd::sgSelInquiry);
    }
}

// WinIdChange arrives when the native window is created or replaced, for instance after a change
// of window flags. Attaching the shadow here ties it to the current window rather than to an
// earlier one. The event still goes on to QWidget.
bool QuoteWnd::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{50, 20, 8, 0, 2}.attach(m_shadow, this);
    return QWidget::event(event);
}

void QuoteWnd::onQuote()
{
    emit sgSelInquiry(QString());
}
