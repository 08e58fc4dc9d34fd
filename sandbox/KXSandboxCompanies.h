#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The demo replies about the companies around the user, consistent with
// KXSandboxData's people, companies and conversations: each company's
// employees and the user's colleagues, the friend companies, the business
// groups with their members and announcements, the tags and the companies
// carrying them, the companies the add-friend search finds, the waiting
// friend request and the inquiries of each conversation.
class KXSandboxCompanies
{
public:
    // An answer of the JSON-API: to every request to path when `when` is
    // empty, else to those whose body contains it (these go first).
    struct Route
    {
        QString path;
        QString when;
        QByteArray reply;
    };

    KXSandboxCompanies() = delete;

    static QList<Route> routes(const QDateTime &now);

    // The tags of the user's company, each with the companies it marks.
    struct Tag
    {
        int id = 0;
        QString name;
        QList<int> organs;
    };
    static QList<Tag> tags();
    // The business groups the user's company belongs to, the one it runs
    // among them.
    struct Union
    {
        int id = 0;
        QString name;
        QString abbreviation;
        int owner = 0; // the company that runs it
        QList<int> members;
    };
    static QList<Union> unions();
};
