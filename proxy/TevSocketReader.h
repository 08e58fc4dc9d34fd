#pragma once

#include "proxy/TevHttp.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/detail/reactive_socket_recv_op.hpp>
#include <boost/asio/version.hpp>

#include <type_traits>
#include <utility>

// The receive operation below copies the one of this Asio version with a
// single change; a newer Asio must be checked against it.
static_assert(BOOST_ASIO_VERSION == 101800, "TevSocketReader is written against Asio 1.18");

namespace tev {

// One receive buffer whose reads tell the reactor when they emptied the socket.
struct DrainingBuffer
{
    boost::asio::mutable_buffer buffer;

    const boost::asio::mutable_buffer *begin() const { return &buffer; }
    const boost::asio::mutable_buffer *end() const { return &buffer + 1; }
};

} // namespace tev

namespace boost::asio::detail {

// Asio 1.18 tries every read at once before it waits, so a read started
// before the peer can have answered (the next request of a keep-alive
// client, the back-end's answer just after its request was sent) costs a
// failed system call each time. Its reactor skips that try while a socket is
// marked exhausted, and clears the mark when epoll next reports the socket.
// Asio marks a socket only at its end; this receive operation marks it also
// when a read leaves room in the buffer, which on a stream socket means the
// read took everything the kernel held. Data arriving later raises a new
// edge-triggered event, so nothing is missed; an event already on its way
// costs at most one read that finds nothing, as before.
template<>
class reactive_socket_recv_op_base<tev::DrainingBuffer> : public reactor_op
{
public:
    reactive_socket_recv_op_base(const boost::system::error_code &success_ec, socket_type socket,
                                 socket_ops::state_type state, const tev::DrainingBuffer &buffers,
                                 socket_base::message_flags flags, func_type complete_func)
        : reactor_op(success_ec, &reactive_socket_recv_op_base::do_perform, complete_func)
        , socket_(socket)
        , state_(state)
        , buffers_(buffers)
        , flags_(flags)
    {
    }

    static status do_perform(reactor_op *base)
    {
        auto *o = static_cast<reactive_socket_recv_op_base *>(base);
        const bool stream = (o->state_ & socket_ops::stream_oriented) != 0;
        if (!socket_ops::non_blocking_recv1(o->socket_, o->buffers_.buffer.data(), o->buffers_.buffer.size(),
                                            o->flags_, stream, o->ec_, o->bytes_transferred_))
            return not_done;
        if (stream && (o->ec_ || o->bytes_transferred_ < o->buffers_.buffer.size()))
            return done_and_exhausted;
        return done;
    }

private:
    socket_type socket_;
    socket_ops::state_type state_;
    tev::DrainingBuffer buffers_;
    socket_base::message_flags flags_;
};

} // namespace boost::asio::detail

// The read side of a plain socket as a stream for Beast's read algorithms
// (http::async_read_header, http::async_read): reads go through the receive
// operation above, so the reactor waits for the kernel's report instead of
// trying a read that cannot succeed. Writes go to the socket itself. Must
// outlive the read operations started on it; used on the socket's thread.
class TevSocketReader
{
public:
    using executor_type = tev::Executor;

    explicit TevSocketReader(tev::Socket &socket)
        : m_socket(&socket)
    {
    }

    executor_type get_executor() noexcept { return m_socket->get_executor(); }

    template<class MutableBufferSequence, class ReadHandler>
    void async_read_some(const MutableBufferSequence &buffers, ReadHandler &&handler)
    {
        // Beast's flat buffer hands out one buffer; anything else reads as Asio does.
        if constexpr (std::is_convertible_v<MutableBufferSequence, boost::asio::mutable_buffer>)
            m_socket->async_receive(tev::DrainingBuffer{boost::asio::mutable_buffer(buffers)}, 0,
                                    std::forward<ReadHandler>(handler));
        else
            m_socket->async_read_some(buffers, std::forward<ReadHandler>(handler));
    }

private:
    tev::Socket *m_socket;
};
