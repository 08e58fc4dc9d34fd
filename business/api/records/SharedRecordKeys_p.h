#pragma once

#include "business/api/records/RecordKeys_p.h"

// Tables of records that spell exactly the same keys with members of the same
// names; each record's source instantiates the one it uses.

// A list body whose only key is "list".
template<typename T>
const RecordKeys<T> kListKeys = {
    {QStringLiteral("list"), &T::list},
};

// A person in a friend list or among a business group's observers.
template<typename T>
const RecordKeys<T> kUserKeys = {
    {QStringLiteral("userID"), &T::userID},
    {QStringLiteral("userName"), &T::userName},
    {QStringLiteral("avatar"), &T::avatar},
    {QStringLiteral("bnsNo"), &T::bnsNo},
    {QStringLiteral("jid"), &T::jid},
    {QStringLiteral("nickName"), &T::nickName},
    {QStringLiteral("buID"), &T::buID},
    {QStringLiteral("workStatus"), &T::workStatus},
};

// A file attached to a group advertisement.
template<typename T>
const RecordKeys<T> kAdFileKeys = {
    {QStringLiteral("id"), &T::id},
    {QStringLiteral("adId"), &T::adId},
    {QStringLiteral("fileName"), &T::fileName},
    {QStringLiteral("fileUrl"), &T::fileUrl},
    {QStringLiteral("fileSize"), &T::fileSize, RecordKey::Whole()},
    {QStringLiteral("fileType"), &T::fileType},
};

// A group advertisement with its files.
template<typename T>
const RecordKeys<T> kAdDetailKeys = {
    {QStringLiteral("grpAd"), &T::grpAd},
    {QStringLiteral("files"), &T::files},
};
