/*
 * Runs a reusable trade-reminder card: setupForm() builds the widgets once, initWidget() wires
 * them, and setPushMessage() refills them for another reminder. The click handlers read what they
 * need from the stored message. Joining is the long path: an administrator check leads either
 * straight into the room or to a membership check, the modal apply prompt and the application. A
 * check taken at the click travels along that chain, so late answers leave the card alone once it
 * shows another reminder.
 */
#include "business/messages/DealMsgItemWidget.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/JoinChatBody.h"
#include "business/chat/ComplainDlg.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/messages/NoticeActions.h"
#include "business/messages/NoticeViewForm.h"
#include "business/messages/PhoneDlg.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace DealMsgItemWidgetLocal {

// Values for the check argument of askToJoin(): the first goes out as a read-only query, the
// second only after the user confirmed the prompt.
constexpr int kCheckMembership = 1;
constexpr int kSendApplication = 3;

const char kActionStyle[] = "QPushButton{background-color:#ffffff;border:1px solid #2087d3;color:#2087d3;"
                            "border-radius:2px;padding:0px 5px;font:14px \"微软雅黑\";}"
                            "QPushButton:hover{background-color:#4ab0fb;color:#ffffff;border:0px;}"
                            "QPushButton:pressed{background-color:#29a1f7;}";
const char kCloseStyle[] = "QPushButton{border-image:url(:/Resources/msgpage/delete.png);}"
                           "QPushButton:hover,QPushButton:pressed{"
                           "border-image:url(:/Resources/msgpage/delete_on.png);}";

// The server's answer to a join request, taken on the pool.
Written<JoinChatBody> askToJoin(const QString &jid, const QString &roomId, const QString &domain, int check)
{
    // Uses nothing but its arguments and the service, never the card, because it runs off the GUI
    // thread. The lambdas that call it capture copies of the strings for the same reason.
    ApiResponse<JoinChatBody> reply;
    ApiService::instance()->applyJoinChatRoom(jid, roomId, domain, check, &reply);
    return Written<JoinChatBody>::of(reply);
}

// One prompt shared by all cards, created on first use. It is an empty function until
// setApplyPrompt() has run, so applyToJoin() tests it before the call.
DealMsgItemWidget::ApplyPrompt &applyPrompt()
{
    static DealMsgItemWidget::ApplyPrompt prompt;
    return prompt;
}

// A template so that plain and icon buttons get the same look. Button needs a constructor that
// takes just the parent; the text is therefore set afterwards.
template<typename Button>
Button *actionButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFont(QFont(QStringLiteral("微软雅黑")));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QLatin1String(kActionStyle));
    button->setFixedHeight(26);
    return button;
}

// A missing key gives an empty string, not an error.
QString param(const PushMessage &message, const char *key)
{
    return message.params.value(QLatin1String(key)).toString();
}

} // namespace DealMsgItemWidgetLocal

DealMsgItemWidget::DealMsgItemWidget(QWidget *parent)
    : QWidget(nullptr)
{
    Q_UNUSED(parent) // the list that shows the card takes it over
    setupForm();
    // Must follow setupForm(), which creates the buttons connected here.
    initWidget();
}

DealMsgItemWidget::~DealMsgItemWidget() = default;

void DealMsgItemWidget::setApplyPrompt(ApplyPrompt prompt)
{
    // Takes effect for existing cards too, since they look the prompt up when they need it.
    DealMsgItemWidgetLocal::applyPrompt() = std::move(prompt);
}

// Defined here and not in the header, because the conversion to QPushButton needs the full
// QIconPushButton class, which the header only declares.
QPushButton *DealMsgItemWidget::pushButtonBuyer() const
{
    return m_buyer;
}

QPushButton *DealMsgItemWidget::pushButtonSeller() const
{
    return m_seller;
}

