#pragma once

#include "business/api/records/InquiryInfo.h"
#include "ui/KXShadow.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// "请选择对应询价单": the pop-up that asks which of a conversation's inquiries
// a quote answers. sgSelInquiry carries the chosen inquiry's "inqUniqSN", or
// an empty text for "直接报价" (a quote that answers none). It never hides
// itself: the opener does, and a click outside closes it as any pop-up.
// The opener keeps one per chat page and refills it for every quote.
class QuoteWnd : public QWidget
{
    Q_OBJECT
public:
    explicit QuoteWnd(QWidget *parent = nullptr);
    QuoteWnd(const QString &sessionId, QWidget *parent);

    // Replaces the rows, one per inquiry in list order.
    void setInquiries(const QList<InquiryInfo> &inquiries);

    // "%1小时%2分钟前" for an inquiry received at recvTime (seconds since
    // 1970) seen at now; started minutes count as whole ones, and a time in
    // the future counts as now.
    static QString ageText(qint64 recvTime, qint64 now);

    bool event(QEvent *event) override;

signals:
    void sgSelInquiry(const QString &inquiryId);

public slots:
    void onQuote();

private:
    void buildForm();

    QLabel *m_label = nullptr;
    QListWidget *m_listWidget = nullptr;
    QPushButton *m_btnQuote = nullptr;
    KXShadow m_shadow;
    QString m_sessionId;
};
