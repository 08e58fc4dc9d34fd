/*
 * Keeps the entries in a hash map and the expiring ones also in an index ordered by expiry time,
 * with a running byte total for both. Public methods that touch these take mu, shared for reading
 * and exclusive for changes; the lowercase helpers set, get, erase and deleteExpired rely on the
 * caller's lock. Map, index and total change together, so an entry with a nonzero Expiration has
 * one index node. A sweep thread calls DeleteExpired at each interval and sleeps under a mutex of
 * its own, so its waiting does not block the store.
 */
#include "proxy/tools/Cache.h"

#include <chrono>
#include <limits>
#include <utility>

namespace {

// What glibc's malloc takes for a request of n bytes: a size word in front,
// rounded up to 16 bytes, at least 32.
constexpr std::size_t heapBlock(std::size_t n)
{
    // With an 8-byte size_t, 24 bytes give (24 + 8 + 15) / 16 * 16 = 32, and 25 bytes give 48.
    const std::size_t block = (n + sizeof(std::size_t) + 15) / 16 * 16;
    return block < 32 ? 32 : block;
}

// A std::string keeps up to 15 characters inside itself (libstdc++);
// a longer one holds a heap block of its length plus the terminator.
constexpr std::size_t kInlineChars = 15;

std::size_t stringHeapBytes(const std::string &s)
{
    return s.size() <= kInlineChars ? 0 : heapBlock(s.size() + 1);
}

} // namespace

std::int64_t cacheNowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Item::IsExpired() const
{
    // The expiry instant itself still counts as alive; deleteExpired uses the same strict
    // comparison.
    return Expiration != 0 && cacheNowNanos() > Expiration;
}

Cache::Cache(Duration defaultExpiration, Duration gcInterval, std::size_t byteBudget)
    : m_defaultExpiration(defaultExpiration)
    , m_gcInterval(gcInterval)
    , m_byteBudget(byteBudget)
{
    // Started in the body, when all members the sweep uses are constructed.
    m_gcThread = std::thread([this] { gcLoop(); });
}

Cache::~Cache()
{
    // The thread uses this object's members, and destroying a joinable std::thread terminates the
    // program, so it is joined first.
    StopGc();
}

std::size_t Cache::entryCost(const std::string &key, const std::string &value, bool expires)
{
    // A hash node holds the next pointer, the pair and the cached hash; the
    // bucket array holds up to two pointers per entry after it has grown.
    constexpr std::size_t node = heapBlock(sizeof(void *) + sizeof(Map::value_type) + sizeof(std::size_t));
    constexpr std::size_t buckets = 2 * sizeof(void *);
    // A tree node: colour, parent, left and right, then the pair.
    constexpr std::size_t indexNode = heapBlock(4 * sizeof(void *) + sizeof(ExpiryIndex::value_type));
    return node + buckets + (expires ? indexNode : 0) + stringHeapBytes(key) + stringHeapBytes(value);
}

bool Cache::Set(const std::string &key, const std::string &value, Duration d)
{
    std::unique_lock lock(mu);
    return set(key, value, d);
}

std::optional<std::string> Cache::Get(const std::string &key) const
{
    std::shared_lock lock(mu);
    // Under the shared lock an expired entry is only reported as missing and stays in the map. The
    // value is copied out before the lock is released.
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
    if (it != items.end())
        erase(it);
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
    // The index points at keys inside the map's nodes, so it is emptied first.
    m_expiry.clear();
    items = {};
    m_bytes = 0;
}

void Cache::StopGc()
{
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the sweep
        // thread's test of the flag and its wait.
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

std::size_t Cache::expiryChecks() const
{
    std::shared_lock lock(mu);
    return m_expiryChecks;
}

std::optional<Item> Cache::itemOf(const std::string &key) const
{
    std::shared_lock lock(mu);
    auto it = items.find(key);
    if (it == items.end())
        return std::nullopt;
    return it->second.item;
}

bool Cache::set(const std::string &key, const std::string &value, Duration d)
{
    if (d == 0)
        d = m_defaultExpiration;
    const std::int64_t now = cacheNowNanos();
    std::int64_t expiration = 0;
    // Comparing d with the room left keeps now + d from overflowing. A negative d also leaves
    // expiration at 0.
    if (d > 0 && d <= std::numeric_limits<std::int64_t>::max() - now)
        expiration = now + d;
    // A larger duration ends after the clock's last instant: never.

    const std::size_t newCost = entryCost(key, value, expiration != 0);
    auto it = items.find(key);
    const auto oldCost = [&] {
        return it == items.end() ? 0 : entryCost(key, it->second.item.Object, it->second.item.Expiration != 0);
    };
    // The total already holds the old entry's cost, so replacing counts only the difference: 1000
    // used, 200 old and 300 new give 1100.
    if (m_bytes - oldCost() + newCost > m_byteBudget) {
        deleteExpired(now);
        // The removal may have erased this very entry and left the iterator invalid, so it is
        // looked up again. If the store is still refused, an old value that is alive stays as it
        // was.
        it = items.find(key);
        if (m_bytes - oldCost() + newCost > m_byteBudget)
            return false;
    }
    m_bytes = m_bytes - oldCost() + newCost;

    if (it == items.end())
        it = items.emplace(key, Entry{}).first;
    Entry &entry = it->second;
    // The old index node goes before Expiration is overwritten, as that field tells whether the
    // stored iterator is valid.
    if (entry.item.Expiration != 0)
        m_expiry.erase(entry.expiry);
    // A fresh string, so that its heap block is the size the budget counts.
    entry.item.Object = std::string(value);
    entry.item.Expiration = expiration;
    // The index keeps a pointer to the key in the map's node. A rehash does not move nodes, so the
    // pointer holds until the entry is erased.
    if (expiration != 0)
        entry.expiry = m_expiry.emplace(expiration, &it->first);
    return true;
}

const Item *Cache::get(const std::string &key) const
{
    auto it = items.find(key);
    if (it == items.end() || it->second.item.IsExpired())
        return nullptr;
    // The pointer is good only while the caller holds mu.
    return &it->second.item;
}

void Cache::erase(Map::iterator it)
{
    const Item &item = it->second.item;
    // The index iterator lives in the map's node, so it is used before the node goes. The cost is
    // worked out from the same fields as in set, so the total drops by what was added.
    if (item.Expiration != 0)
        m_expiry.erase(it->second.expiry);
    m_bytes -= entryCost(it->first, item.Object, item.Expiration != 0);
    items.erase(it);
}

void Cache::deleteExpired(std::int64_t now)
{
    // The earliest expiry comes first, so the loop stops at the first live entry: with 3 expired
    // among 1000 expiring entries it looks at 4.
    while (!m_expiry.empty()) {
        ++m_expiryChecks;
        const auto first = m_expiry.begin();
        if (!(now > first->first))
            break;
        erase(items.find(*first->second));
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
        // The sweep runs without m_gcMutex, so StopGc can set its flag meanwhile.
        lock.unlock();
        DeleteExpired();
        lock.lock();
        // The deadline advances from the previous one, not from now, so the time a sweep takes
        // adds no drift; after a long sweep the next wait may end at once.
        next += interval;
    }
}
