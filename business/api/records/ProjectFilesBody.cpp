/*
 * Carries a list of ProjectFile records under the single map key "projectFiles", with one table
 * for both loading and writing.
 */
#include "business/api/records/ProjectFilesBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<ProjectFilesBody> kProjectFilesBodyKeys = {
    {QStringLiteral("projectFiles"), &ProjectFilesBody::projectFiles},
};
} // namespace

QVariantMap ProjectFilesBody::toMap() const
{
    return kProjectFilesBodyKeys.toMap(*this);
}

void ProjectFilesBody::loadMap(const QVariantMap &map)
{
    kProjectFilesBodyKeys.load(map, *this);
}
