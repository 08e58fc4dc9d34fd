#pragma once

#include <QString>

class ApiResponseHeader;

// What the server said to a write action (one that asks it to change
// something): yes; yes with an answer that does not read (the change was
// made, what the server answered with is not known); no (with its message
// when it sent one); or nothing usable (no connection, a time-out, a reply
// whose envelope does not read).
class WriteVerdict
{
public:
    enum class Kind { Agreed, AgreedUnread, Refused, NoAnswer };

    static WriteVerdict agreed() { return WriteVerdict(Kind::Agreed, QString()); }
    static WriteVerdict agreedUnread() { return WriteVerdict(Kind::AgreedUnread, QString()); }
    static WriteVerdict refused(const QString &message = QString()) { return WriteVerdict(Kind::Refused, message); }
    static WriteVerdict noAnswer() { return WriteVerdict(Kind::NoAnswer, QString()); }
    // Agreed on "retCode" 200 with a body that reads; agreed unread on a
    // "retCode" 200 whose body does not fit its record; no answer when the
    // exchange delivered no reply; refused with the server's message
    // otherwise. A refusal because the
    // account was signed in elsewhere is told by the application itself
    // (it restarts), so the action says nothing of it.
    static WriteVerdict of(const ApiResponseHeader &response);

    Kind kind() const { return m_kind; }
    bool isAgreed() const { return m_kind == Kind::Agreed; }
    // The server made the change but its answer does not read: a retry
    // would make it twice.
    bool isUnread() const { return m_kind == Kind::AgreedUnread; }
    // Whether the user is told of it by the action (false when agreed, and
    // for a refusal the application tells on its own).
    bool isToBeTold() const { return m_kind != Kind::Agreed && !m_toldElsewhere; }
    // The server's own message; empty when it sent none.
    const QString &message() const { return m_message; }
    // What the user reads: the server's message; else, for a refusal, the
    // action's own text when it has one; else the text for its kind.
    QString text(const QString &actionText = QString()) const;

    // The one text of a write action that got no answer.
    static QString noAnswerText();
    // The text of an answer that does not read, true of a read and a write.
    static QString unreadText();
    // What a write action whose yes did not read tells: the change is made;
    // reloaded when the action reloaded what it changed from the server.
    static QString unreadWriteText(bool reloaded);
    // A refusal that came without a message and an action without a text of its own.
    static QString refusedText();

private:
    WriteVerdict(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {
    }

    Kind m_kind;
    QString m_message;
    bool m_toldElsewhere = false;
};
