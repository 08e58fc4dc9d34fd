#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the client's modal message boxes as they come up, with the button
// of the given object name ("msgBox_btnOk", "msgBox_btnYes",
// "msgBox_btnCancel"), and keeps their texts in order. Polls on a short timer,
// which also runs inside the boxes' own event loops.
class KXBoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit KXBoxAnswerer(QObject *parent = nullptr);

    void setAnswer(const QString &buttonName) { m_answer = buttonName; }
    // For any other modal dialog: the button of this name is clicked and the
    // dialog's class name recorded in dialogs.
    void setDialogAnswer(const QString &buttonName) { m_dialogAnswer = buttonName; }
    QStringList dialogs;
    QStringList texts;  // the text of each answered box
    QStringList titles; // and its title

private:
    void poll();
    QTimer m_timer;
    QString m_answer = QStringLiteral("msgBox_btnOk");
    QString m_dialogAnswer;
};
