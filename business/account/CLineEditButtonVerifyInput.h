#pragma once

#include "business/account/CVerifyInputBase.h"

#include <QPushButton>

// A verified input with a push button between the edit and the tip; the form
// that uses it sets the button's text and wiring.
template<int EditWidth, int ButtonWidth, int Height, int Password, const char *ButtonStyle>
class CLineEditButtonVerifyInput : public CVerifyInputBase
{
public:
    explicit CLineEditButtonVerifyInput(QWidget *parent = nullptr)
        : CVerifyInputBase(parent, EditWidth, Height, Password != 0), m_button(new QPushButton(this))
    {
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setFixedSize(ButtonWidth, Height);
        m_button->setStyleSheet(QString::fromLatin1(ButtonStyle));
        layOut(m_button);
    }

    QPushButton *m_button;
};
