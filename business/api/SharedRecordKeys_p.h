#pragma once

#include "business/api/RecordKeys_p.h"

// Tables of records that spell exactly the same keys with members of the same
// names; each record's source instantiates the one it uses.

// A list body whose only key is "list".
template<typename T>
const RecordKeys<T> kListKeys = {
    {"list", &T::list},
};

// A person in a friend list or among a business group's observers.
template<typename T>
const RecordKeys<T> kUserKeys = {
    {"userID", &T::userID},
    {"userName", &T::userName},
    {"avatar", &T::avatar},
    {"bnsNo", &T::bnsNo},
    {"jid", &T::jid},
    {"nickName", &T::nickName},
    {"buID", &T::buID},
    {"workStatus", &T::workStatus},
};

// A file attached to a group advertisement.
template<typename T>
const RecordKeys<T> kAdFileKeys = {
    {"id", &T::id},
    {"adId", &T::adId},
    {"fileName", &T::fileName},
    {"fileUrl", &T::fileUrl},
    {"fileSize", &T::fileSize, RecordKey::Whole()},
    {"fileType", &T::fileType},
};

// A group advertisement with its files.
template<typename T>
const RecordKeys<T> kAdDetailKeys = {
    {"grpAd", &T::grpAd},
    {"files", &T::files},
};
