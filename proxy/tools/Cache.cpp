#include "proxy/tools/Cache.h"

#include <chrono>

std::int64_t cacheNowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Item::IsExpired() const
{
    return Expiration != 0 && cacheNowNanos() > Expiration;
}

Cache::Cache(Duration defaultExpiration, Duration gcInterval, std::size_t byteBudget)
    : m_defaultExpiration(defaultExpiration)
    , m_gcInterval(gcInterval)
    , m_byteBudget(byteBudget)
{
    m_gcThread = std::thread([this] { gcLoop(); });
}

Cache::~Cache()
{
    StopGc();
}

bool Cache::Set(const std::string &key, const std::string &value, Duration d)
{
    std::unique_lock lock(mu);
    return set(key, value, d);
}

std::optional<std::string> Cache::Get(const std::string &key) const
{
    std::shared_lock lock(mu);
    if (const Item *item = get(key))
        return item->Object;
    return std::nullopt;
}

void Cache::Add(const std::string &key, const std::string &value, Duration d)
{
    std::unique_lock lock(mu);
    if (get(key))
        throw std::runtime_error("Item " + key + " already exists");
    set(key, value, d);
}

void Cache::Replace(const std::string &key, const std::string &value, Duration d)
{
    std::unique_lock lock(mu);
    if (!get(key))
        throw std::runtime_error("Item " + key + " does't exists");
    set(key, value, d);
}

void Cache::Delete(const std::string &key)
{
    std::unique_lock lock(mu);
    auto it = items.find(key);
    if (it == items.end())
        return;
    m_bytes -= it->first.size() + it->second.Object.size();
    items.erase(it);
}

void Cache::DeleteExpired()
{
    const std::int64_t now = cacheNowNanos();
    std::unique_lock lock(mu);
    deleteExpired(now);
}

std::size_t Cache::Count() const
{
    std::shared_lock lock(mu);
    return items.size();
}

void Cache::Flush()
{
    std::unique_lock lock(mu);
    items = {};
    m_bytes = 0;
}

void Cache::StopGc()
{
    {
        std::lock_guard lock(m_gcMutex);
        m_stopGc = true;
    }
    m_gcWake.notify_all();
    if (m_gcThread.joinable())
        m_gcThread.join();
}

std::size_t Cache::bytesUsed() const
{
    std::shared_lock lock(mu);
    return m_bytes;
}

std::optional<Item> Cache::itemOf(const std::string &key) const
{
    std::shared_lock lock(mu);
    auto it = items.find(key);
    if (it == items.end())
        return std::nullopt;
    return it->second;
}

bool Cache::set(const std::string &key, const std::string &value, Duration d)
{
    if (d == 0)
        d = m_defaultExpiration;
    const std::int64_t now = cacheNowNanos();
    const std::int64_t expiration = d > 0 ? now + d : 0;

    std::size_t oldSize = 0;
    auto it = items.find(key);
    if (it != items.end())
        oldSize = key.size() + it->second.Object.size();
    const std::size_t newSize = key.size() + value.size();
    if (m_bytes - oldSize + newSize > m_byteBudget) {
        deleteExpired(now);
        it = items.find(key);
        oldSize = it != items.end() ? key.size() + it->second.Object.size() : 0;
        if (m_bytes - oldSize + newSize > m_byteBudget)
            return false;
    }
    m_bytes = m_bytes - oldSize + newSize;
    items[key] = Item{value, expiration};
    return true;
}

const Item *Cache::get(const std::string &key) const
{
    auto it = items.find(key);
    if (it == items.end() || it->second.IsExpired())
        return nullptr;
    return &it->second;
}

void Cache::deleteExpired(std::int64_t now)
{
    for (auto it = items.begin(); it != items.end();) {
        if (it->second.Expiration > 0 && now > it->second.Expiration) {
            m_bytes -= it->first.size() + it->second.Object.size();
            it = items.erase(it);
        } else {
            ++it;
        }
    }
}

void Cache::gcLoop()
{
    std::unique_lock lock(m_gcMutex);
    const auto interval = std::chrono::nanoseconds(m_gcInterval);
    auto next = std::chrono::steady_clock::now() + interval;
    while (!m_stopGc) {
        if (m_gcWake.wait_until(lock, next, [this] { return m_stopGc; }))
            break;
        lock.unlock();
        DeleteExpired();
        lock.lock();
        next += interval;
    }
}
