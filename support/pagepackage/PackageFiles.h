#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// File steps of installing a package of files over an installed tree, shared
// by the client's web-page updater and the updater program. Paths use "/".
//
// Every entry of an archive must stay beneath the target folder: an entry
// that is absolute, holds "..", a drive or a backslash, or is a symbolic
// link, refuses the whole archive before anything is written.

// Extracts every entry into target; returns "<target>/<entry>" for each
// entry (folders included) in archive order. ok is false, and nothing is
// kept, when the archive cannot be read or an entry is refused.
QStringList unzipArchive(const QString &archive, const QString &target, bool *ok = nullptr);

// For each extracted file whose counterpart under targetRoot exists, copies
// that installed file into backupDir (same relative path) and records
// installed path -> backup path. False when a copy fails.
bool backupFiles(const QString &backupDir, const QString &unpackDir, const QString &targetRoot,
                 const QStringList &extracted, QMap<QString, QString> &backups);

// Puts back every backed-up file that was moved over (in moved) or lost
// (missing). Returns true when every one came back.
bool restoreFiles(const QMap<QString, QString> &backups, const QStringList &moved);

// Removes folder with its content when it exists, then creates it.
void recreateDir(const QString &folder);

// Moves every file under source to the same place under target, replacing
// installed files in one step each, so a failed move leaves the installed
// file as it was. Appends each replaced or added target path to moved;
// returns false when any file could not be moved.
bool moveFiles(const QString &source, const QString &target, QStringList &moved);

// Lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
QString fileSha256(const QString &path);
