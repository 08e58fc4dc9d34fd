#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The demo service's web-page package: the pages under sandbox/web, packed
// as the service delivers them (entries "static/<folder>/dist/<page>", which
// the client's page updater moves into its application folder, where
// tev-server serves them under "/static"). Its version is a digest of the
// pages, so a changed page is offered as a new package.
class KXSandboxPages
{
public:
    // The web-page folder the client's run configuration names.
    static constexpr const char *kFolder = "kx";
    // How long the 我的 page waits for the object store to take a new avatar.
    // The upload's policy expires then, so that a store that comes to it
    // later refuses it; the page says the change is not confirmed, reads
    // back what the store holds and tells that.
    static constexpr int kAvatarUploadWaitMs = 20000;

    struct Offer
    {
        QString version;
        QString url; // where the package is downloaded
    };

    KXSandboxPages() = delete;

    // The page files, relative to the package's "dist" folder.
    static QStringList pages();
    // Empty when a page cannot be read (errorString names it). The package
    // also carries sandbox.js, which tells the pages where a picture the
    // user picks is posted (the object store's bucket address, as a browser
    // form upload whose wait and policy end after kAvatarUploadWaitMs, which
    // the page reads as window.kxSandbox.avatarUploadWaitMs), so that the
    // 我的 page can change the user's avatar, and the demo records the pages
    // show (the companies' names, the notices).
    static QByteArray package(QString *version, QString *errorString, const QString &pictureStore = QString());
    // The update service's reply that offers the package.
    static QByteArray offerReply(const Offer &offer);
    // Installs the offered package into appDir with the client's own page
    // updater, as a client that asked the service would. False when nothing
    // was installed (also when that version is installed already).
    static bool install(const QString &appDir, const Offer &offer);
    // The version of the package installed in appDir; empty when none is.
    static QString installedVersion(const QString &appDir);
};
