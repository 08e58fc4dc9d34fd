#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Answers the real friend group choosers (FriendTypePage) as they come up
// modal: once a chooser's groups are in, it clicks the group with the given
// id and OK, or Cancel for 0. What a chooser's hint row shows is taken as
// the chooser is deleted, so a test can read the hint of a chooser that a
// follow-up kept hidden until its answer.
class KXChooserDriver : public QObject
{
public:
    explicit KXChooserDriver(int groupId, QObject *parent = nullptr);

    struct Hint
    {
        bool shown = false;
        QString text;
        QString process;          // the process button's text
        bool processShown = true; // not hidden by the dialog
    };
    int answered = 0; // choosers answered so far
    Hint lastHint;    // of the last chooser deleted

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    QTimer m_timer;
    int m_groupId;
};
