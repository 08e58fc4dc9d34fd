#pragma once

#include <QString>

// Rules of the registration form that need no window.
class KXRegisterRules
{
public:
    // The short name the service gets for a company name: the two characters
    // before the last "汽修" (else "修理厂") followed by that word, else the
    // last six characters.
    static QString shortName(const QString &organName);

    // An object key for a company picture that no other upload shares, even
    // two of one company in the same second: "organ/<id>_<seconds>_<unique>"
    // followed by "." and the suffix of the chosen file as it is written.
    static QString organPhotoKey(const QString &organId, const QString &localFile);
    // The local copy of a company picture: the user's "Organize" folder (the
    // shared rec/files/Organize before a login) and the key's file name;
    // empty for an empty key.
    static QString organPhotoCachePath(const QString &key);
};
