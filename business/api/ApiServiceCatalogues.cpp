// Operations: catalogues (areas, vehicles, goods categories) and industries.
#include "business/api/ApiService.h"

// Both numbers are sent unconditionally, so a parentId of 0 travels as parentID 0 and is not the
// same as a missing key.
void ApiService::getAreas(int grade, int parentId, ApiResponse<AreaBody> *response)
{
    QVariantMap params{{QStringLiteral("grade"), grade}, {QStringLiteral("parentID"), parentId}};
    postWithDefaults(QStringLiteral("lun/are001"), params, response);
}

// Province, city and area all go into the map whatever their value. A caller that knows only the
// province still sends numbers for the other two.
void ApiService::getLocationCityList(int provinceId, int cityId, int areaId, ApiResponse<LocationCityBody> *response)
{
    QVariantMap params{{QStringLiteral("provinceID"), provinceId},
                       {QStringLiteral("cityID"), cityId},
                       {QStringLiteral("areaID"), areaId}};
    postWithDefaults(QStringLiteral("lun/are006"), params, response);
}

void ApiService::getAllBrands(ApiResponse<BrandsBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("lun/car001"), params, response);
}

// This overload always sends brandID, even for 0 or a negative number. Passing 0 does not turn it
// into the overload without a brand, which posts to another path.
void ApiService::getMakers(int brandId, ApiResponse<MakersBody> *response)
{
    QVariantMap params{{QStringLiteral("brandID"), brandId}};
    postWithDefaults(QStringLiteral("lun/car003"), params, response);
}

// Chosen by leaving the brand argument out. It posts to lun/car012 with an empty map, while the
// overload with a brand uses lun/car003; both fill MakersBody.
void ApiService::getMakers(ApiResponse<MakersBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("lun/car012"), params, response);
}

void ApiService::getCarPics(int modelId, ApiResponse<CarPicBody> *response)
{
    QVariantMap params{{QStringLiteral("modelID"), modelId}};
    postWithDefaults(QStringLiteral("lun/car007"), params, response);
}

// makeId is a QString, so it is stored in the map as text. Changing the parameter to int would
// change the type of the value that is sent, not just the signature.
void ApiService::getSeries(QString makeId, ApiResponse<SeriesListBody> *response)
{
    QVariantMap params{{QStringLiteral("makeID"), makeId}};
    postWithDefaults(QStringLiteral("lun/car013"), params, response);
}

void ApiService::getCategories(int parentId, ApiResponse<GCategoryListBody> *response)
{
    QVariantMap params{{QStringLiteral("parentID"), parentId}};
    postWithDefaults(QStringLiteral("lun/gca001"), params, response);
}

void ApiService::getMyCategories(ApiResponse<MyCategoryBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("lun/gca011"), params, response);
}

// keyWord is sent even when it is empty, unlike in getLatestNewsList, where the same key passes
// through putWhenNotEmpty.
void ApiService::getCategoryList(int parentId, QString keyWord, ApiResponse<CategoryBody> *response)
{
    QVariantMap params{{QStringLiteral("parentID"), parentId}, {QStringLiteral("keyWord"), keyWord}};
    postWithDefaults(QStringLiteral("lun/gca033"), params, response);
}

void ApiService::getIndsList(ApiResponse<IndExtBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/inds001"), params, response);
}

// Sends the same request as getIndustryCategory: the same path and the same single key. Only the
// type that receives the body differs, so a change to the request should be made in both.
void ApiService::getIndustryList(int indId, ApiResponse<IndustryBody> *response)
{
    QVariantMap params{{QStringLiteral("indId"), indId}};
    postWithDefaults(QStringLiteral("trv2/inds002"), params, response);
}

// The second reading of trv2/inds002. The caller picks between the two methods by the body type it
// wants, IndustryCategoryBody here or IndustryBody above, and not by different input.
void ApiService::getIndustryCategory(int indId, ApiResponse<IndustryCategoryBody> *response)
{
    QVariantMap params{{QStringLiteral("indId"), indId}};
    postWithDefaults(QStringLiteral("trv2/inds002"), params, response);
}
