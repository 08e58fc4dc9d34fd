/*
 * Converts a RegisterParam to and from a QVariantMap. Writing and reading walk the same table, so
 * the two directions agree on key names, and a new field needs a member in the struct plus one row
 * here.
 */
#include "business/api/RegisterParam.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Each string here equals its member's name, but only the string reaches the map. passWord is an
// ordinary row, so the map from toMap() carries it. The three List rows go through the table like
// the rest.
const RecordKeys<RegisterParam> kRegisterParamKeys = {
    {"bindPhone", &RegisterParam::bindPhone},
    {"organName", &RegisterParam::organName},
    {"staffName", &RegisterParam::staffName},
    {"passWord", &RegisterParam::passWord},
    {"invitationCode", &RegisterParam::invitationCode},
    {"telephone", &RegisterParam::telephone},
    {"vcode", &RegisterParam::vcode},
    {"verId", &RegisterParam::verId},
    {"indId", &RegisterParam::indId},
    {"mode", &RegisterParam::mode},
    {"organTypes", &RegisterParam::organTypes},
    {"classifyRole", &RegisterParam::classifyRole},
    {"otherType", &RegisterParam::otherType},
    {"organAbbr", &RegisterParam::organAbbr},
    {"keyword", &RegisterParam::keyword},
    {"locationCityId", &RegisterParam::locationCityId},
    {"province", &RegisterParam::province},
    {"city", &RegisterParam::city},
    {"district", &RegisterParam::district},
    {"address", &RegisterParam::address},
    {"sendChannel", &RegisterParam::sendChannel},
    {"deviceToken", &RegisterParam::deviceToken},
    {"organPhotoList", &RegisterParam::organPhotoList},
    {"organCategoryList", &RegisterParam::organCategoryList},
    {"organVehicleList", &RegisterParam::organVehicleList},
};
} // namespace

QVariantMap RegisterParam::toMap() const
{
    return kRegisterParamKeys.toMap(*this);
}

void RegisterParam::loadMap(const QVariantMap &map)
{
    kRegisterParamKeys.load(map, *this);
}
