#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

class ChatSession;
class KXUser;
class QIconMenuButton;
class QWidget;

// The title line of the session chat page: the labels that name the
// conversation and the title menu of business actions, both chosen by the
// kind of session and the user's part in it, and the pinned state. The
// buttons live in the page's menu box; their clicks are reported, the page
// decides what they do.
//
// GUI thread only. Users the context lacks are fetched in the background
// once; their arrival makes the page rebuild the title.
class MsgChatTitleBar : public QObject
{
    Q_OBJECT
public:
    // Title-menu buttons, as flags of addButtons().
    enum Button {
        BtnQuote = 0x1,
        BtnTransferOrder = 0x2,
        BtnComplain = 0x4,
        BtnExitChat = 0x8,
        BtnGroupChat = 0x10,
        BtnEditTitle = 0x20,
        BtnChatMember = 0x40,
        BtnChatStick = 0x80,
        BtnOrganDetail = 0x100,
        BtnPurchase = 0x400,
    };

    // page: the chat page, whose base buttons (phone, apply-stick, quick
    // reply) the title shows; menuBox: the box the menu buttons go into.
    MsgChatTitleBar(QWidget *page, QWidget *menuBox, QString sessionId);
    ~MsgChatTitleBar() override;

    // Rebuilds the menu for the session as it is now; the labels of the
    // title line.
    QStringList rebuild(ChatSession *session);
    void addButtons(int flags);
    void clear();
    void setStuck(bool stuck);
    QStringList names() const; // the menu buttons from left to right
    QIconMenuButton *button(Button which) const; // null while not shown

    // A user the context knows; one the context lacks is fetched in the
    // background once, and its arrival rebuilds the title.
    KXUser *knownUser(const QString &buid);

signals:
    void sgClicked(int button); // a Button other than BtnChatStick
    void sgStickToggled(bool stuck); // by the user, not by setStuck()

private:
    QIconMenuButton *makeButton(const QString &name, const QString &tip, int width);
    void showBaseButton(const char *name);

    QWidget *m_page;
    QWidget *m_menuBox;
    QString m_sessionId;
    bool m_stuck = false;
    QMap<int, QIconMenuButton *> m_buttons; // by Button
    QSet<QString> m_requestedUsers;
};
