#pragma once

#include <QPushButton>

class QLabel;

// The presence button: a state dot, the state text and a drop-down arrow.
// States: 0 offline (disabled, no arrow), 1 online, 2 away; others ignored.
class CPushButtonOnlineState : public QPushButton
{
public:
    explicit CPushButtonOnlineState(QWidget *parent = nullptr);

    void setOnlineState(int state);
    QLabel *arrowLabel() const { return m_arrow; }

private:
    QLabel *m_dot = nullptr;
    QLabel *m_arrow = nullptr;
};
