/*
 * Shows a system notice as a foldable card and, for invitations, lets the user agree or refuse.
 * setPushMessage() picks the layout from the notice and from the answer recorded on its stored
 * copy. A click goes through answer(), which posts the choice, records it on that stored copy and
 * then has onAnswered() turn the two buttons into one disabled result. The stored copy is thus
 * what links a click to cards built later.
 */
#include "business/messages/SystemMsgItemWidget.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/StoreManage.h"
#include "business/messages/NoticeActions.h"
#include "business/messages/NoticeCardSupport.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace SystemMsgItemWidgetLocal {

// Key and group under which the answer is kept on the stored notice: 1 for agreed, 2 for refused.
// Anything else counts as unanswered.
const QString kHandled = QStringLiteral("Handled");
const QString kBusiness = QStringLiteral("business");
const QString kInvitation = QStringLiteral("11001");
// These two statuses go to the server only; the local record uses 1 and 2 instead.
constexpr int kAgreeStatus = 100;
constexpr int kRefuseStatus = 90;

// answerButton() fills %1 with the background and %2 with the text colour. The disabled rule gives
// an answered button its grey look.
const char kAnswerStyle[] = "QPushButton{border:0px;border-radius:2px;background-color:%1;color:%2;}"
                            "QPushButton:hover{border:0px;background-color:#4ab0fb;color:#ffffff;}"
                            "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;}"
                            "QPushButton:disabled{background-color:#c9d0d5;color:#999999;}";

QPushButton *answerButton(const QString &name, const QString &text, const QString &background,
                          const QString &color, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(55, 20);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(kAnswerStyle).arg(background, color));
    return button;
}

} // namespace SystemMsgItemWidgetLocal

SystemMsgItemWidget::SystemMsgItemWidget(const PushMessage &message, QWidget *parent)
    : NoticeFoldCard(message, outlinedDetail(QStringLiteral("查看详情"), 66), parent)
{
    using namespace SystemMsgItemWidgetLocal;
    setObjectName(QStringLiteral("SystemMsgItemWidget"));
    QWidget *box = labelContent()->parentWidget();
    m_refuse = answerButton(QStringLiteral("pushButtonRefuse"), QStringLiteral("拒绝"), QStringLiteral("#CCCCCC"),
                            QStringLiteral("#333333"), box);
    m_agree = answerButton(QStringLiteral("pushButtonAgree"), QStringLiteral("同意"), QStringLiteral("#169BD5"),
                           QStringLiteral("#ffffff"), box);
    buttonRow()->addWidget(m_refuse);
    buttonRow()->addWidget(m_agree);
    connect(m_refuse, &QPushButton::clicked, this, &SystemMsgItemWidget::OnPushButtonRefuseClicked);
    connect(m_agree, &QPushButton::clicked, this, &SystemMsgItemWidget::OnPushButtonAgreeClicked);
    // Must come after both buttons exist, since it hides and shows them.
    setPushMessage();
}

SystemMsgItemWidget::~SystemMsgItemWidget() = default;

bool SystemMsgItemWidget::isInvitation() const
{
    return m_notice.busiType == SystemMsgItemWidgetLocal::kInvitation;
}

// Gives 0 both when there is no stored notice and when no answer is recorded, so setPushMessage()
// checks for the stored copy itself before offering the buttons.
int SystemMsgItemWidget::handled() const
{
    using namespace SystemMsgItemWidgetLocal;
    const KXMessage *stored = NoticeCardSupport::storedNotice(m_notice);
    return stored ? stored->getExtendParam(kHandled, kBusiness).toInt() : 0;
}

