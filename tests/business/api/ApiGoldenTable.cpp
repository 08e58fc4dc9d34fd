/*
 * Collects the rows of static Add objects in one function-local list, created on first use, so it
 * exists before the first append whatever order the source files are initialised in.
 */
#include "tests/business/api/ApiGoldenTable.h"

QList<ApiGoldenRow> &ApiGoldenTable::rows()
{
    static QList<ApiGoldenRow> table;
    return table;
}

ApiGoldenTable::Add::Add(std::initializer_list<ApiGoldenRow> rows)
{
    for (const ApiGoldenRow &row : rows)
        ApiGoldenTable::rows().append(row);
}