void DealMsgItemWidget::setupForm()
{
    using namespace DealMsgItemWidgetLocal;
    setObjectName(QStringLiteral("DealMsgItemWidget"));
    setWindowTitle(QStringLiteral("DealMsgItemWidget"));
    setFixedSize(540, 160);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    // Must come after setSpacing(), which sets both directions and would bring the 6 px between
    // the rows back.
    grid->setVerticalSpacing(0);
    // The side margins follow the platform style, while the top and bottom ones are fixed.
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    grid->setContentsMargins(side, 0, side, 5);
    m_time = NoticeViewForm::plainLabel(QStringLiteral("labelTime"), QString(), this);
    m_time->setMaximumHeight(20);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    grid->addWidget(m_time, 0, 0, 1, 2);

    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("groupBox"));
    box->setStyleSheet(QStringLiteral(".QGroupBox{border:1px solid #e0e0e0;border-radius:5px;}"));
    grid->addWidget(box, 1, 0, 1, 2);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(4);
    column->setContentsMargins(10, 5, 10, 5);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = NoticeViewForm::plainLabel(QStringLiteral("labelTitle"), QStringLiteral("消息标题"), box);
    m_title->setMaximumHeight(28);
    m_title->setStyleSheet(QStringLiteral("QLabel{font:bold 14px;color:#454545;}"));
    titleRow->addWidget(m_title);
    m_tag = NoticeViewForm::plainLabel(QStringLiteral("labelTag"), QStringLiteral("标签"), box);
    m_tag->setMaximumHeight(20);
    m_tag->setStyleSheet(QStringLiteral("QLabel{border:1px solid #ff9900;border-radius:2px;color:#ff9900;}"));
    titleRow->addWidget(m_tag);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = new QPushButton(box);
    m_close->setObjectName(QStringLiteral("pushButtonClose"));
    m_close->setFixedSize(14, 14);
    m_close->setToolTip(QStringLiteral("删除"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QLatin1String(kCloseStyle));
    titleRow->addWidget(m_close);
    column->addLayout(titleRow);

    m_content = NoticeViewForm::plainLabel(QStringLiteral("labelContent"), QStringLiteral("消息内容"), box);
    m_content->setMinimumSize(458, 30);
    m_content->setFont(QFont(QStringLiteral("微软雅黑")));
    m_content->setStyleSheet(QStringLiteral("font: 14px \"微软雅黑\"; color: #666666;"));
    m_content->setWordWrap(true);
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    column->addWidget(m_content);

    m_line = new QFrame(box);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFixedHeight(2);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setStyleSheet(QStringLiteral("QFrame{border:0px;border-top:1px solid #e0e0e0;}"));
    column->addWidget(m_line);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(6);
    // The spacer comes first, so the visible buttons gather at the right; hidden ones take no room
    // in the layout.
    actions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_detail = actionButton<QPushButton>(QStringLiteral("pushButtonDetail"), QStringLiteral("详情"), box);
    m_buyer = actionButton<QIconPushButton>(QStringLiteral("pushButtonBuyer"), QStringLiteral("买家"), box);
    m_seller = actionButton<QIconPushButton>(QStringLiteral("pushButtonSeller"), QStringLiteral("卖家"), box);
    m_record = actionButton<QPushButton>(QStringLiteral("pushButtonMsgRecord"), QStringLiteral("查看聊天记录"), box);
    m_join = actionButton<QPushButton>(QStringLiteral("pushButtonJoin"), QStringLiteral("进入沟通"), box);
    m_complain = actionButton<QPushButton>(QStringLiteral("pushButtonComplain"), QStringLiteral("投诉"), box);
    // Replaces the free width that actionButton() left, so that both phone buttons are equally
    // wide.
    m_buyer->setFixedSize(60, 26);
    m_seller->setFixedSize(60, 26);
    // The order of this list is the order on screen. The casts give the braced list one element
    // type, without which the loop would not compile.
    for (QPushButton *button : {m_detail, static_cast<QPushButton *>(m_buyer), static_cast<QPushButton *>(m_seller),
                                m_record, m_join, m_complain})
        actions->addWidget(button);
    column->addLayout(actions);
}