void SystemMsgItemWidget::setPushMessage()
{
    downloadNoticeIcon(m_notice);
    // Both buttons start hidden, so only the invitation branch has to bring them back.
    m_agree->hide();
    m_refuse->hide();
    QString shown;
    // Tested before the invitation case: a notice that has a detail gets the detail button and no
    // answer buttons, whatever its business type.
    if (hasNoticeDetail(m_notice)) {
        shown = showShortened(380, 340);
        setDetailVisible(true);
        labelContent()->setToolTip(PlainToolTip(m_notice.content));
        if (m_notice.busiType == QLatin1String("1202"))
            pushButtonDetail()->setText(QStringLiteral("重新认证"));
    } else if (isInvitation()) {
        // Without a stored copy there is nowhere to record an answer, so neither button appears
        // and only the text is shown.
        if (NoticeCardSupport::storedNotice(m_notice)) {
            const int state = handled();
            if (state == 1 || state == 2) {
                showAnswer(state == 1);
            } else {
                m_agree->show();
                m_refuse->show();
            }
        }
        shown = showShortened(340, 290);
        labelContent()->setToolTip(PlainToolTip(m_notice.content));
    } else {
        shown = showShortened(400, 400);
    }
    setLabelTexts(shown);
}

// Text width left beside the buttons. An answered invitation has one button and gets 340, an open
// one 290; other notices get 340 with the detail button and 400 without. isHidden() is used
// because isVisible() would also be false while the card itself is not yet on screen.
int SystemMsgItemWidget::foldWidth() const
{
    if (isInvitation()) {
        const int state = handled();
        return state == 1 || state == 2 ? 340 : 290;
    }
    return pushButtonDetail()->isHidden() ? 400 : 340;
}

// Leaves a single disabled button that serves as the result text. Used both for a card built
// already answered and right after a successful answer.
void SystemMsgItemWidget::showAnswer(bool agreed)
{
    QPushButton *shown = agreed ? m_agree : m_refuse;
    (agreed ? m_refuse : m_agree)->hide();
    shown->setText(agreed ? QStringLiteral("已同意") : QStringLiteral("已拒绝"));
    shown->setEnabled(false);
    shown->show();
}

void SystemMsgItemWidget::answer(bool agreed)
{
    using namespace SystemMsgItemWidgetLocal;
    // Both buttons are off while the answer is on its way: a double click
    // answers once. What the server accepted is recorded on the stored
    // notice even when the card is gone by then, so a card made later
    // starts answered.
    const int id = isInvitation() ? m_notice.params.value(QStringLiteral("id")).toInt() : 0;
    const int status = agreed ? kAgreeStatus : kRefuseStatus;
    WriteAnswer(this)
            .named(QStringLiteral("通知"), m_notice.title)
            .holding(m_agree)
            .holding(m_refuse)
            .post<StoreManage>(
                    [id, status](ApiResponse<StoreManage> *response) {
                        ApiService::instance()->getStoreManageStatus(id, status, response);
                    },
                    [notice = m_notice, agreed](const StoreManage &) {
                        // Looked up again from a copy of the notice, because the stored object may
                        // have gone since the click; then nothing is recorded.
                        if (KXMessage *stored = NoticeCardSupport::storedNotice(notice)) {
                            // A refusal, for example, sends status 90 and records 2 here. A later
                            // card reads 2 through handled() and calls showAnswer(false). Without
                            // a persistence service the change stays on the object in memory.
                            stored->setExtendParam(kHandled, agreed ? 1 : 2, kBusiness);
                            if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
                                store->SaveMessage(*stored);
                        }
                    },
                    [this, agreed](const StoreManage &) { onAnswered(agreed); });
}

// With one button gone the text may take 340 instead of 290, the same width foldWidth() gives for
// an answered invitation.
void SystemMsgItemWidget::onAnswered(bool agreed)
{
    showAnswer(agreed);
    labelContent()->setText(NoticeCardSupport::elided(m_notice.content, 340));
}

void SystemMsgItemWidget::OnPushButtonAgreeClicked()
{
    answer(true);
}

void SystemMsgItemWidget::OnPushButtonRefuseClicked()
{
    answer(false);
}
