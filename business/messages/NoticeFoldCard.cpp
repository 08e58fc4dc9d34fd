#include "business/messages/NoticeFoldCard.h"

#include "business/messages/NoticeCardSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

NoticeFoldCard::NoticeFoldCard(const PushMessage &notice, const DetailLook &detail, QWidget *parent)
    : NoticeCardBase(notice, true, detail, parent)
{
    setMaximumHeight(kFoldedHeight);
    connect(pushButtonMore(), &QPushButton::toggled, this, &NoticeFoldCard::OnButtonMoreChecked);
}

QString NoticeFoldCard::showShortened(int first, int second)
{
    QString shown = NoticeCardSupport::elided(m_notice.content, first);
    if (NoticeCardSupport::isElided(shown)) {
        shown = NoticeCardSupport::elided(m_notice.content, second);
        setMoreVisible(true);
    }
    return shown;
}

void NoticeFoldCard::OnButtonMoreChecked(bool bChecked)
{
    QPushButton *more = pushButtonMore();
    if (bChecked) {
        more->setText(QStringLiteral("收起<"));
        labelContent()->setText(m_notice.content);
    } else {
        more->setText(QStringLiteral("展开>"));
        labelContent()->setText(NoticeCardSupport::elided(m_notice.content, foldWidth()));
    }
    labelContent()->adjustSize();
    labelContent()->parentWidget()->adjustSize();
    setMaximumHeight(bChecked ? kUnfoldedHeight : kFoldedHeight);
    adjustSize();
    emit sgResize(this);
}
