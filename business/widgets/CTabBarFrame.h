/*
 * Declares a QFrame with an empty initWindow() called on construction.
 */
#pragma once

#include <QFrame>

// A plain frame.
class CTabBarFrame : public QFrame
{
public:
    // initWindow() is not virtual, so a subclass's own version is not called from here.
    explicit CTabBarFrame(QWidget *parent = nullptr);

protected:
    void initWindow() {}
};
