/*
 * Keeps a duplicate-free list of the object pointers that a derived class admits through
 * acceptData, and beside it the result of the last filter call. Adding, deleting and re-evaluating
 * ignore a type other than the list's own. One mutex guards both lists, the name and the context
 * pointer, while m_type is set only at construction and read without it.
 */
#include "platform/core/ListManager.h"

#include "platform/core/IContextService.h"
#include "platform/core/ValueObject.h"

ListManager::ListManager(unsigned type)
    : m_type(type)
{
}

ListManager::~ListManager() = default;

void ListManager::setName(const QString &name)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_name = name;
}

void ListManager::setContextService(IContextService *context)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_contextService = context;
}

QString ListManager::getName() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_name;
}

unsigned ListManager::getType() const
{
    return m_type;
}

void ListManager::addData(unsigned type, void *object)
{
    if (type != m_type)
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    if (acceptData(object) && !m_data.contains(object))
        m_data.append(object);
}

void ListManager::delData(unsigned type, void *object)
{
    if (type != m_type)
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    if (acceptData(object))
        m_data.removeAll(object);
}

void ListManager::setData(unsigned type, void *object)
{
    if (type != m_type)
        return;
    bool changed = false;
    bool added = false;
    QString name;
    IContextService *context = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        const bool accepted = acceptData(object);
        const bool present = m_data.contains(object);
        // Only a change of membership is reported: a listed object that acceptData now rejects
        // leaves with added still false, and one that stays in or out raises no event.
        if (!present && accepted) {
            m_data.append(object);
            changed = added = true;
        } else if (present && !accepted) {
            m_data.removeAll(object);
            changed = true;
        }
        // Copied out so that OnDataUpdate runs after the lock is released: the mutex is not
        // recursive, and a handler reading this list would otherwise deadlock.
        name = m_name;
        context = m_contextService;
    }
    // Every list type holds value objects, whose id is what the event carries.
    if (changed && context) {
        const QString id = static_cast<ValueObject *>(object)->getID();
        context->OnDataUpdate(name, id, added);
    }
}

bool ListManager::filter(QHash<QString, QVariant> conditions)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // Rebuilt from nothing on each call; later additions and removals leave this result as it is
    // until the next one.
    m_filtered.clear();
    for (void *object : qAsConst(m_data)) {
        if (matchFilter(object, conditions))
            m_filtered.append(object);
    }
    return true;
}

int ListManager::getDataIndex(void *object) const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_data.indexOf(object);
}

QList<void *> ListManager::getDataList() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_data;
}

QList<void *> ListManager::getFilterList() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_filtered;
}
