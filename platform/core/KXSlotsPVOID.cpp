/*
 * Runs the stored function once, then deletes itself; touch no member afterwards.
 */
#include "platform/core/KXSlotsPVOID.h"

void KXSlotsPVOID::setFunc(Function func)
{
    m_func = func;
}

void KXSlotsPVOID::on_action(void *pointer)
{
    if (m_func)
        m_func(pointer);
    delete this;
}
