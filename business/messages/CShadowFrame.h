#pragma once

#include <QFrame>

// A frame whose border is drawn from four shadow pictures around an inner
// area that takes all the remaining room.
class CShadowFrame : public QFrame
{
public:
    explicit CShadowFrame(QWidget *parent = nullptr);

    QFrame *innerArea() const { return m_inner; }

private:
    QFrame *m_inner = nullptr;
};
