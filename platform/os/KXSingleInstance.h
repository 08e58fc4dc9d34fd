#pragma once

#include <QString>

#include <memory>

// A key that one process of this user at a time may hold, with a short text
// that other processes can read while it is held. The key is a lock kept by
// the kernel on a file in the user's runtime folder, so a holder that dies,
// however it dies, gives the key up at once. One object holds at most one key;
// destroying it releases the key. Not thread-safe: use from one thread.
class KXSingleInstance
{
public:
    static constexpr int kMaxDataBytes = 1023; // UTF-8 bytes

    KXSingleInstance();
    ~KXSingleInstance();

    // False when this object already holds a key, the key is held elsewhere
    // (another process or another object of this one), data is longer than
    // kMaxDataBytes, or the files cannot be written; errorString() says which.
    bool take(const QString &key, const QString &data);
    void release();
    bool isHolding() const;
    QString errorString() const;

    // Whether any object in any process holds the key. Never takes it.
    static bool isKeyTaken(const QString &key, QString *error = nullptr);

    // The text stored by the key's holder (empty, not null, when it stored
    // none); a null text when nobody holds the key.
    static QString data(const QString &key, QString *error = nullptr);

    // Gives up every key this process holds without freeing anything.
    // Async-signal-safe: meant for the crash handler.
    static void abandonAllForCrash() noexcept;

    // Base name of the key's files, the same in every process.
    static QString fileBaseName(const QString &key);

    // Whether data fits into kMaxDataBytes of UTF-8.
    static bool fitsData(const QString &data);

private:
    class Private;
    std::unique_ptr<Private> d;
};