void DealMsgItemWidget::initWidget()
{
    // setPushMessage() does not touch the tag or the close button, so rebinding the card leaves
    // their visibility as it is.
    m_tag->hide();
    m_close->hide();
    const QString phone = QStringLiteral(":Resources/mine/icon_phone.png");
    for (QIconPushButton *button : {m_buyer, m_seller}) {
        button->setContentsMargins(5, 0, 5, 0);
        button->SetIcon(phone, phone, phone, 20);
    }
    // Connected once, not at each binding, or a reused card would run a handler several times per
    // click. The handlers read m_message at the click and so act on the reminder shown then.
    connect(m_buyer, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonBuyerClicked);
    connect(m_seller, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonSellerClicked);
    connect(m_detail, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonDetailClicked);
    connect(m_record, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonMsgRecordClicked);
    connect(m_join, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonJoinClicked);
    connect(m_complain, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonComplainClicked);
    connect(m_close, &QPushButton::clicked, this, &DealMsgItemWidget::onPushButtonCloseClicked);
}

void DealMsgItemWidget::setPushMessage(const PushMessage &message)
{
    m_message = message;
    // A pooled card: nothing of the reminder it showed before may remain,
    // nor may a join still out for it change what the card shows now.
    m_bApplied = false;
    // Ends the binding, after which the check held by a running join reports false. Such a join no
    // longer turns the button on, so the next line has to.
    m_binding.invalidate();
    m_join->setEnabled(true);
    const bool detail = hasNoticeDetail(message);
    const bool buyer = hasNoticeBuyer(message);
    const bool seller = hasNoticeSeller(message);
    const bool room = hasNoticeRoom(message);
    setDetailVisible(detail);
    setBuyerVisible(buyer);
    setSellerVisible(seller);
    setRoomVisible(room);
    setComplainVisible(hasNoticeComplaint(message));
    // Set in both cases: a card that showed an ORD_S_004 reminder before would otherwise keep the
    // order-list caption.
    m_detail->setText(message.busiType == QLatin1String("ORD_S_004") ? QStringLiteral("订单列表")
                                                                      : QStringLiteral("详情"));
    m_line->setVisible(detail || buyer || seller || room);
    // The order matters: setLabelTexts() assigns time, title and content by position.
    setLabelTexts({message.createTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")), message.title, message.content});
}

void DealMsgItemWidget::setDetailVisible(bool visible)
{
    m_detail->setVisible(visible);
}

void DealMsgItemWidget::setBuyerVisible(bool visible)
{
    m_buyer->setVisible(visible);
}

void DealMsgItemWidget::setSellerVisible(bool visible)
{
    m_seller->setVisible(visible);
}

void DealMsgItemWidget::setRoomVisible(bool visible)
{
    // Both buttons work on the room id of the reminder, so they appear and disappear together.
    m_record->setVisible(visible);
    m_join->setVisible(visible);
}

void DealMsgItemWidget::setComplainVisible(bool visible)
{
    m_complain->setVisible(visible);
}

void DealMsgItemWidget::setLabelTexts(const QStringList &texts)
{
    // A short list changes nothing, so the labels never show a mix of two reminders.
    if (texts.size() < 3)
        return;
    m_time->setText(texts.at(0));
    m_title->setText(texts.at(1));
    m_content->setText(texts.at(2));
}

void DealMsgItemWidget::showPhone(const QString &caption, const QString &userKey)
{
    KXModalDialog<PhoneDlg> dialog(new PhoneDlg(this));
    // userKey names the message parameter to look up; if the reminder lacks it, the dialog
    // receives an empty string.
    dialog->setUserInfo(caption, m_message.params.value(userKey).toString());
    dialog.exec();
}

void DealMsgItemWidget::onPushButtonBuyerClicked()
{
    showPhone(QStringLiteral("买家手机号："), QStringLiteral("buyerUserId"));
}

void DealMsgItemWidget::onPushButtonSellerClicked()
{
    showPhone(QStringLiteral("卖家手机号："), QStringLiteral("sellerUserId"));
}

void DealMsgItemWidget::onPushButtonDetailClicked()
{
    openNoticeDetail(m_message, nullptr);
}

void DealMsgItemWidget::onPushButtonMsgRecordClicked()
{
    // Passes just the day of the reminder, without its time.
    showHistoryRecord(DealMsgItemWidgetLocal::param(m_message, "roomId"), m_message.createTime.date(), QString());
}

void DealMsgItemWidget::onPushButtonJoinClicked()
{
    using namespace DealMsgItemWidgetLocal;
    const QString roomId = param(m_message, "roomId");
    // The answer may need the server: the window goes on meanwhile, with the
    // button off until the join is done, so a double click joins once. The
    // button is not handed to LaterAnswer::holding: an answer for a reminder
    // the card no longer shows must not turn on a button that a join for
    // the new one holds off.
    m_join->setEnabled(false);
    // Starts a generation for this click. The check it returns goes to every later step and tells
    // whether the card still stands for the same request.
    const std::function<bool()> bound = m_binding.next();
    // The entry into the room goes on even if the card is deleted meanwhile, so that callback must
    // test this pointer before it touches the card.
    const QPointer<DealMsgItemWidget> card(this);
    // Captures the bare this, so it may run only where the card is known to exist: behind a test
    // of the pointer or in a callback tied to the card.
    const auto release = [this] { m_join->setEnabled(true); };
    // Entering the room is the client's own data whatever the card shows by
    // then; the refusal and the button are the card's, for this reminder only.
    hasAdminInMyOrgan(roomId, LaterAnswer(this).about(bound).answer<bool>(
                                      [card, roomId, bound, release, title = m_message.title](bool direct) {
                                          // The same answer reaches two callbacks. This one
                                          // handles true and does not depend on the binding; the
                                          // other handles false and runs for the card's current
                                          // reminder only. Exactly one of them goes on.
                                          if (!direct)
                                              return;
                                          // The IM server tells no reason: a refusal and no
                                          // answer read the same.
                                          const auto answered =
                                                  WriteAnswer(card.data())
                                                          .about(bound)
                                                          .named(QStringLiteral("通知"), title)
                                                          .failed([release](const WriteVerdict &) { release(); })
                                                          .callback<bool>(
                                                                  [](bool joined) {
                                                                      // Turns the plain bool into a verdict: true agrees,
                                                                      // false becomes a refusal with the standard text.
                                                                      // Both outcomes end in release(), otherwise the
                                                                      // button would stay off.
                                                                      return joined ? WriteVerdict::agreed()
                                                                                    : WriteVerdict::refused(
                                                                                              joinRefusedText());
                                                                  },
                                                                  [](bool) {}, [release](bool) { release(); });
                                          // When joinChatRoom() returns false the button is
                                          // released here. The pointer is tested first, because
                                          // release() would otherwise use a deleted card.
                                          if (!joinChatRoom(roomId, true, answered) && card && bound())
                                              release();
                                      },
                                      [this, roomId, bound](bool direct) {
                                          // A true answer is already handled by the callback
                                          // above. From here applyToJoin() is responsible for
                                          // turning the button on again.
                                          if (!direct)
                                              applyToJoin(roomId, bound);
                                      }));
}

void DealMsgItemWidget::applyToJoin(const QString &roomId, const std::function<bool()> &bound)
{
    using namespace DealMsgItemWidgetLocal;
    // Without an own account (logged out) there is nobody to apply for.
    const KXUser *self = contextService()->GetMySelf();
    // No request follows on this path, so no answer could turn the button on later; it has to
    // happen before the return.
    if (!self || self->getID().isEmpty()) {
        m_join->setEnabled(true);
        return;
    }
    KXConfiger *config = KXConfiger::instance();
    // The two parts are joined with nothing between them, so any separator the jid needs must come
    // with getDomain().
    const QString jid = self->getID() + config->getDomain();
    const QString domain = config->getBaseDomain();
    const auto release = [this] { m_join->setEnabled(true); };
    // Entering the room of a member is the client's: it happens whatever the
    // card shows by then. The prompt and the outcome are the card's; a check
    // or an application that failed is told; the check changes nothing, so a
    // reply to it that does not read fails it.
    const QString title = m_message.title;
    WriteAnswer check(this);
    check.about(bound).named(QStringLiteral("通知"), title).readOnly().failed([release](const WriteVerdict &) {
        release();
    });
    // Takes three steps: the request on the pool, the part that happens whatever the card shows,
    // and the part that is for the card while it is still bound.
    check.send(
            [jid, roomId, domain] { return askToJoin(jid, roomId, domain, kCheckMembership); },
            [roomId](const JoinChatBody &state) {
                // Zero means the user is no member: nothing is opened here, and the next callback
                // asks whether to apply.
                if (state.exist == 0)
                    return;
                // Opens a session only if the room has none yet; the ShowSession event below is
                // sent in both cases, so a room already open is shown as well.
                if (!ChatSession::getSession(roomId)) {
                    ChatSession session;
                    session.setID(roomId);
                    session.setType(KXSessionRoom);
                    openChatSession(&session, true, false);
                }
                KXEventMessage event;
                event.setID(roomId);
                IChatShell::current()->notifyUIEvent(IChatShell::ShowSession, event);
            },
            [this, jid, roomId, domain, bound, release, title](const JoinChatBody &state) {
                // Tells the prompt whether an application is pending. With exist = 0 and applay =
                // 1 the prompt gets true, and a confirmation sends the application again with
                // check value 3.
                m_bApplied = state.applay != 0;
                // A member has already been taken into the room by the previous callback, so just
                // the button is left to do.
                if (state.exist != 0) {
                    release();
                    return;
                }
                // The prompt is modal: the card may be rebound or gone when
                // it ends. What the user confirmed is sent for the room asked
                // about; its outcome shows only on the card still showing it.
                const QPointer<DealMsgItemWidget> alive(this);
                const ApplyPrompt &prompt = applyPrompt();
                // Without a prompt, or when the user declines, nothing is sent. The card is tested
                // before bound() and release(), since it may have been deleted while the prompt
                // was open.
                if (!prompt || !prompt(this, m_bApplied)) {
                    if (alive && bound())
                        release();
                    return;
                }
                // Uses alive instead of this, and local copies instead of members, because the
                // card may no longer exist after the prompt. The jid, room and domain are those of
                // the original click, even if the card now shows another reminder.
                WriteAnswer(alive.data())
                        .about(bound)
                        .named(QStringLiteral("通知"), title)
                        .failureText(QStringLiteral("发送申请失败！"))
                        .failed([release](const WriteVerdict &) { release(); })
                        .send([jid, roomId, domain] { return askToJoin(jid, roomId, domain, kSendApplication); },
                              [](const JoinChatBody &) {},
                              [this, release](const JoinChatBody &) {
                                  // Runs only for the card still bound, so this is valid as the
                                  // parent of the message box. A failure takes the failed() branch
                                  // above; either way the button comes back on.
                                  CKXMessageBox::information(this, QStringLiteral("申请加入"),
                                                             QStringLiteral("发送申请成功，等待同意！"),
                                                             CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
                                  release();
                              });
            });
}

void DealMsgItemWidget::onPushButtonComplainClicked()
{
    KXModalDialog<ComplainDlg> dialog(new ComplainDlg(true, this));
    const QVariantMap &params = m_message.params;
    // The own organisation comes from DataContext, the other values from the reminder. Missing
    // numbers become 0 and missing serial numbers empty strings, so a reminder without a refund
    // passes an empty refundSn.
    dialog->setComplaintTarget(params.value(QStringLiteral("grpId")).toInt(), DataContext::getMyOrganInfo().id,
                               params.value(QStringLiteral("organId")).toInt(),
                               params.value(QStringLiteral("orderSn")).toString(),
                               params.value(QStringLiteral("refundSn")).toString());
    dialog.exec();
}

void DealMsgItemWidget::onPushButtonCloseClicked()
{
    // close() hides the card without deleting it, as this class does not set WA_DeleteOnClose, so
    // the pointer is still valid in the signal that follows. What happens to the card then is up
    // to the receiver.
    close();
    emit sgClose(this);
}
