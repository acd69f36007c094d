#include "board/transport/endpoint_connection.hpp"

namespace vq::odr::transport {

endpoint_connection::endpoint_connection(boost::asio::io_context& loop) : loop_(loop) {}

endpoint_connection::~endpoint_connection()
{
    if (bulk_) {
        disconnect(bulk_->processor);
    }
    bulk_.reset();
    sdb_.reset();
}

void endpoint_connection::create_endpoints()
{
    auto sdb = std::make_shared<stm32mp1::stm32mp1_sdb_endpoint>(loop_);
    auto bulk = std::make_shared<stm32mp1::stm32mp1_bulk_rpmsg_endpoint>(loop_);
    if (bulk_) {
        disconnect(bulk_->processor);
    }
    sdb_ = std::move(sdb);
    bulk_ = std::move(bulk);
    connect(bulk_->processor, bulk_);
}

std::unique_ptr<abstract_message_sender> endpoint_connection::make_message_sender() const
{
    std::weak_ptr<message_stream_processor> processor;
    if (bulk_) {
        processor = std::shared_ptr<message_stream_processor>(bulk_, &bulk_->processor);
    }
    return std::make_unique<message_sender_delegate>(std::move(processor));
}

void endpoint_connection::set_message_listener(const std::shared_ptr<abstract_message_listener>& listener)
{
    sdb_->set_listener(listener);
    bulk_->processor.set_listener(listener);
}

void endpoint_connection::start()
{
    bulk_->rpmsg.create(channel_name, endpoint_name);
    sdb_->async_read();
    bulk_->async_read();
}

}  // namespace vq::odr::transport
