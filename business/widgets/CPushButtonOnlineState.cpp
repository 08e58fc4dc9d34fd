/*
 * Shows one of three presence states by setting text, dot, arrow and enabled state together,
 * starting as online.
 */
#include "business/widgets/CPushButtonOnlineState.h"

#include <QLabel>

CPushButtonOnlineState::CPushButtonOnlineState(QWidget *parent) : QPushButton(parent)
{
    m_dot = new QLabel(this);
    m_dot->setGeometry(0, 5, 10, 10);
    m_arrow = new QLabel(this);
    m_arrow->setGeometry(36, 0, 10, 20);
    m_arrow->setStyleSheet(QStringLiteral(".QLabel{border-image: url(:/Resources/mainmenu/choose.png);}"));
    setOnlineState(1);
}

void CPushButtonOnlineState::setOnlineState(int state)
{
    static const char *const texts[] = {"离线", "在线", "离开"};
    static const char *const dots[] = {"offline", "online_empty", "online_leave"};
    // Keeps the index inside both tables; any other value leaves the button showing its former
    // state.
    if (state < 0 || state > 2)
        return;
    setText(QString::fromUtf8(texts[state]));
    m_dot->setStyleSheet(
        QStringLiteral(".QLabel{border-image: url(:/Resources/mainmenu/%1.png);}").arg(QLatin1String(dots[state])));
    m_arrow->setVisible(state != 0);
    // A disabled button takes no clicks, so state 0 can only be left through another call.
    setEnabled(state != 0);
}
