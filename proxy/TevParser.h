#pragma once

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>

#include <cstdint>
#include <limits>

// An HTTP parser that refuses a header field the message cannot hold with
// the error header_limit, where Beast's own parser would throw
// std::length_error out of the read operation: Beast 1.74 keeps a field's
// name and value lengths (each plus two bytes) in 16 bits, and that limit
// cannot be raised. Any field up to kMaxFieldBytes is taken, as long as the
// whole header stays within the parser's header_limit.
template<bool isRequest, class Body>
class TevParser : public boost::beast::http::parser<isRequest, Body>
{
    using Base = boost::beast::http::parser<isRequest, Body>;

public:
    static constexpr std::size_t kMaxFieldBytes = std::numeric_limits<std::uint16_t>::max() - 2;

    TevParser() = default;
    // Takes over a parser of another body type after its header was read.
    template<class OtherBody>
    explicit TevParser(TevParser<isRequest, OtherBody> &&other)
        : Base(static_cast<boost::beast::http::parser<isRequest, OtherBody> &&>(other))
    {
    }

private:
    void on_field_impl(boost::beast::http::field name, boost::beast::string_view nameString,
                       boost::beast::string_view value, boost::beast::error_code &ec) override
    {
        if (nameString.size() > kMaxFieldBytes || value.size() > kMaxFieldBytes) {
            ec = boost::beast::http::error::header_limit;
            return;
        }
        this->get().insert(name, nameString, value);
    }
};
