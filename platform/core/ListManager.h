#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <mutex>

class IContextService;

// A named list over the context's objects of one value type (0 user,
// 1 organisation, 2 session, 4 union), kept current by the context. The client
// derives from it. The pointers are the context's objects; the list owns none.
// A lock of its own lets the GUI thread read while the IM thread changes it;
// acceptData and matchFilter run under that lock and must not call back into
// the list.
class ListManager
{
public:
    explicit ListManager(unsigned type);
    virtual ~ListManager();

    virtual bool acceptData(void *object) = 0;
    virtual bool matchFilter(void *object, QHash<QString, QVariant> filter) = 0;

    void setName(const QString &name);
    // Where admissions and dismissals are reported; the context service sets
    // itself when the list is defined. Without one nothing is reported.
    void setContextService(IContextService *context);
    QString getName() const;
    unsigned getType() const;

    void addData(unsigned type, void *object);
    void delData(unsigned type, void *object);
    // Re-evaluates one object; admission raises event 12, dismissal event 13.
    void setData(unsigned type, void *object);
    bool filter(QHash<QString, QVariant> filter);
    int getDataIndex(void *object) const;
    QList<void *> getDataList() const;
    QList<void *> getFilterList() const;

private:
    mutable std::mutex m_mutex;
    QList<void *> m_data;
    QList<void *> m_filtered;
    QString m_name;
    IContextService *m_contextService = nullptr;
    unsigned m_type;
};
