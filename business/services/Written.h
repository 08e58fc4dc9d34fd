#pragma once

#include "business/api/ApiResponse.h"
#include "business/services/WriteVerdict.h"

// What a job hands back: the server's verdict and, when it agreed, the value
// it answered with (a write's outcome, or a read's record).
template<typename T>
struct Written
{
    WriteVerdict verdict = WriteVerdict::noAnswer();
    T value{};

    static Written of(const ApiResponse<T> &response) { return {WriteVerdict::of(response), response.getBody()}; }
};
