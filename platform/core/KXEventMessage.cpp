/*
 * Stores the option number and the info text as named parameters of the ValueObject base, adding
 * no fields of its own; each getter converts the stored value back to its type.
 */
#include "platform/core/KXEventMessage.h"

namespace {

const QString kOptionKey = QStringLiteral("option_enum");
const QString kInfoKey = QStringLiteral("info_string");

} // namespace

KXEventMessage::KXEventMessage()
    : ValueObject(5)
{
}

void KXEventMessage::setOptionEnum(unsigned option) { setParam(kOptionKey, option); }
unsigned KXEventMessage::getOptionEnum() const { return getParam(kOptionKey).toUInt(); }
void KXEventMessage::setInfoString(const QString &info) { setParam(kInfoKey, info); }
QString KXEventMessage::getInfoString() const { return getParam(kInfoKey).toString(); }
