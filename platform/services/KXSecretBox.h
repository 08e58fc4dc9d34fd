#pragma once

#include <QString>

// Seals short secrets, such as the remembered login's password, for storage:
// AES-256-GCM under a per-user key of 32 random bytes kept in a key file that
// only its owner may read. The first seal creates the key file (mode 0600);
// an existing one that is not a regular file of this user, or that group or
// others may access, is refused and every seal or open then fails.
//
// Sealed form: "kxs1:" + base64(nonce 12 bytes + ciphertext + tag 16 bytes).
// Nothing of the key or the plain text is ever logged.
class KXSecretBox
{
public:
    explicit KXSecretBox(const QString &keyFilePath = defaultKeyFile());

    // "secret.key" in the application's per-user configuration folder.
    static QString defaultKeyFile();

    // The sealed form; empty on failure. An empty text seals to empty text.
    QString seal(const QString &plain) const;
    // false on a wrong key, a changed byte or a text not in the sealed form.
    // An empty text opens to an empty text.
    bool open(const QString &sealed, QString &plain) const;
    static bool isSealed(const QString &text);

private:
    QString m_keyFilePath;
};
