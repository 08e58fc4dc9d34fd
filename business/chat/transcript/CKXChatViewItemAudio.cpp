/*
 * Draws a voice message as a duration text with a speaker icon, and runs the icon's animation. The
 * item is told nothing about playback: paintContent compares the message's audio state with the
 * last one it acted on and starts or stops the timer from there. Each tick then picks a frame and
 * asks for a repaint, and that repaint chooses the icon file by frame number. A state change
 * therefore takes effect at the next paint, not at the moment the message is written.
 */
#include "business/chat/transcript/CKXChatViewItemAudio.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/FileMessage.h"
#include "ui/CKXChatView.h"

#include <QPainter>
#include <QTimer>

namespace {

// Two ticks make a second. on_playingAudio() divides its tick count by 2 on that basis, so the two
// have to change together.
constexpr int kTickMs = 500;
constexpr int kFrames = 3;
constexpr int kRestFrame = 2;
// Also the offset of the icon when it stands to the right of the text.
constexpr int kDurationWidth = 45;
constexpr int kAudioLineHeight = 20;

} // namespace

// Without a message there is no timer, which is why the animation methods test for it. The frame
// starts at -1, which names no frame of the cycle; m_lastAudioState starts at 0, so a first paint
// in state 1 or 2 counts as a change and sets a real frame before the icon name is built.
CKXChatViewItemAudio::CKXChatViewItemAudio(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemTalk(message, data, parent)
    , m_playTimer(nullptr)
    , m_duration(0)
    , m_ticks(0)
    , m_frame(-1)
    , m_lastAudioState(0)
{
    m_itemType = ChatItem::AudioItem;
    if (!message)
        return;
    m_playTimer = new QTimer;
    m_playTimer->setInterval(kTickMs);
    connect(m_playTimer, &QTimer::timeout, this, &CKXChatViewItemAudio::on_playingAudio);
    // Fractions are cut off: "4.9" counts as 4 seconds. Text that is no number gives 0, which
    // paints no duration and ends an animation at its first tick.
    m_duration = int(static_cast<FileMessage *>(message)->audioLength().toDouble());
}

CKXChatViewItemAudio::~CKXChatViewItemAudio()
{
    // The timer has no parent object, so it is released here.
    delete m_playTimer;
}

QString CKXChatViewItemAudio::getSelectedText()
{
    return QString();
}

bool CKXChatViewItemAudio::isAnimating() const
{
    return m_playTimer && m_playTimer->isActive();
}

void CKXChatViewItemAudio::startPlayAnimation()
{
    if (!m_playTimer)
        return;
    if (m_playTimer->isActive())
        stopPlayAnimation();
    m_ticks = 0;
    setAnimationFrame(0);
    m_playTimer->start();
}

void CKXChatViewItemAudio::stopPlayAnimation()
{
    if (m_playTimer)
        m_playTimer->stop();
    m_ticks = 0;
    setAnimationFrame(kRestFrame);
}

// update() only schedules a paint, so this may be called from inside paintContent; the repaint
// then finds the state already recorded and does not restart anything.
void CKXChatViewItemAudio::setAnimationFrame(int frame)
{
    m_frame = frame;
    update();
}

void CKXChatViewItemAudio::on_playingAudio()
{
    ++m_ticks;
    // With a duration of 3, ticks 1 to 5 halve to 0, 1, 1, 2, 2 and move the frame on; tick 6
    // gives 3 and stops the animation after three seconds.
    if (m_ticks / 2 < m_duration)
        setAnimationFrame((m_frame + 1) % kFrames);
    else
        stopPlayAnimation();
}

QSize CKXChatViewItemAudio::measureContent(int)
{
    // 61 is the 45 of the duration plus 16 for the icon; 73 x 32 adds the 6 pixels that
    // paintContent takes off each side.
    return viewMode() == 0 ? QSize(61, 20) : QSize(73, 32);
}

void CKXChatViewItemAudio::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView || !m_message)
        return;
    const QRectF inner = m_contentRect.adjusted(6, 6, -6, -6);
    const int state = static_cast<FileMessage *>(m_message)->audioState();
    painter->save();
    painter->setFont(m_pChatView->getTextFont());
    // State 0 changes the colour of the duration and also leaves out the icon further down.
    if (state == 0)
        painter->setPen(m_pChatView->getAudioErrorColor());
    else
        painter->setPen(isMine() ? m_pChatView->getTextSelfColor() : m_pChatView->getTextOtherColor());

    QString iconName;
    double iconX;
    const QString duration = m_duration > 0 ? QString::number(m_duration) + QLatin1Char('"') : QString();
    if (m_leftLayout) {
        iconName = isMine() ? QStringLiteral(":/trv/Resources/trv/AudioONLeftSelf")
                            : QStringLiteral(":/trv/Resources/trv/AudioONLeft");
        iconX = inner.left();
        painter->drawText(QRectF(inner.left() + 16, inner.top(), kDurationWidth, kAudioLineHeight),
                          Qt::AlignRight | Qt::AlignVCenter, duration);
    } else {
        iconName = QStringLiteral(":/trv/Resources/trv/AudioONRight");
        iconX = inner.left() + kDurationWidth;
        painter->drawText(QRectF(inner.left(), inner.top(), kDurationWidth, kAudioLineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, duration);
    }
    if (state != 0) {
        // Acts once for each change, since a paint can come at any time and would otherwise
        // restart a running animation. It has to come before the icon is fetched: a voice that has
        // just begun to play is then drawn with frame 0 in this same paint.
        if (state != m_lastAudioState) {
            if (state == 1)
                stopPlayAnimation();
            else if (state == 2)
                startPlayAnimation();
            m_lastAudioState = state;
        }
        const QImage icon = ChatPictureCache::plain(QStringLiteral("%1%2.png").arg(iconName).arg(m_frame));
        if (!icon.isNull())
            painter->drawImage(QPointF(iconX, inner.top() + (kAudioLineHeight - icon.height()) / 2.0), icon);
    }
    painter->restore();
    // Added in every state, so the bubble reports play even when no icon is drawn.
    addArea(ChatItem::AudioPlayEvent, inner);
}
