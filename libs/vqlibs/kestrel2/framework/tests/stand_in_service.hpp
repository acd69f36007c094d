#pragma once

#include "kestrel2/framework/local_ipc_connection.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace VQ::Kestrel2::Testing {

// The hardware service as the tests play it: records every request (its
// words as sent) and answers the tags it was given an answer for.
class StandInService {
public:
    using Answer = std::function<void(Message&)>;

    StandInService()
        : connection(std::make_shared<LocalIPCConnection>([this](Message& message) { return serve(message); }))
    {
    }

    void answer(std::uint32_t tag, Answer answer) { answers_[tag] = std::move(answer); }

    std::vector<std::vector<std::uint32_t>> requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    std::shared_ptr<LocalIPCConnection> connection;

private:
    bool serve(Message& message)
    {
        {
            std::lock_guard lock(mutex_);
            std::vector<std::uint32_t> words((message.length() + 3) / 4);
            for (std::uint32_t i = 0; i < words.size(); ++i)
                words[i] = message.word(i);
            requests_.push_back(std::move(words));
        }
        if (auto found = answers_.find(message.tag()); found != answers_.end())
            found->second(message);
        return true;
    }

    std::map<std::uint32_t, Answer> answers_;
    std::mutex mutex_;
    std::vector<std::vector<std::uint32_t>> requests_;
};

}  // namespace VQ::Kestrel2::Testing
