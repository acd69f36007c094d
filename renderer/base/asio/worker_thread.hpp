#pragma once

#include <boost/asio/io_context.hpp>

#include <thread>

// The renderer's unit of threading: one io_context and the one thread that
// runs it. Everything on the renderer's own threads runs as a job on such a
// loop: I/O completions, timer expiries and jobs handed over from elsewhere.
//
// Jobs are handed to a worker with execute semantics:
//
//     boost::asio::dispatch(worker.context(), job);
//
// From inside the worker's loop the job runs at once, before the call
// returns; from any other thread it is queued and runs later on the worker, in
// the order queued. Jobs queued before start_thread run once the loop starts.
// (boost::asio::post always queues, even from inside the loop.)
//
// Subclasses override on_thread_start to name their thread and ask for
// real-time scheduling. A subclass whose hook or jobs use its own members must
// call stop(true) in its own destructor, before those members go away.
namespace vq::asio {

// Selects Boost's unsafe-I/O concurrency hint: the scheduler and descriptor
// registration lock, the I/O operations on one descriptor do not, so all I/O
// on objects bound to the context must be started from the worker's thread.
struct unsafe_io_t {
    explicit unsafe_io_t() = default;
};
inline constexpr unsafe_io_t unsafe_io{};

class worker_thread {
public:
    // The context is run by exactly this worker's thread.
    worker_thread();
    explicit worker_thread(unsafe_io_t);
    // Stops the context and joins the thread if that has not happened yet.
    virtual ~worker_thread();

    worker_thread(const worker_thread&) = delete;
    worker_thread& operator=(const worker_thread&) = delete;

    // Starts the thread: it runs on_thread_start, then the loop until the
    // context is stopped. With `wait_until_running` the call returns only
    // after the hook has finished and the loop has taken its first job.
    // A worker is started at most once: starting it again ends the program.
    void start_thread(bool wait_until_running);

    boost::asio::io_context& context() { return context_; }

    // Stops the context (the running job finishes, queued jobs are dropped)
    // and, with `join`, waits for the thread to end. Never call with `join`
    // on the worker's own thread.
    void stop(bool join);

protected:
    // The start hook, run first on the new thread. Does nothing here.
    virtual void on_thread_start() {}

private:
    void run();

    boost::asio::io_context context_;
    std::thread thread_;
};

}  // namespace vq::asio
