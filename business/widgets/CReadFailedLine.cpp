/*
 * Shows a failed read as a single line of text with a retry link, hidden until it is needed. A
 * caller either calls showFailure() or hands the callback from shows() to its read. Both set the
 * text, refit the label and show the line. Clicking the link hides the line and emits sgRetry(),
 * which leaves the new read to the owner.
 */
#include "business/widgets/CReadFailedLine.h"

#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

CReadFailedLine::CReadFailedLine(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readFailedLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    row->addStretch();
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("labelReadFailed"));
    m_text->setWordWrap(true);
    // The reason may be the server's own text: shown as it stands, never as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#999999;background:transparent;border:none;}"));
    row->addWidget(m_text);
    m_retry = new QPushButton(QStringLiteral("重新加载"), this);
    m_retry->setObjectName(QStringLiteral("pushButtonReadAgain"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;color:#2087d3;font:14px;}"
                                          "QPushButton:hover{text-decoration:underline;}"));
    row->addWidget(m_retry);
    row->addStretch();
    // The read asked again tells its own outcome.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Hidden before the signal goes out: if a slot fails at once and calls showFailure(), that
        // new message stays visible.
        hide();
        emit sgRetry();
    });
    hide();
}

void CReadFailedLine::showFailure(const QString &what, const WriteVerdict &verdict)
{
    m_text->setText(failureText(what, verdict));
    // A new text alone brings no resize event, so the label is refitted here as well.
    fitText();
    show();
}

void CReadFailedLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitText();
}

void CReadFailedLine::fitText()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - layout()->spacing() - m_retry->sizeHint().width();
    const int wanted = m_text->fontMetrics().horizontalAdvance(m_text->text()) + 2;
    m_text->setMinimumWidth(qMax(0, qMin(wanted, room)));
}

QString CReadFailedLine::text() const
{
    return m_text->text();
}

QString CReadFailedLine::failureText(const QString &what, const WriteVerdict &verdict)
{
    return ReadAnswer::failureText(what, verdict);
}

std::function<void(const WriteVerdict &)> CReadFailedLine::shows(const QString &what)
{
    // The callback may outlive the widget; the QPointer then reads null and the failure is
    // dropped.
    return [line = QPointer<CReadFailedLine>(this), what](const WriteVerdict &verdict) {
        if (line)
            line->showFailure(what, verdict);
    };
}
