#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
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
// The store is bounded by byteBudget (keys plus values): a store that would
// exceed it first sweeps expired entries and is refused if that does not make
// room, so a misbehaving page cannot grow the process without limit.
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

    std::size_t bytesUsed() const;
    // The stored entry, expired or not; for inspection.
    std::optional<Item> itemOf(const std::string &key) const;

private:
    bool set(const std::string &key, const std::string &value, Duration d);
    const Item *get(const std::string &key) const;
    void deleteExpired(std::int64_t now);
    void gcLoop();

    const Duration m_defaultExpiration;
    const Duration m_gcInterval;
    const std::size_t m_byteBudget;

    mutable std::shared_mutex mu;
    std::unordered_map<std::string, Item> items;
    std::size_t m_bytes = 0;

    std::mutex m_gcMutex;
    std::condition_variable m_gcWake;
    bool m_stopGc = false;
    std::thread m_gcThread;
};

// Current time in nanoseconds since 1970-01-01 UTC.
std::int64_t cacheNowNanos();
