#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Widgets the account forms build alike.
class KXAccountForms
{
public:
    // A frame without border on white.
    static QFrame *whiteFrame(QWidget *parent, const char *name);
    // A grey right-aligned row caption; width 0 leaves the width free.
    static QLabel *caption(QWidget *parent, const QString &name, const char *text, int width, int height = 0);
    // A button in the client's primary look, fixed at width x 30.
    static QPushButton *primaryButton(QWidget *parent, const char *name, const QString &text, int width);
    // The application's logo from Resources/logo.png beside the program,
    // rounded to 191 x 45; a missing file leaves the label empty.
    static void showLogo(QLabel *label);
    // The body of a small notice dialog: a form named formName filling the
    // dialog's content, holding one frame named frameName, whose column
    // (spacing 6) is returned; *frame receives the frame.
    static QVBoxLayout *noticeColumn(QWidget *content, const char *formName, const char *frameName,
                                     QFrame **frame);
};
