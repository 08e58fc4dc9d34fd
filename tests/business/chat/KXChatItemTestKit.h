#pragma once

#include "business/chat/transcript/CKXChatViewItemTalk.h"
#include "business/conversation/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/ui/KXTestChatItems.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewScene.h"
#include "ui/IChatViewModelAccess.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

// What transcript items ask about their sender, set by the test; the send
// status is the message's own.
class KXItemModelAccess : public IChatViewModelAccess
{
public:
    QString avatar;
    bool active = true;
    QString nick = QStringLiteral("张三");
    QString organAbbr = QStringLiteral("东方");
    QString prefix;

    QString getAvatar(CKXChatViewItem *) override { return avatar; }
    bool isAvatarActive(CKXChatViewItem *) override { return active; }
    QString getNick(CKXChatViewItem *) override { return nick; }
    QString getOrganAbbr(CKXChatViewItem *) override { return organAbbr; }
    QString getTitlePrefix(CKXChatViewItem *) override { return prefix; }
    int getSendStatus(CKXChatViewItem *item) override
    {
        auto *talk = dynamic_cast<CKXChatViewItemTalk *>(item);
        return talk && talk->message() ? int(talk->message()->getSendStatus()) : -1;
    }
};

// A shown transcript of a given width and mode whose notifications are
// recorded; the access object is owned by the view.
struct KXItemTestView
{
    explicit KXItemTestView(int mode = 0, int width = 600, int height = 400, int titleMode = 1)
    {
        access = new KXItemModelAccess;
        view.configure(new CKXChatViewConfiguration(CKXChatViewMode(mode), 0, access, titleMode));
        view.resize(width, height);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("transcript not exposed");
    }

    // Paints every item once, as a repaint of the view would: items register
    // their areas while they paint.
    // The picture has the scene's size, so its pixels are scene positions.
    QImage paint()
    {
        view.updateItems();
        const QRectF sceneRect = view.chatScene()->sceneRect();
        QImage image(sceneRect.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.chatScene()->render(&painter, QRectF(QPointF(0, 0), sceneRect.size()), sceneRect);
        return image;
    }

    KXTestChatView view;
    KXItemModelAccess *access = nullptr;
};

// The platform with a logged-in user "100" and no server: enough for items,
// which ask the context who the user is.
inline void startItemContext(const QString &appDir)
{
    KXTestEnv::useAppDir(appDir);
    useFallbackFont();
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
}

// A message of the given type from a sender, owned by the caller.
inline std::unique_ptr<KXMessage> makeMessage(unsigned type, const QString &sender = QStringLiteral("200"),
                                              const QString &id = QStringLiteral("m1"))
{
    auto message = std::make_unique<KXMessage>();
    message->setID(id);
    message->setType(type);
    message->setSenderId(sender);
    message->setSessionId(QStringLiteral("s1"));
    message->setSendStatus(KXMessage::Sent);
    return message;
}

// Sends a left-button mouse event at an item position (item and scene
// coordinates agree in the transcript).
inline void sendMouse(QGraphicsItem *item, QEvent::Type type, const QPointF &pos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(pos);
    event.setScenePos(pos);
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setAccepted(true);
    item->scene()->sendEvent(item, &event);
}

// A left click: press and release at one place.
inline void click(QGraphicsItem *item, const QPointF &pos)
{
    sendMouse(item, QEvent::GraphicsSceneMousePress, pos);
    sendMouse(item, QEvent::GraphicsSceneMouseRelease, pos);
}

// The ids the view was told about since the last clear.
inline QList<int> notifiedIds(const KXTestChatView &view)
{
    QList<int> ids;
    for (const auto &entry : view.notifications)
        ids.append(entry.first);
    return ids;
}
