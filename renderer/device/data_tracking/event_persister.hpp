#pragma once

#include "device/data_tracking/abstract_dispatcher.hpp"
#include "models/connection/data_tracking.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

// Keeps usage events in files while no agent listens: MessagePack maps, one
// per event, in data_tracking_000.tmp, data_tracking_001.tmp, ... of one
// folder, a new file for each stretch of offline tracking. Opening, writing
// and closing the current file run on the dispatcher's thread (the main
// thread), in posting order; listing, reading and removing stored files run
// on the calling thread once the current file is closed. Every public
// operation belongs to one thread (the Event thread).
namespace vq::odr::renderer::detail {

class event_persister {
public:
    static constexpr std::int64_t max_file_size = 131072;
    static constexpr std::size_t max_file_count = 1000;
    static constexpr std::chrono::seconds close_wait{3};
    static constexpr std::size_t read_chunk = 4096;

    // Touches no file.
    event_persister(std::filesystem::path folder, std::shared_ptr<abstract_dispatcher> dispatcher);
    // Closes the current file.
    ~event_persister();

    event_persister(const event_persister&) = delete;
    event_persister& operator=(const event_persister&) = delete;

    // Queues the opening of a new file, numbered after the stored ones.
    void open_output_stream();
    // Waits up to close_wait for the dispatcher to close the current file,
    // then closes it from here.
    void close_output_stream();
    // Takes the event's contents and queues its writing.
    void enqueue_event(protocol::data_tracking_event&& event);
    // Closes the current file and removes every stored file.
    void delete_tmp_files();
    // Takes the stored events of one file, in file order; true when they
    // were taken and the file may go.
    using event_taker = std::function<bool(const std::vector<protocol::data_tracking_event>& events)>;
    // Hands the oldest stored file's events to `take` (call it once the
    // current file is closed) and removes the file once they were taken (or
    // it held none). False when no file is left or `take` refused: the files
    // then stay.
    bool hand_over_oldest_file(const event_taker& take);

    // A stored file: data_tracking_<number>.tmp, a regular file (links are
    // not followed). Ordered by number, that is oldest first.
    struct stored_file {
        unsigned number;
        std::filesystem::path path;
    };
    // A missing or unreadable folder holds none.
    static std::vector<stored_file> list_tmp_files(const std::filesystem::path& folder);
    // The events of one file; a file that cannot be opened gives none.
    static std::vector<protocol::data_tracking_event> read_events_from_file(const std::filesystem::path& path);
    // The bytes of one event in a file.
    static std::vector<std::byte> encode_event(const protocol::data_tracking_event& event);

private:
    struct output_file;

    static void remove_tmp_file(const std::filesystem::path& path);

    std::filesystem::path folder_;
    std::shared_ptr<abstract_dispatcher> dispatcher_;
    // Shared with the queued jobs, which may run after the store is gone.
    std::shared_ptr<output_file> output_;
    bool closed_ = true;
};

}  // namespace vq::odr::renderer::detail
