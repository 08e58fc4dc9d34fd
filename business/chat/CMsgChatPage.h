#pragma once

#include "business/api/records/AppMenu.h"
#include "business/widgets/CWidgetBase.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXFileInfo.h"

#include <QMap>

class CKXListItem;
class CMsgChatList;
class KXAdsBrowser;
class KXNewsBrowser;
class QFrame;
class QHBoxLayout;
class QIconMenuButton;
class QLabel;
class QStackedWidget;

// The message page of the main window: shortcut buttons and the conversation
// list on the left; on the right one stack with the empty page, the notice
// views, the news page, the audio page, the landing tools page and a chat
// view for every conversation opened so far. Chat views are made on the
// first click and destroyed when their conversation is closed or deleted;
// the notice views are shared and live as long as the page. GUI thread only.
class CMsgChatPage : public CWidgetBase
{
    Q_OBJECT
public:
    // Stack indexes of the fixed pages.
    enum Page { PageNone = 0, PageSystem, PageNews, PageDeal, PageDAK, PageBusiGroup, PageZIB, PageAudio };

    explicit CMsgChatPage(QWidget *parent = nullptr);
    ~CMsgChatPage() override;

    QStackedWidget *stack() const { return m_stack; }
    CMsgChatList *chatList() const { return m_chatList; }
    KXAdsBrowser *landingPage() const { return m_landingPage; }
    QIconMenuButton *newsButton() const { return m_newsButton; }
    QIconMenuButton *shortcutButton(const QString &code) const { return m_buttons.value(code); }
    // The notice view of a notice type; null for other types.
    QWidget *noticeView(int noticeType) const;

protected slots:
    void OnChatItemStick(CKXListItem *pItem, bool bStick);
    void OnChatItemClicked(CKXListItem *pItem);
    void OnCloseSession(CKXListItem *pItem);
    void onCloseSession(QString qsSessionID);
    void onNotifyMsgNum();
    void onEventMessage(uint type, KXEventMessage msg);
    void onShortcutMenuClicked(QIconMenuButton *pButton, AppMenu menu);
    void OnDownloadShortcutMenuIconFinished(KXFileInfo file, uint ret);

private:
    void setupForm();
    void InitWindow();
    void initShortcutMenus();
    void dropLandingPage();
    void releaseView(CKXListItem *row);
    bool isSharedView(QWidget *view) const;
    QString shortcutIconPath(const QString &code) const;

    QFrame *m_frameMenu = nullptr;
    QHBoxLayout *m_layoutMenu = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_labelEmpty = nullptr;
    QWidget *m_pageNone = nullptr;
    KXNewsBrowser *m_pageNews = nullptr;
    QMap<int, QWidget *> m_noticeViews;
    CMsgChatList *m_chatList = nullptr;

    CKXListItem *m_currentItem = nullptr;
    QIconMenuButton *m_newsButton = nullptr;
    KXAdsBrowser *m_landingPage = nullptr;
    QMap<QString, QIconMenuButton *> m_buttons;
    QString m_iconFolder;
};
