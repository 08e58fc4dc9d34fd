#pragma once

#include "business/widgets/editors/CLineEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// Button looks of the login dialog's two special boxes.
extern const char qss_btn_login_password[];
extern const char qss_btn_login_verifycode[];

// A line edit with a lock picture at its left end and a push button at its
// right end (the password's eye, the code request). The button takes no
// focus of its own: clicking it leaves the keyboard in the box. Without
// AllowPaste nothing can be pasted (no Ctrl+V, no context menu).
template<int Width, int Height, int ButtonWidth, bool Checkable, const char *ButtonStyle, int RightGap,
         bool AllowPaste>
class CLineEditVerify : public CLineEdit
{
public:
    explicit CLineEditVerify(QWidget *parent = nullptr)
        : CLineEdit(parent)
        , m_lock(new QLabel(this))
        , m_button(new QPushButton(this))
    {
        setFixedSize(Width - 2, Height);
        m_lock->setGeometry(10, 11, 24, 24);
        m_lock->setPixmap(QPixmap(QStringLiteral(":/Resources/login/lock_normal.png")));
        m_button->setGeometry(Width - ButtonWidth - RightGap, 0, ButtonWidth, Height);
        m_button->setCheckable(Checkable);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->setStyleSheet(QString::fromLatin1(ButtonStyle));
        if (!AllowPaste)
            setContextMenuPolicy(Qt::NoContextMenu);
    }

    QPushButton *button() const { return m_button; }
    void setButtonEnable(bool enabled) { m_button->setEnabled(enabled); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!AllowPaste && event->matches(QKeySequence::Paste)) {
            event->ignore();
            return;
        }
        CLineEdit::keyPressEvent(event);
    }

private:
    QLabel *m_lock;
    QPushButton *m_button;
};

using CLineEditPassword = CLineEditVerify<312, 46, 46, true, qss_btn_login_password, 1, false>;
using CLineEditVerifyCode = CLineEditVerify<312, 46, 84, false, qss_btn_login_verifycode, 8, true>;
