#pragma once

#include <QString>

class ApiResponseHeader;

// What the server said to a write action (one that asks it to change
// something): yes, no (with its message when it sent one), or nothing usable
// (no connection, a time-out, a reply that does not read).
class WriteVerdict
{
public:
    enum class Kind { Agreed, Refused, NoAnswer };

    static WriteVerdict agreed() { return WriteVerdict(Kind::Agreed, QString()); }
    static WriteVerdict refused(const QString &message = QString()) { return WriteVerdict(Kind::Refused, message); }
    static WriteVerdict noAnswer() { return WriteVerdict(Kind::NoAnswer, QString()); }
    // Agreed on "retCode" 200 with a body that reads; no answer when the
    // exchange delivered no reply or a reply that does not fit its record;
    // refused with the server's message otherwise. A refusal because the
    // account was signed in elsewhere is told by the application itself
    // (it restarts), so the action says nothing of it.
    static WriteVerdict of(const ApiResponseHeader &response);

    Kind kind() const { return m_kind; }
    bool isAgreed() const { return m_kind == Kind::Agreed; }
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
