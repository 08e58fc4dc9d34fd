#pragma once

#include <QString>

class CKXRichEdit;
class CReadFailedLine;
class ChatRoomWidget;
class CTRVGraphicsView;
class MsgTransferWidget;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// The widgets of the chat page, built in code as a Designer form would be:
// every widget carries its object name, so the page binds its on_<name>_
// slots by name. The widgets belong to the page they were set up on.
class ChatPageForm
{
public:
    void setupUi(QWidget *page);

    // The send area's style with the given background (it follows the
    // input box's focus).
    static QString sendBoxStyle(const QString &background);

    QLabel *labelOrgan1 = nullptr;
    QLabel *labelNick1 = nullptr;
    QLabel *labelOrgan2 = nullptr;
    QLabel *labelNick2 = nullptr;
    QLabel *labelTitle = nullptr;
    QLabel *labelGroup = nullptr;
    QPushButton *pushButtonEditTitle = nullptr;
    QWidget *widgetSpace = nullptr;
    QGroupBox *groupBoxTitleMenu = nullptr;
    QGroupBox *groupBoxChatView = nullptr;
    CReadFailedLine *historyReadFailed = nullptr; // above the transcript
    CTRVGraphicsView *graphicsViewChat = nullptr;
    QGroupBox *groupBoxSendmsg = nullptr;
    CKXRichEdit *textEditSendMsg = nullptr;
    QWidget *widgetQuickReply = nullptr; // holds the quick-reply row of service staff
    MsgTransferWidget *widgetTransferMsg = nullptr;
    QGridLayout *gridLayoutChatDetail = nullptr;
    QGroupBox *groupBoxMoreDetail = nullptr;
    QTabWidget *tabWidgetMoreDetail = nullptr;
    ChatRoomWidget *widgetChatRoom = nullptr; // the member panel of rooms

private:
    QGroupBox *setupTitle(QWidget *parent);
    void setupSendArea(const QString &scrollBarStyle, QWidget *page);
};
