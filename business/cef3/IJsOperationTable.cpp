/*
 * Holds one process-wide table pointer; a later install replaces the earlier one without deleting
 * it.
 */
#include "business/cef3/IJsOperationTable.h"

#include <atomic>

namespace {
std::atomic<IJsOperationTable *> s_table{nullptr};
}

void IJsOperationTable::install(IJsOperationTable *table)
{
    s_table.store(table);
}

IJsOperationTable *IJsOperationTable::current()
{
    return s_table.load();
}
