#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <map>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>

// One stored entry. Expiration is in nanoseconds since 1970-01-01 UTC; 0 means
// the entry never expires.
struct Item
{
    std::string Object;
    std::int64_t Expiration = 0;

    bool IsExpired() const;
};

// In-memory key/value store with per-entry expiry and a sweep thread that
// removes expired entries every sweep interval. All operations are safe to
// call from any thread. Durations are signed nanoseconds: 0 means the default
// expiration, a negative one means "never expires".
//
// The store is bounded by byteBudget, which counts what an entry costs in
// memory (its key, its value and the bookkeeping around them, see
// entryCost()): a store that would exceed it first removes expired entries
// and is refused if that does not make room, so a misbehaving page cannot
// grow the process without limit. Expired entries are found through an index
// ordered by expiry, so neither a refused store nor the sweep walks the
// entries that are still alive.
//
// A duration that would carry the expiry past what the clock can count
// (about the year 2262) means "never expires".
class Cache
{
public:
    using Duration = std::int64_t;

    static constexpr std::size_t kDefaultByteBudget = 64u * 1024u * 1024u;

    Cache(Duration defaultExpiration, Duration gcInterval,
          std::size_t byteBudget = kDefaultByteBudget);
    ~Cache(); // stops the sweep if StopGc() was not called
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;

    // false only when the entry does not fit in the byte budget.
    bool Set(const std::string &key, const std::string &value, Duration d);
    std::optional<std::string> Get(const std::string &key) const;
    // Throw std::runtime_error with "Item <key> already exists" /
    // "Item <key> does't exists"; test and store happen under one lock.
    void Add(const std::string &key, const std::string &value, Duration d);
    void Replace(const std::string &key, const std::string &value, Duration d);
    void Delete(const std::string &key);
    void DeleteExpired();
    // Expired entries the sweep has not removed yet are counted.
    std::size_t Count() const;
    void Flush();
    // Ends the sweep for good; later calls do nothing.
    void StopGc();

    // What the budget counts for an entry: its key and value with the heap
    // blocks that hold them, the map node, its share of the bucket array
    // and, for an entry that expires, its node in the expiry index.
    static std::size_t entryCost(const std::string &key, const std::string &value, bool expires);

    std::size_t bytesUsed() const;
    // Entries the removal of expired ones has looked at since the cache was
    // made; for inspection.
    std::size_t expiryChecks() const;
    // The stored entry, expired or not; for inspection.
    std::optional<Item> itemOf(const std::string &key) const;

private:
    using ExpiryIndex = std::multimap<std::int64_t, const std::string *>;
    struct Entry
    {
        Item item;
        ExpiryIndex::iterator expiry; // valid while item.Expiration != 0
    };
    using Map = std::unordered_map<std::string, Entry>;

    bool set(const std::string &key, const std::string &value, Duration d);
    const Item *get(const std::string &key) const;
    void erase(Map::iterator it);
    void deleteExpired(std::int64_t now);
    void gcLoop();

    const Duration m_defaultExpiration;
    const Duration m_gcInterval;
    const std::size_t m_byteBudget;

    mutable std::shared_mutex mu;
    Map items;
    ExpiryIndex m_expiry;
    std::size_t m_bytes = 0;
    std::size_t m_expiryChecks = 0;

    std::mutex m_gcMutex;
    std::condition_variable m_gcWake;
    bool m_stopGc = false;
    std::thread m_gcThread;
};

// Current time in nanoseconds since 1970-01-01 UTC.
std::int64_t cacheNowNanos();
